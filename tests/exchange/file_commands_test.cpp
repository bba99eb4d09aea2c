/*
 * Checks the helpers that read and write backups and exported files. A write replaces the whole
 * file with exactly the given bytes, and a failed write leaves the previous file whole with no
 * extra file in the folder. Every failure throws Error with a message naming the path and the
 * reason. The path registered through protectDatabaseFile, with its -wal, -shm and -journal
 * companions, is refused however it is reached, and so are special files and files over
 * maxReadBytes. Reads refuse text that is not valid UTF-8, and isValidUtf8 is also tested on its
 * own.
 */
#include "exchange/file_commands.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "error.h"
#include "support/temp_dir.h"

namespace tallyvane {
namespace {

// Raw bytes of a file, read in binary mode so nothing is translated.
std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The explicit size keeps bytes after an embedded NUL, and the ofstream truncates any earlier
// contents.
void putBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs an action and returns its Error message. A call that succeeds returns (no failure), which
// then shows up as a mismatch, and exceptions of other types are not caught here.
std::string failureOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Error& e) {
        return e.what();
    }
    return "(no failure)";
}

class FileCommandsTest : public ::testing::Test {
protected:
    test::TempDir dir;
    std::filesystem::path database = dir / "invoice.db";
    // Each test's database path is the protected one, whether or not the file exists yet.
    FileCommandsTest() { protectDatabaseFile(database); }
    ~FileCommandsTest() override { protectDatabaseFile({}); }
};

TEST_F(FileCommandsTest, ATextWrittenIsReadBackUnchangedAndCarriesNoByteOrderMark) {
    const std::string path = dir / "backup.json";
    // Arabic text and an escaped line break must come back byte for byte, with no byte order mark
    // added in front.
    const std::string text = "{\"name\":\"شركة النور\",\"note\":\"line\\nbreak\"}";
    writeTextFile(path, text);
    EXPECT_EQ(fileBytes(path), text);
    EXPECT_EQ(readTextFile(path), text);
}

TEST_F(FileCommandsTest, WritingOverALongerFileLeavesOnlyTheNewContents) {
    const std::string path = dir / "backup.json";
    // The new contents are shorter than the old, so any bytes left past them would show up.
    putBytes(path, std::string(10000, 'x'));
    writeTextFile(path, "short");
    EXPECT_EQ(fileBytes(path), "short");
    writeBinaryFile(path, {1, 2});
    EXPECT_EQ(fileBytes(path), std::string("\x01\x02", 2));
}

TEST_F(FileCommandsTest, EveryByteValueIsWrittenAsItIs) {
    const std::string path = dir / "template.xlsx";
    std::vector<std::uint8_t> bytes;
    // All 256 values, including zero, line feed and carriage return, must survive with no
    // text-mode translation.
    for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<std::uint8_t>(i));
    writeBinaryFile(path, bytes);
    const std::string written = fileBytes(path);
    EXPECT_EQ(std::vector<std::uint8_t>(written.begin(), written.end()), bytes);
}

TEST_F(FileCommandsTest, ANewBackupIsItsOwnersOnlyAndEveryOtherNewFileFollowsTheUmask) {
    const auto mode = [](const std::string& path) {
        struct stat info {};
        EXPECT_EQ(::stat(path.c_str(), &info), 0);
        return info.st_mode & 0777;
    };
    // For each mask, the owner-only backup must come out 0600 whatever the mask. The other file
    // gets 0666 with the mask removed: 022 gives 0644, 077 gives 0600 and 002 gives 0664. The
    // umask is put back before checking.
    for (const mode_t mask : {022, 077, 002}) {
        const mode_t before = ::umask(mask);
        // The name is the mask in decimal: 022 is 18, 077 is 63 and 002 is 2.
        const std::string name = std::to_string(mask);
        writeTextFile(dir / (name + ".json"), "{}", NewFileAccess::ownerOnly);
        writeBinaryFile(dir / (name + ".xlsx"), {1}, NewFileAccess::umask);
        ::umask(before);
        EXPECT_EQ(mode(dir / (name + ".json")), 0600u) << name;
        EXPECT_EQ(mode(dir / (name + ".xlsx")), 0666u & ~mask) << name;
    }
    // A file replaced keeps what its owner gave it.
    ::chmod((dir / "18.xlsx").c_str(), 0640);
    writeBinaryFile(dir / "18.xlsx", {2}, NewFileAccess::umask);
    EXPECT_EQ(mode(dir / "18.xlsx"), 0640u);
}

