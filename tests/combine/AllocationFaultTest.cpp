// Memory that runs out while a copy is merged: the copy is merged whole or not at all, whatever
// allocation fails. This program's operator new can be told to fail after a number of calls.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "combine/CombinedProject.h"
#include "combine/CopyMerge.h"
#include "combine/TurnedLines.h"

namespace {

// Calls of operator new left before one fails; negative: none fails.
long long allocationsLeft = -1;
// The failures made so far, so that a test can tell it reached the one it asked for.
long long failuresMade = 0;

}  // namespace

// None of these is inlined: the compiler would see a block from malloc() given to operator
// delete, or one from operator new given to free(), and take either for a mismatch.
[[gnu::noinline]] void* operator new(std::size_t size) {
    if (allocationsLeft == 0) {
        allocationsLeft = -1;
        ++failuresMade;
        throw std::bad_alloc();
    }
    if (allocationsLeft > 0)
        --allocationsLeft;
    if (void* block = std::malloc(size > 0 ? size : 1))
        return block;
    throw std::bad_alloc();
}

[[gnu::noinline]] void operator delete(void* block) noexcept {
    std::free(block);
}

[[gnu::noinline]] void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}

namespace zb {
namespace {

std::string Written(const TCombinedProject& project) {
    std::string bytes;
    WriteCombinedProject(project, [&](std::string_view piece) { bytes.append(piece); });
    return bytes;
}

TEST(AllocationFaultTest, AFailedAllocationLeavesTheProjectAsItWasBeforeTheCopy) {
    // Lines that end in a blank are turned one quarter turn at a time, in strings of their own:
    // allocations in the middle of the merge.
    const std::string tail(40, 'x');
    const std::vector<std::string> text = {"[options]",
                                           "units: MIL",
                                           "[board]",
                                           "  corner: 1 0 0 0 0",
                                           "  corner: 2 100 100 0 0",
                                           "[solder_mask_cutouts]",
                                           "[parts]",
                                           "part: U1",
                                           "  pos: 5 6 0 0 0 0 " + tail + " ",
                                           "[nets]",
                                           "net: \"GND\"",
                                           "    vtx: 0 1 2 3 4 5 " + tail + " ",
                                           "[texts]",
                                           "text: \"T\" 1 2 3 4 5 6 7 " + tail + " ",
                                           "[end]"};
    const std::vector<std::string_view> lines(text.begin(), text.end());

    TCombinedProject project;
    detail::TurnedLines first(lines);
    first.Turn(1);
    detail::CopyMerge(first).Merge(project, "A_", {0, 0});
    const std::string before = Written(project);

    const long long failuresAtStart = failuresMade;
    bool completed = false;
    long long failAt = 0;
    for (; failAt < 200 && !completed; ++failAt) {
        TCombinedProject tried = project;
        detail::TurnedLines copy(lines);
        copy.Turn(1);
        const long long failuresBefore = failuresMade;
        long long left = -1;
        allocationsLeft = failAt;
        try {
            detail::CopyMerge(copy).Merge(tried, "B_", {1000, 0});
            left = allocationsLeft;
            allocationsLeft = -1;
            completed = true;
            // The first round given enough allocations uses every one of them; no failure
            // was made, nor one swallowed on the way.
            EXPECT_EQ(left, 0) << "allocation " << failAt;
            EXPECT_EQ(failuresMade, failuresBefore) << "allocation " << failAt;
        } catch (const std::bad_alloc&) {
            allocationsLeft = -1;
            // The failure came from the allocation asked for, not from elsewhere.
            EXPECT_EQ(failuresMade, failuresBefore + 1) << "allocation " << failAt;
            EXPECT_EQ(Written(tried), before) << "allocation " << failAt << " failed";
        }
        allocationsLeft = -1;
    }
    EXPECT_TRUE(completed);
    // Each round before the one that completed made one allocation of the merge fail; a merge
    // that allocated nothing would test nothing.
    EXPECT_GT(failAt, 1);
    EXPECT_EQ(failuresMade - failuresAtStart, failAt - 1);
}

}  // namespace
}  // namespace zb
