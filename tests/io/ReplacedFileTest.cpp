// What replacing a file keeps and refuses, which links it follows, what it leaves behind, and
// which outputs are the run's own inputs.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "TestFiles.h"
#include "TestSupport.h"
#include "base/Errors.h"
#include "io/SameFile.h"
#include "io/TextFile.h"

namespace zb {
namespace {

// The error of `call`, empty when there is none.
template <typename Call>
std::string ErrorOf(Call call) {
    const std::string error = test::ErrorOf(call);
    return error == "(no error)" ? std::string() : error;
}

std::vector<std::string> Entries(const test::TempDir& dir) {
    std::vector<std::string> names = dir.Entries();
    std::sort(names.begin(), names.end());
    return names;
}

constexpr uid_t Nobody = 65534;

void Replace(const std::string& path, const std::string& bytes = "new") {
    AtomicFile file(path);
    file.Write(bytes);
    file.Commit();
}

// The error of replacing `path`, empty when it was replaced.
std::string ReplaceError(const std::string& path) {
    return ErrorOf([&] { Replace(path); });
}

// Runs `task` in a child process as the user Nobody; gives what it gives ("" for success).
std::string AsNobody(const std::function<std::string()>& task) {
    int ends[2];
    if (pipe(ends) != 0)
        return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        std::string result = "cannot become another user";
        if (setgid(Nobody) == 0 && setuid(Nobody) == 0)
            result = task();
        (void)!write(ends[1], result.data(), result.size());
        _exit(0);
    }
    close(ends[1]);
    std::string result;
    char buffer[256];
    ssize_t got = 0;
    while ((got = read(ends[0], buffer, sizeof buffer)) > 0)
        result.append(buffer, static_cast<std::size_t>(got));
    close(ends[0]);
    waitpid(child, nullptr, 0);
    return result;
}

struct stat StatOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
    return info;
}

#define SKIP_UNLESS_ROOT() \
    if (geteuid() != 0)    \
    GTEST_SKIP() << "needs root, to make files of another user"

TEST(KeptAttributesTest, OwnerGroupAndModeWithoutSetIdAreKept) {
    SKIP_UNLESS_ROOT();
    test::TempDir dir;
    const std::string path = dir.Path("theirs.zbd");
    test::WriteBytes(path, "old");
    ASSERT_EQ(chown(path.c_str(), Nobody, Nobody), 0);
    ASSERT_EQ(chmod(path.c_str(), 06750), 0);
    Replace(path);
    const struct stat after = StatOf(path);
    EXPECT_EQ(test::ReadBytes(path), "new");
    EXPECT_EQ(after.st_uid, Nobody);
    EXPECT_EQ(after.st_gid, Nobody);
    // Set-user-ID root or theirs, either would hand a program rights it never had.
    EXPECT_EQ(after.st_mode & 07777, 0750u);
}

// A little-endian POSIX access list as the kernel stores it: owner rw, Nobody r, group r,
// mask r, others none.
std::string AccessList() {
    const auto entry = [](std::uint16_t tag, std::uint16_t perm, std::uint32_t id) {
        std::string bytes(8, '\0');
        std::memcpy(bytes.data(), &tag, 2);
        std::memcpy(bytes.data() + 2, &perm, 2);
        std::memcpy(bytes.data() + 4, &id, 4);
        return bytes;
    };
    const std::uint32_t version = 2;
    std::string list(reinterpret_cast<const char*>(&version), 4);
    constexpr std::uint32_t Undefined = 0xFFFFFFFF;
    list += entry(0x01, 6, Undefined) + entry(0x02, 4, Nobody) + entry(0x04, 4, Undefined) +
            entry(0x10, 4, Undefined) + entry(0x20, 0, Undefined);
    return list;
}

std::string AttributeOf(const std::string& path, const char* name) {
    char value[256];
    const ssize_t size = getxattr(path.c_str(), name, value, sizeof value);
    return size < 0 ? std::string("none: ") + std::strerror(errno)
                    : std::string(value, static_cast<std::size_t>(size));
}

