// The one write loop of every writer: all the bytes, again after a signal, and a write that takes
// nothing as a full disk.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "TestSupport.h"
#include "base/Errors.h"
#include "io/WriteAll.h"

namespace zb {
namespace {

using test::ErrorOf;

// A descriptor that answers each write with the next of its answers: a count it takes, or -1
// with the errno given.
struct FakeFd {
    struct Answer {
        ssize_t Taken = 0;
        int Errno = 0;
    };
    std::vector<Answer> Answers = {};
    std::size_t Next = 0;
    std::string Received = {};

    ssize_t operator()(const char* data, std::size_t size) {
        const Answer answer = Next < Answers.size() ? Answers[Next++] : Answer{0};
        if (answer.Taken < 0) {
            errno = answer.Errno;
            return -1;
        }
        const auto taken = std::min(static_cast<std::size_t>(answer.Taken), size);
        Received.append(data, taken);
        return static_cast<ssize_t>(taken);
    }
};

TEST(WriteAllTest, WritesOnAfterShortWritesAndSignals) {
    FakeFd fd{{{3}, {-1, EINTR}, {2}, {-1, EINTR}, {100}}};
    detail::WriteEvery("abcdefghij", fd);
    EXPECT_EQ(fd.Received, "abcdefghij");
    EXPECT_EQ(fd.Next, 5u);
}

TEST(WriteAllTest, AWriteOfNothingIsAFullDisk) {
    FakeFd fd{{{4}, {0}, {100}}};
    const std::string error = ErrorOf([&] { detail::WriteEvery("abcdefghij", fd); });
    EXPECT_EQ(error, "Disk full");
    EXPECT_EQ(fd.Received, "abcd");
    EXPECT_EQ(fd.Next, 2u);  // nothing tried after it, which could loop for ever
}

TEST(WriteAllTest, AFailedWriteSaysWhy) {
    FakeFd noRoom{{{-1, ENOSPC}}};
    EXPECT_EQ(ErrorOf([&] { detail::WriteEvery("x", noRoom); }), "Disk full");
    FakeFd denied{{{-1, EBADF}}};
    EXPECT_EQ(ErrorOf([&] { detail::WriteEvery("x", denied); }),
              InOutError::FromErrno(EBADF, InOutError::Operation::Writing).what());
}

TEST(WriteAllTest, WritesAPipeWholeAndAFileAtItsPlace) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    WriteAll(ends[1], "through the pipe");
    close(ends[1]);
    char got[64] = {};
    EXPECT_EQ(read(ends[0], got, sizeof got), 16);
    EXPECT_EQ(std::string(got), "through the pipe");
    close(ends[0]);

    test::TempDir dir;
    const std::string path = dir.Path("spill");
    const int file = open(path.c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(file, 0);
    WriteAll(file, "0123456789");
    WriteAllAt(file, "ab", 3);
    WriteAll(file, "!");  // where it stood: the write at a place leaves it there
    close(file);
    EXPECT_EQ(test::ReadBytes(path), "012ab56789!");
}

TEST(WriteAllTest, AFullDeviceIsAFullDisk) {
    const int full = open("/dev/full", O_WRONLY);
    if (full < 0)
        GTEST_SKIP() << "no /dev/full here";
    EXPECT_EQ(ErrorOf([&] { WriteAll(full, "x"); }), "Disk full");
    close(full);
}

}  // namespace
}  // namespace zb
