// A list that spills holds about a megabyte however long it grows: the bytes it hands to its
// writer, with what it still holds, must be the bytes of a list that keeps everything, also
// after it is cut back to a mark set before a spill.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "base/LineList.h"

namespace zb {
namespace {

constexpr std::size_t MiB = std::size_t{1} << 20;

// What a spill file holds: every piece at its offset, later pieces over earlier ones.
struct Store {
    std::string Bytes;
    std::size_t Writes = 0;

    SpillWriter Writer() {
        return [this](std::string_view piece, std::uint64_t offset) {
            const std::size_t at = static_cast<std::size_t>(offset);
            if (Bytes.size() < at + piece.size())
                Bytes.resize(at + piece.size(), '?');
            Bytes.replace(at, piece.size(), piece);
            ++Writes;
        };
    }
};

std::string InMemory(const LineList& list) {
    std::string bytes;
    list.ForEachChunk([&](std::string_view chunk) { bytes.append(chunk); });
    return bytes;
}

// Line i of a run of lines of the given lengths, each line telling its number so that a line
// written at the wrong place or twice shows.
std::string LineOf(std::size_t i, std::size_t length, char fill) {
    std::string line = std::to_string(i) + ":";
    line.resize(std::max(length, line.size()), fill);
    return line;
}

struct Shape {
    const char* Name;
    std::vector<std::size_t> Lengths;  // cycled through
    std::size_t Count;
};

void PrintTo(const Shape& shape, std::ostream* out) {
    *out << shape.Name;
}

// Several megabytes each: short lines, lines that leave a chunk almost full, and lines longer
// than a chunk, which need a chunk of their own.
const Shape Shapes[] = {
    {"ShortLines", {0, 7, 30, 61}, 200000},
    {"NearlyChunkSized", {MiB - 3, 1, MiB - 1, 0}, 12},
    {"LongerThanAChunk", {3 * MiB, 10, 2 * MiB + 5}, 4},
};

class LineListSpillTest : public ::testing::TestWithParam<Shape> {
  protected:
    void Fill(LineList& list, std::size_t from, std::size_t to, char fill) const {
        const std::vector<std::size_t>& lengths = GetParam().Lengths;
        for (std::size_t i = from; i < to; ++i)
            list.Append(LineOf(i, lengths[i % lengths.size()], fill));
    }
};

TEST_P(LineListSpillTest, SpilledBytesAreThoseOfAListKeptInMemory) {
    const std::size_t count = GetParam().Count;
    LineList kept;
    Fill(kept, 0, count, 'k');
    const std::string expected = InMemory(kept);
    ASSERT_GT(expected.size(), 3 * MiB);

    Store store;
    LineList spilling;
    spilling.SpillTo(store.Writer());
    Fill(spilling, 0, count, 'k');
    EXPECT_GT(store.Writes, 1u);
    EXPECT_EQ(spilling.Count(), count);
    EXPECT_EQ(spilling.Bytes(), expected.size());
    // Before the flush: what was handed on, then what is held.
    EXPECT_EQ(store.Bytes + InMemory(spilling), expected);
    EXPECT_LT(InMemory(spilling).size(), expected.size());

    spilling.Flush();
    EXPECT_EQ(store.Bytes, expected);
    EXPECT_EQ(spilling.Bytes(), expected.size());
    // A second flush hands nothing again; lines after a flush follow at the end.
    const std::size_t writes = store.Writes;
    spilling.Flush();
    EXPECT_EQ(store.Writes, writes);
    spilling.Append("after");
    spilling.Flush();
    EXPECT_EQ(store.Bytes, expected + "after\r\n");
    EXPECT_EQ(spilling.Bytes(), store.Bytes.size());
}

// Marks before a spill, on a spill's boundary and after one; the dropped lines run past at
// least one more spill, or stay in memory.
TEST_P(LineListSpillTest, TruncateToAMarkBeforeASpillRewrites) {
    const std::size_t count = GetParam().Count;
    for (const std::size_t markAt : {std::size_t{0}, count / 5, count / 2}) {
        for (const bool flushAtMark : {false, true}) {
            for (const std::size_t dropped : {std::size_t{2}, count}) {
                Store store;
                LineList list;
                list.SpillTo(store.Writer());
                Fill(list, 0, markAt, 'a');
                if (flushAtMark)
                    list.Flush();
                const LineList::Position mark = list.Mark();
                const std::size_t writes = store.Writes;
                Fill(list, markAt, markAt + dropped, 'x');
                if (dropped == count) {
                    ASSERT_GT(store.Writes, writes) << "the dropped lines must spill";
                }
                list.Truncate(mark);
                EXPECT_EQ(list.Count(), markAt);
                EXPECT_EQ(list.Bytes(), mark.Bytes);
                Fill(list, markAt, markAt + 3, 'b');
                list.Flush();

                LineList kept;
                Fill(kept, 0, markAt, 'a');
                Fill(kept, markAt, markAt + 3, 'b');
                const std::string expected = InMemory(kept);
                // The file may keep dropped bytes beyond the list's end; the list's own bytes are
                // exactly the marked lines and the new ones.
                EXPECT_EQ(list.Bytes(), expected.size()) << "mark at " << markAt;
                ASSERT_GE(store.Bytes.size(), expected.size());
                EXPECT_EQ(store.Bytes.substr(0, expected.size()), expected)
                    << "mark at " << markAt << (flushAtMark ? ", flushed" : "") << ", " << dropped
                    << " dropped";
                EXPECT_EQ(list.Count(), markAt + 3);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, LineListSpillTest, ::testing::ValuesIn(Shapes),
                         [](const auto& info) { return std::string(info.param.Name); });

// Without a writer nothing is handed on, and a truncated list in memory keeps its lines.
TEST(LineListTest, WithoutAWriterFlushKeepsEverythingAndTruncateDrops) {
    LineList list;
    for (std::size_t i = 0; i < 50000; ++i)
        list.Append(LineOf(i, 40, 'm'));
    const LineList::Position mark = list.Mark();
    const std::string marked = InMemory(list);
    list.Flush();
    EXPECT_EQ(InMemory(list), marked);
    for (std::size_t i = 0; i < 100000; ++i)
        list.Append(LineOf(i, 40, 'x'));
    list.Truncate(mark);
    list.Append("tail");
    EXPECT_EQ(InMemory(list), marked + "tail\r\n");
    EXPECT_EQ(list.Bytes(), marked.size() + 6);
    EXPECT_EQ(list.Count(), 50001u);
}

}  // namespace
}  // namespace zb