TEST(KeptAttributesTest, AccessListAndExtendedAttributesAreKept) {
    test::TempDir dir;
    const std::string path = dir.Path("listed.zbd");
    test::WriteBytes(path, "old");
    const std::string list = AccessList();
    const bool hasList =
        setxattr(path.c_str(), "system.posix_acl_access", list.data(), list.size(), 0) == 0;
    const bool hasUser = setxattr(path.c_str(), "user.checked", "by hand", 7, 0) == 0;
    if (!hasList && !hasUser)
        GTEST_SKIP() << "the temporary folder's filesystem keeps no extended attributes";
    Replace(path);
    EXPECT_EQ(test::ReadBytes(path), "new");
    if (hasList) {
        EXPECT_EQ(AttributeOf(path, "system.posix_acl_access"), list);
    }
    if (hasUser) {
        EXPECT_EQ(AttributeOf(path, "user.checked"), "by hand");
    }
}

TEST(KeptAttributesTest, WhatCannotBeKeptIsRefusedAndTheFileStays) {
    SKIP_UNLESS_ROOT();
    test::TempDir dir;
    ASSERT_EQ(chmod(dir.Root().c_str(), 0777), 0);
    // Read-only for its owner, who may still rename in the folder: refused as cp refuses.
    const std::string readOnly = dir.Path("readonly.zbd");
    test::WriteBytes(readOnly, "old");
    ASSERT_EQ(chown(readOnly.c_str(), Nobody, Nobody), 0);
    ASSERT_EQ(chmod(readOnly.c_str(), 0444), 0);
    EXPECT_EQ(AsNobody([&] { return ReplaceError(readOnly); }), "File access denied");
    // Writable by all, but a replacement by Nobody could not stay root's.
    const std::string roots = dir.Path("roots.zbd");
    test::WriteBytes(roots, "old");
    ASSERT_EQ(chmod(roots.c_str(), 0666), 0);
    EXPECT_EQ(AsNobody([&] { return ReplaceError(roots); }),
              "Cannot keep the owner and group of \"" + roots +
                  "\" (Operation not permitted); save it as its owner or choose another file");
    for (const std::string& path : {readOnly, roots}) {
        EXPECT_EQ(test::ReadBytes(path), "old");
        EXPECT_EQ(StatOf(path).st_uid, path == roots ? 0u : Nobody);
    }
    EXPECT_EQ(Entries(dir), (std::vector<std::string>{"readonly.zbd", "roots.zbd"}));
}

TEST(OutputLinksTest, FollowedOnlyAsTheKernelWouldInASharedFolder) {
    SKIP_UNLESS_ROOT();
    test::TempDir dir;
    const std::string shared = dir.Path("shared");
    ASSERT_EQ(mkdir(shared.c_str(), 01777), 0);
    ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
    const std::string target = dir.Path("target.zbd");
    test::WriteBytes(target, "old");
    // Planted by another user: not followed.
    const std::string planted = shared + "/planted.zbd";
    ASSERT_EQ(symlink(target.c_str(), planted.c_str()), 0);
    ASSERT_EQ(lchown(planted.c_str(), Nobody, Nobody), 0);
    EXPECT_EQ(ReplaceError(planted),
              "The link \"" + planted +
                  "\" belongs to another user in a shared folder and is not followed; choose "
                  "another file");
    EXPECT_EQ(test::ReadBytes(target), "old");
    EXPECT_TRUE(S_ISLNK(StatOf(planted).st_mode));
    // The runner's own link there is followed, as is another user's in a folder not shared.
    const std::string own = shared + "/own.zbd";
    ASSERT_EQ(symlink(target.c_str(), own.c_str()), 0);
    EXPECT_EQ(ReplaceError(own), "");
    EXPECT_EQ(test::ReadBytes(target), "new");
    const std::string private_ = dir.Path("theirs.zbd");
    ASSERT_EQ(symlink("target.zbd", private_.c_str()), 0);
    ASSERT_EQ(lchown(private_.c_str(), Nobody, Nobody), 0);
    EXPECT_EQ(ReplaceError(private_), "");
    EXPECT_TRUE(S_ISLNK(StatOf(private_).st_mode));
}

