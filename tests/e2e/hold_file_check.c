// Preloaded into `tallyvane --serve` by the end-to-end tests to hold the
// whole-file check after an unclean close running until the test lets it
// go: the check opens its own read-only connection, and this makes that open
// wait until the file named by TALLYVANE_TEST_RELEASE_CHECK exists. Without
// it a test could only hope that a large file's check outlasts a page load.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdlib.h>
#include <unistd.h>

#define SQLITE_OPEN_READONLY 0x00000001

typedef struct sqlite3 sqlite3;
typedef int (*open_fn)(const char*, sqlite3**, int, const char*);

int sqlite3_open_v2(const char* filename, sqlite3** db, int flags, const char* vfs) {
    static open_fn real;
    if (!real) real = (open_fn)dlsym(RTLD_NEXT, "sqlite3_open_v2");
    const char* release = getenv("TALLYVANE_TEST_RELEASE_CHECK");
    if ((flags & SQLITE_OPEN_READONLY) && release)
        while (access(release, F_OK) != 0) usleep(20000);
    return real(filename, db, flags, vfs);
}
