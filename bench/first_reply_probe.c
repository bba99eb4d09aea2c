// Preloaded into a window by desktop_startup.py: the first time the window
// replies to a script message, it writes "answered" to the file descriptor
// in $TALLYVANE_FIRST_REPLY_FD. The benchmark so times the first bridge answer
// itself, the same way for the app and the bare window, whatever either did
// before it.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdatomic.h>
#include <stdlib.h>
#include <unistd.h>

typedef struct _WebKitScriptMessageReply WebKitScriptMessageReply;
typedef struct _JSCValue JSCValue;

void webkit_script_message_reply_return_value(WebKitScriptMessageReply* reply, JSCValue* value) {
    static atomic_flag told = ATOMIC_FLAG_INIT;
    void (*engine)(WebKitScriptMessageReply*, JSCValue*) =
        (void (*)(WebKitScriptMessageReply*, JSCValue*))dlsym(RTLD_NEXT, "webkit_script_message_reply_return_value");
    engine(reply, value);
    const char* fd = getenv("TALLYVANE_FIRST_REPLY_FD");
    if (fd && !atomic_flag_test_and_set(&told)) {
        static const char line[] = "answered\n";
        (void)!write(atoi(fd), line, sizeof line - 1);
    }
}

// Only the window's own process replies: its WebKit processes need not load this.
__attribute__((constructor)) static void keepOutOfChildProcesses(void) { unsetenv("LD_PRELOAD"); }