TEST(OutputLinksTest, ADanglingLinkAndALoopAreRefused) {
    test::TempDir dir;
    ASSERT_EQ(symlink("missing/none.zbd", dir.Path("dangling.zbd").c_str()), 0);
    ASSERT_EQ(symlink("gone.zbd", dir.Path("dangling2.zbd").c_str()), 0);
    ASSERT_EQ(symlink("b.zbd", dir.Path("a.zbd").c_str()), 0);
    ASSERT_EQ(symlink("a.zbd", dir.Path("b.zbd").c_str()), 0);
    EXPECT_EQ(
        ReplaceError(dir.Path("dangling2.zbd")),
        "The link \"" + dir.Path("dangling2.zbd") + "\" leads to no file; choose another file");
    EXPECT_NE(ReplaceError(dir.Path("dangling.zbd")), "");
    EXPECT_EQ(ReplaceError(dir.Path("a.zbd")), "The links of \"" + dir.Path("a.zbd") +
                                                   "\" lead round in a loop; choose another file");
    for (const char* name : {"dangling.zbd", "dangling2.zbd", "a.zbd", "b.zbd"})
        EXPECT_TRUE(S_ISLNK(StatOf(dir.Path(name)).st_mode)) << name;
    EXPECT_EQ(Entries(dir).size(), 4u);
    // A folder reached through a link is fine for a new file.
    ASSERT_EQ(mkdir(dir.Path("real").c_str(), 0755), 0);
    ASSERT_EQ(symlink("real", dir.Path("folder").c_str()), 0);
    EXPECT_EQ(ReplaceError(dir.Path("folder/new.zbd")), "");
    EXPECT_EQ(test::ReadBytes(dir.Path("real/new.zbd")), "new");
}

TEST(StreamOutputsTest, DevicesFifosAndSocketsAreWrittenInto) {
    test::TempDir dir;
    // A socket with a reader.
    const std::string socketPath = dir.Path("sock");
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, socketPath.c_str());
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 1), 0);
    std::string received;
    std::thread reader([&] {
        const int connection = accept(listener, nullptr, nullptr);
        char buffer[64];
        ssize_t got = 0;
        while ((got = read(connection, buffer, sizeof buffer)) > 0)
            received.append(buffer, static_cast<std::size_t>(got));
        close(connection);
    });
    Replace(socketPath, "through the socket");
    reader.join();
    close(listener);
    EXPECT_EQ(received, "through the socket");
    EXPECT_TRUE(S_ISSOCK(StatOf(socketPath).st_mode));

    // A FIFO with a reader.
    const std::string fifo = dir.Path("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string piped;
    std::thread pipeReader([&] { piped = test::ReadBytes(fifo); });
    for (int attempt = 0; attempt < 500; ++attempt) {
        // The writer may open only once the reader has.
        if (ErrorOf([&] { Replace(fifo, "through the pipe"); }).empty())
            break;
        usleep(2000);
    }
    pipeReader.join();
    EXPECT_EQ(piped, "through the pipe");
    EXPECT_TRUE(S_ISFIFO(StatOf(fifo).st_mode));
    EXPECT_EQ(ReplaceError("/dev/null"), "");
    EXPECT_TRUE(S_ISCHR(StatOf("/dev/null").st_mode));
}

// While written, the new file has no name: nothing can be left behind.
TEST(TemporaryFilesTest, TheTemporaryFileHasNoNameWhereTheFilesystemAllows) {
    test::TempDir dir;
    const std::string path = dir.Path("out.zbd");
    AtomicFile file(path);
    file.Write(std::string(300000, 'x'));
    if (!Entries(dir).empty())
        GTEST_SKIP() << "the temporary folder's filesystem has no unnamed files";
    file.Commit();
    EXPECT_EQ(Entries(dir), std::vector<std::string>{"out.zbd"});
    EXPECT_EQ(test::ReadBytes(path).size(), 300000u);
}

class NamedTemporaries : public testing::Test {
  protected:
    NamedTemporaries() { detail::AllowUnnamedTemporaries(false); }
    ~NamedTemporaries() override { detail::AllowUnnamedTemporaries(true); }
};

