/*
 * Tests the saving and reading helpers. AtomicFile collects its writes apart from the named file
 * and swaps them in only on Commit(). A file destroyed without Commit() leaves the former file as
 * it was and removes its own temporary. The former file's mode is carried over, and a link is
 * saved through into its target. ReadWholeFile returns the bytes unchanged, and when asked it
 * stops at the first NUL. Special files such as a FIFO or /dev/zero neither block nor grow without
 * end.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "TestFiles.h"
#include "TestSupport.h"
#include "base/Errors.h"
#include "format/ZBDFunctions.h"
#include "io/ProjectBytes.h"
#include "io/TextFile.h"

namespace zb {
namespace {

using test::ErrorOf;

TEST(AtomicFileTest, ReplacesOnlyOnCommit) {
    test::TempDir dir;
    const std::string path = dir.Path("job.zbq");
    test::WriteBytes(path, "former");
    // A mode other than the default, so that the check below shows the replacement took the former
    // file's mode rather than a fresh one.
    chmod(path.c_str(), 0640);
    {
        AtomicFile file(path);
        file.Write("new ");
        file.Write(std::string(200000, 'x'));
        // Not committed: the former file stays, and the temporary file goes.
    }
    EXPECT_EQ(test::ReadBytes(path), "former");
    // Only the former name is listed, so the uncommitted temporary was removed when `file` went
    // out of scope.
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"job.zbq"});

    AtomicFile file(path);
    file.Write("new");
    file.Commit();
    EXPECT_EQ(test::ReadBytes(path), "new");
    struct stat info {};
    stat(path.c_str(), &info);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"job.zbq"});
}

TEST(AtomicFileTest, ReportsTheSystemsMessages) {
    test::TempDir dir;
    // The folder itself, a name under a missing folder, a 300-byte name and an empty path each map
    // to one fixed message.
    EXPECT_EQ(ErrorOf([&] { AtomicFile f(dir.Root()); }), "File access denied");
    EXPECT_EQ(ErrorOf([&] { AtomicFile f(dir.Path("no/such/folder.zbd")); }), "Invalid filename");
    EXPECT_EQ(ErrorOf([&] { AtomicFile f(dir.Path(std::string(300, 'n'))); }), "Invalid filename");
    EXPECT_EQ(ErrorOf([&] { AtomicFile f(""); }), "File not found");
    // A long name that is still valid gets a shortened temporary name.
    const std::string longName = dir.Path(std::string(250, 'l'));
    AtomicFile file(longName);
    file.Write("ok");
    file.Commit();
    EXPECT_EQ(test::ReadBytes(longName), "ok");
}

TEST(AtomicFileTest, SavesThroughALinkIntoItsTarget) {
    test::TempDir dir;
    test::WriteBytes(dir.Path("real.zbd"), "old");
    ASSERT_EQ(symlink("real.zbd", dir.Path("link.zbd").c_str()), 0);
    AtomicFile file(dir.Path("link.zbd"));
    file.Write("new");
    file.Commit();
    EXPECT_EQ(test::ReadBytes(dir.Path("real.zbd")), "new");
    struct stat info {};
    lstat(dir.Path("link.zbd").c_str(), &info);
    // The link is still a link: the new bytes went into real.zbd and did not replace the link.
    EXPECT_TRUE(S_ISLNK(info.st_mode));
}

TEST(ReadWholeFileTest, ReadsBytesOrReportsTheReason) {
    test::TempDir dir;
    test::WriteBytes(dir.Path("a"), std::string("x\0y\r\n", 5));
    // CR LF and the embedded NUL come back as written, with no text translation.
    EXPECT_EQ(ReadWholeFile(dir.Path("a")), std::string("x\0y\r\n", 5));
    // With the flag set, reading stops at the NUL, so "x\0y\r\n" gives just "x".
    EXPECT_EQ(ReadWholeFile(dir.Path("a"), true), "x");
    EXPECT_EQ(ErrorOf([&] { ReadWholeFile(dir.Path("missing")); }), "File not found");
    EXPECT_EQ(ErrorOf([&] { ReadWholeFile(dir.Root()); }), "File access denied");
}

}  // namespace
}  // namespace zb

namespace zb {
namespace {

// A pipe nobody writes to reads as empty instead of blocking the program; an endless device
// is read only up to the NUL that ends a project's text.
TEST(ReadingSpecialFilesTest, NeitherHangsNorGrowsWithoutBound) {
    test::TempDir dir;
    const std::string fifo = dir.Path("pipe.zbd");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(ReadProjectFile(fifo).Count(), 0);
    EXPECT_EQ(ReadWholeFile(fifo), "");
    EXPECT_EQ(ReadProjectFile("/dev/zero").Count(), 0);
    EXPECT_EQ(ReadWholeFile("/dev/zero", true), "");
}

}  // namespace
}  // namespace zb