TEST_F(FileCommandsTest, FailuresNameThePathAndTheSystemsMessage) {
    const std::string inMissingFolder = dir / "missing" / "backup.json";
    const std::string folder = dir.path();
    struct Case {
        std::function<void()> action;
        std::string error;
    } cases[] = {
        {[&] { writeTextFile(inMissingFolder, "x"); },
         "Could not write " + inMissingFolder + ": No such file or directory (os error 2)"},
        {[&] { writeBinaryFile(inMissingFolder, {1}); },
         "Could not write " + inMissingFolder + ": No such file or directory (os error 2)"},
        {[&] { writeTextFile(folder, "x"); }, "Could not write " + folder + ": Is a directory (os error 21)"},
        {[&] { readTextFile(inMissingFolder); },
         "Could not read " + inMissingFolder + ": No such file or directory (os error 2)"},
        {[&] { readTextFile(folder); }, "Could not read " + folder + ": Is a directory (os error 21)"},
    };
    // The numbers are the system error codes, 2 for a missing folder and 21 for a directory, and
    // reads and writes report them in the same form.
    for (const auto& c : cases) EXPECT_EQ(failureOf(c.action), c.error);
    // A failed write does not create the missing folder.
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

TEST_F(FileCommandsTest, AFileThatIsNotUtf8CannotBeRead) {
    const std::string path = dir / "latin1.json";
    // The final byte opens a multi-byte sequence with nothing after it, so the text is not UTF-8
    // and the read fails.
    putBytes(path, "caf\xe9");
    EXPECT_EQ(failureOf([&] { readTextFile(path); }), "Could not read " + path + ": stream did not contain valid UTF-8");
}

TEST_F(FileCommandsTest, AnEmptyFileReadsAsEmptyTextAndAByteOrderMarkStays) {
    const std::string empty = dir / "empty.json";
    putBytes(empty, "");
    // An empty file is read as empty text, not refused.
    EXPECT_EQ(readTextFile(empty), "");
    const std::string marked = dir / "marked.json";
    putBytes(marked, "\xEF\xBB\xBF{}");
    // A leading byte order mark is returned as part of the text, not stripped.
    EXPECT_EQ(readTextFile(marked), "\xEF\xBB\xBF{}");
}

TEST_F(FileCommandsTest, ALinkStaysALinkAndTheFileItNamesIsReplaced) {
    std::filesystem::create_directory(dir / "synced");
    const auto target = dir / "synced" / "backup.json";
    putBytes(target, "old");
    std::filesystem::create_symlink(target, dir / "link.json");
    // Writing through link.json must change the file in synced and leave link.json a symbolic link
    // pointing at it.
    writeTextFile(dir / "link.json", "new");
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.json"));
    EXPECT_EQ(fileBytes(target), "new");
}

TEST_F(FileCommandsTest, APathWithANulCharacterIsRefusedWithoutTouchingTheFileBeforeIt) {
    const std::string prefix = dir / "backup.json";
    putBytes(prefix, "kept");
    // The path holds a NUL after backup.json. A C call would take the path to end there and name
    // the existing file, which must keep its contents; the message shows the NUL as backslash
    // zero.
    const std::string path = prefix + std::string("\0.txt", 5);
    EXPECT_EQ(failureOf([&] { writeTextFile(path, "x"); }),
              "Could not write " + prefix + "\\0.txt: file name contained an unexpected NUL byte");
    EXPECT_EQ(fileBytes(prefix), "kept");
}

TEST_F(FileCommandsTest, TheDatabaseAndItsCompanionFilesAreNeverWrittenOverHoweverTheyAreNamed) {
    // The database, -wal and -shm files each hold their own marker text, so any overwrite is
    // visible.
    for (const char* suffix : {"", "-wal", "-shm"}) putBytes(database.string() + suffix, std::string("live") + suffix);
    std::filesystem::create_symlink(database, dir / "backup.json");
    std::filesystem::create_hard_link(dir / "invoice.db-wal", dir / "wal-link.json");
    std::filesystem::create_directory(dir / "sub");
    // The protected files are reached directly, through a symbolic link, through a hard link to
    // the -wal file, and through sub/.., and each route must be refused.
    const std::string named[] = {
        database, database.string() + "-wal", database.string() + "-shm",
        database.string() + "-journal",  // not there yet: refused by name
        dir / "backup.json", dir / "wal-link.json", dir / "sub" / ".." / "invoice.db",
    };
    for (const std::string& path : named) {
        EXPECT_EQ(failureOf([&] { writeTextFile(path, "{}"); }),
                  "Could not write " + path + ": this is the open database of Tallyvane; choose another file");
        // Binary writes are refused as well; only the text write's message is pinned.
        EXPECT_THROW(writeBinaryFile(path, {1}), Error);
    }
    for (const char* suffix : {"", "-wal", "-shm"})
        EXPECT_EQ(fileBytes(database.string() + suffix), std::string("live") + suffix);
    // Refusing -journal must not create it.
    EXPECT_FALSE(std::filesystem::exists(database.string() + "-journal"));
}

TEST_F(FileCommandsTest, AWriteThatFailsPartWayLeavesThePreviousFileWholeAndNoTemporaryFile) {
    const std::string path = dir / "backup.json";
    putBytes(path, "previous backup");
    // A file size limit makes the write fail part-way, as a full disk does.
    struct rlimit saved {};
    getrlimit(RLIMIT_FSIZE, &saved);
    // SIGXFSZ is ignored so that going over the limit makes the write fail with error 27 instead
    // of ending the process.
    const auto savedSignal = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    const std::string failure = failureOf([&] { writeTextFile(path, std::string(100000, 'x')); });
    // The saved limit and signal handling are put back right after the write, before any check can
    // stop the test.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, savedSignal);
    EXPECT_EQ(failure, "Could not write " + path + ": File too large (os error 27)");
    EXPECT_EQ(fileBytes(path), "previous backup");
    // The folder's entry count of 1 means only backup.json is there.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST_F(FileCommandsTest, SpecialFilesAreRefusedWithoutWaitingOrFillingTheMemory) {
    const std::string fifo = dir / "pipe";
    // An open or read on a FIFO would wait for a peer, and /dev/zero never ends, so each must be
    // refused before any reading.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(failureOf([&] { writeTextFile(fifo, "x"); }), "Could not write " + fifo + ": not a regular file");
    EXPECT_EQ(failureOf([&] { readTextFile(fifo); }), "Could not read " + fifo + ": not a regular file");
    EXPECT_EQ(failureOf([&] { readTextFile("/dev/zero"); }), "Could not read /dev/zero: not a regular file");
    EXPECT_EQ(failureOf([&] { writeTextFile("/dev/null", "x"); }), "Could not write /dev/null: not a regular file");

    const std::string huge = dir / "huge.json";  // sparse: no disk used
    // The comma expression writes { first and then yields huge, which resize_file extends to one
    // byte past maxReadBytes. The size alone must trigger the refusal.
    std::filesystem::resize_file((putBytes(huge, "{"), huge), maxReadBytes + 1);
    EXPECT_EQ(failureOf([&] { readTextFile(huge); }), "Could not read " + huge + ": larger than 512 MB");
}

TEST(Utf8Validation, AcceptsWellFormedTextAndRejectsEveryMalformedShape) {
    struct Case {
        std::string bytes;
        bool valid;
    } cases[] = {
        {"", true},
        {"plain ascii", true},
        {"\xC3\xA9", true},              // é
        {"\xD8\xB4\xD8\xB1", true},      // Arabic
        {"\xE2\x82\xAC", true},          // €
        {"\xF0\x9F\x98\x80", true},      // emoji
        {"\xF4\x8F\xBF\xBF", true},      // U+10FFFF
        {std::string("a\0b", 3), true},  // NUL is a valid character
        {"\x80", false},                 // lone continuation
        {"\xC3", false},                 // truncated
        {"\xC0\xAF", false},             // overlong '/'
        {"\xE0\x80\xAF", false},         // overlong
        {"\xED\xA0\x80", false},         // surrogate U+D800
        {"\xF4\x90\x80\x80", false},     // above U+10FFFF
        {"\xF5\x80\x80\x80", false},
        {"\xE2\x82", false},             // truncated at the end
        {"\xE2\x28\xA1", false},         // bad continuation
        {"\xFF", false},
    };
    // PrintToString shows the failing bytes escaped, so the case can be told apart.
    for (const auto& c : cases) EXPECT_EQ(isValidUtf8(c.bytes), c.valid) << testing::PrintToString(c.bytes);
}

}  // namespace
}  // namespace tallyvane