// Every signal that ends the program on its own removes the named temporary file on the way.
TEST_F(NamedTemporaries, ASignalRemovesIt) {
    for (const int signal :
         {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGALRM, SIGUSR1, SIGABRT}) {
        test::TempDir dir;
        const std::string path = dir.Path("out.zbd");
        test::WriteBytes(path, "old");
        const pid_t child = fork();
        if (child == 0) {
            const rlimit noCore{0, 0};  // SIGQUIT and SIGABRT would dump one
            setrlimit(RLIMIT_CORE, &noCore);
            AtomicFile file(path);
            file.Write(std::string(200000, 'x'));
            raise(signal);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << strsignal(signal);
        EXPECT_EQ(Entries(dir), std::vector<std::string>{"out.zbd"}) << strsignal(signal);
        EXPECT_EQ(test::ReadBytes(path), "old");
    }
}

// A folder moved while its file is written: the file lands in it where it is now, whole, and
// nothing is left beside it, with or without a name for the temporary file.
TEST(TemporaryFilesTest, TheFolderMayMoveMeanwhile) {
    for (const bool unnamed : {true, false}) {
        test::TempDir dir;
        ASSERT_EQ(mkdir(dir.Path("before").c_str(), 0755), 0);
        detail::AllowUnnamedTemporaries(unnamed);
        std::string error;
        {
            AtomicFile file(dir.Path("before/out.zbd"));
            file.Write(std::string(100000, 'x'));
            ASSERT_EQ(rename(dir.Path("before").c_str(), dir.Path("after").c_str()), 0);
            error = ErrorOf([&] { file.Commit(); });
        }
        detail::AllowUnnamedTemporaries(true);
        EXPECT_EQ(error, "") << unnamed;
        EXPECT_EQ(test::ReadBytes(dir.Path("after/out.zbd")).size(), 100000u) << unnamed;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path("after")),
                                std::filesystem::directory_iterator()),
                  1)
            << unnamed;
    }
}

// A temporary file of a run that has ended is removed by the next run; one of a running
// program, or of another name, stays, and so do those of older versions that name no process
// (their maker cannot be told, the six letters of mkstemp may even be digits).
TEST_F(NamedTemporaries, StaleOnesOfEndedRunsAreRemoved) {
    test::TempDir dir;
    const pid_t ended = fork();
    if (ended == 0)
        _exit(0);
    waitpid(ended, nullptr, 0);
    const std::string stale = ".out.zbd.tmp-" + std::to_string(ended) + "-abcdefgh";
    const std::string running = ".out.zbd.tmp-" + std::to_string(getpid()) + "-abcdefgh";
    const std::string other = ".other.zbd.tmp-" + std::to_string(ended) + "-abcdefgh";
    const std::string older = ".out.zbd.tmp-Xa3k9Q";
    const std::string olderDigits = ".out.zbd.tmp-" + std::to_string(ended);
    for (const std::string& name : {stale, running, other, older, olderDigits})
        test::WriteBytes(dir.Path(name), "left");
    Replace(dir.Path("out.zbd"));
    std::vector<std::string> kept = {other, running, older, olderDigits, "out.zbd"};
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(Entries(dir), kept);
}

TEST(HeldFilesTest, AllOrNothing) {
    test::TempDir dir;
    const std::string first = dir.Path("first.zbq");
    const std::string second = dir.Path("second.svg");
    test::WriteBytes(first, "old");
    {
        HeldFiles held;
        {
            const auto collecting = held.Collect();
            Replace(first);
            Replace(second);
        }
        EXPECT_EQ(test::ReadBytes(first), "old");
        EXPECT_FALSE(std::filesystem::exists(second));
        // Left without PlaceAll(): as a failed run leaves them.
    }
    EXPECT_EQ(test::ReadBytes(first), "old");
    EXPECT_EQ(Entries(dir), std::vector<std::string>{"first.zbq"});
    HeldFiles held;
    {
        const auto collecting = held.Collect();
        Replace(first);
        Replace(second);
    }
    held.PlaceAll();
    EXPECT_EQ(test::ReadBytes(first), "new");
    EXPECT_EQ(test::ReadBytes(second), "new");
}

TEST(SameFileTest, AnOutputThatIsAnInputByIdentity) {
    test::TempDir dir;
    test::WriteBytes(dir.Path("board.zbd"), "b");
    test::WriteBytes(dir.Path("copy.zbd"), "b");
    ASSERT_EQ(symlink("board.zbd", dir.Path("link.zbd").c_str()), 0);
    ASSERT_EQ(link(dir.Path("board.zbd").c_str(), dir.Path("hard.zbd").c_str()), 0);
    const std::vector<std::string> inputs = {dir.Path("board.zbd"), dir.Path("missing.zbd")};
    struct Case {
        std::string Output;
        bool Same;
    };
    const Case cases[] = {
        {dir.Path("board.zbd"), true},
        {dir.Path("link.zbd"), true},
        {dir.Path("hard.zbd"), true},
        {dir.Path("./board.zbd"), true},
        {dir.Path("copy.zbd"), false},
        {dir.Path("missing.zbd"), false},
        {"-", false},
        {"/dev/null", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OutputOverInput({c.Output}, inputs).has_value(), c.Same) << c.Output;
    EXPECT_EQ(ErrorOf([&] {
                  RefuseOutputOverInput({dir.Path("copy.zbd"), "l"}, {"link.zbd"});
              }),
              "");
    EXPECT_EQ(ErrorOf([&] {
                  RefuseOutputOverInput({dir.Path("copy.zbd"), dir.Path("link.zbd")}, inputs);
              }),
              "The panel would replace its own input \"" + dir.Path("link.zbd") +
                  "\"; choose another file");
}

// Two outputs of one run that are put in place as one file: the second would bury the first.
TEST(SameFileTest, OutputsThatAreOneFile) {
    test::TempDir dir;
    test::WriteBytes(dir.Path("out.zbd"), "o");
    ASSERT_EQ(symlink("out.zbd", dir.Path("link.zbd").c_str()), 0);
    ASSERT_EQ(link(dir.Path("out.zbd").c_str(), dir.Path("hard.zbd").c_str()), 0);
    ASSERT_EQ(mkdir(dir.Path("sub").c_str(), 0700), 0);
    ASSERT_EQ(mkfifo(dir.Path("fifo").c_str(), 0600), 0);
    struct Case {
        std::vector<std::string> Outputs;
        bool Same;
    };
    const Case cases[] = {
        {{dir.Path("out.zbd"), dir.Path("out.zbd")}, true},
        {{dir.Path("out.zbd"), dir.Path("link.zbd")}, true},
        {{dir.Path("hard.zbd"), dir.Path("out.zbd")}, true},
        // Names that do not exist yet: the same name in the same folder, however written.
        {{dir.Path("new.zbd"), dir.Path("./new.zbd")}, true},
        {{dir.Path("new.zbd"), dir.Path("sub/../new.zbd")}, true},
        {{dir.Path("no/such/new.zbd"), dir.Path("no/such/./new.zbd")}, true},
        {{dir.Path("a.zbd"), dir.Path("other.svg"), dir.Path("a.zbd")}, true},
        {{dir.Path("new.zbd"), dir.Path("sub/new.zbd")}, false},
        {{dir.Path("out.zbd"), dir.Path("new.zbd")}, false},
        // Streams are written into, so nothing of one is lost under another.
        {{"-", "-", "/dev/stdout", "/dev/stderr", "/dev/null", "/dev/null"}, false},
        {{dir.Path("fifo"), dir.Path("fifo")}, false},
        {{dir.Path("out.zbd")}, false},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& output : c.Outputs)
            shown += output + " ";
        EXPECT_EQ(OutputsOverEachOther(c.Outputs).has_value(), c.Same) << shown;
    }
    EXPECT_EQ(ErrorOf([&] {
                  RefuseOutputsOverEachOther(
                      {dir.Path("out.zbd"), "-", dir.Path("new.svg"), dir.Path("link.zbd")});
              }),
              "The outputs \"" + dir.Path("out.zbd") + "\" and \"" + dir.Path("link.zbd") +
                  "\" are one file; choose another file for one of them");
    EXPECT_EQ(ErrorOf([&] { RefuseOutputsOverEachOther({dir.Path("out.zbd"), "-"}); }), "");
}

}  // namespace
}  // namespace zb
