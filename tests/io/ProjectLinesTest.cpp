// A project's lines as the view over its bytes finds them: the same lines as ParseProjectText
// cuts, whichever way they are asked for (in order, backwards, at random, by iteration), with
// an index far smaller than the lines, and still valid through the next read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "base/ProjectLines.h"
#include "format/ZBDFunctions.h"
#include "io/ProjectBytes.h"

namespace zb {
namespace {

constexpr std::size_t Stride = LineIndex::LineStride;

// `count` lines "l0", "l1", ... each ended by `end`, the last one by `last`.
std::string Numbered(std::size_t count, std::string_view end, std::string_view last) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += "l" + std::to_string(i) + std::string(i + 1 < count ? end : last);
    return text;
}

// Every way of asking the view for its lines gives the old cut's lines.
void ExpectLinesOf(const std::string& text, const std::string& name) {
    SCOPED_TRACE(name);
    const std::vector<std::string> expected = ParseProjectText(text).Lines();
    ProjectBytes bytes;
    bytes.Assign(text);
    const ProjectLines lines = bytes.Lines();
    ASSERT_EQ(lines.size(), expected.size());
    ASSERT_EQ(bytes.LineCount(), expected.size());

    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end()), expected) << "iterated";
    for (std::size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(lines[i], expected[i]) << "in order, line " << i;
    for (std::size_t i = expected.size(); i-- > 0;)
        ASSERT_EQ(lines[i], expected[i]) << "backwards, line " << i;
    std::vector<std::size_t> order(expected.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    for (const std::size_t i : order) {
        ASSERT_EQ(lines[i], expected[i]) << "at random, line " << i;
        // A line's view lies in the bytes, so it stays valid whatever is asked for next.
        ASSERT_GE(lines[i].data(), bytes.Text().data());
        ASSERT_LE(lines[i].data() + lines[i].size(), bytes.Text().data() + bytes.Text().size());
    }
    if (!expected.empty()) {
        const std::size_t middle = expected.size() / 2;
        ASSERT_EQ(lines[middle], expected[middle]);
        EXPECT_EQ(lines.front(), expected.front());
        EXPECT_EQ(lines.back(), expected.back());
        if (middle + 1 < expected.size()) {
            EXPECT_EQ(lines[middle + 1], expected[middle + 1])
                << "front and back leave the line found last";
        }
    }
    std::vector<std::size_t> headers;
    for (std::size_t i = 1; i < expected.size(); ++i)
        if (!expected[i].empty() && expected[i][0] == '[')
            headers.push_back(i);
    EXPECT_EQ(std::vector<std::size_t>(bytes.Headers().begin(), bytes.Headers().end()), headers);
}

TEST(ProjectLinesTest, GivesTheLinesOfTheOldCutHoweverAskedFor) {
    const std::string longLine(3 * Stride * 16 + 5, 'x');
    const struct {
        const char* Name;
        std::string Text;
    } cases[] = {
        {"empty", ""},
        {"one line without an end", "[options]"},
        {"LF", "a\nb\n"},
        {"CR", "a\rb\r"},
        {"CR LF", "a\r\nb\r\n"},
        {"no final line end", "a\r\nb"},
        {"empty lines only", "\n\n\n"},
        {"CR LF between empty lines", "\r\n\r\n\n\r\r"},
        {"LF CR is two line ends", "a\n\rb"},
        {"CR CR LF", "a\r\r\nb"},
        {"a final CR", "[end]\r\n\r"},
        {"mixed with headers", "[options]\r\nx\n[board]\r\r\n[texts]\r[end]"},
        {"long lines across checkpoints",
         longLine + "\r\n" + longLine + "\n" + Numbered(3 * Stride, "\r\n", "") + longLine},
        {"exactly a stride, ended", Numbered(Stride, "\r\n", "\r\n")},
        {"exactly a stride, not ended", Numbered(Stride, "\n", "")},
        {"a stride less one", Numbered(Stride - 1, "\r", "\r")},
        {"a stride and one", Numbered(Stride + 1, "\r\n", "")},
        {"four strides of empty lines", std::string(4 * Stride, '\n')},
        {"four strides of CR LF lines and one", Numbered(4 * Stride + 1, "\r\n", "\r\n")},
    };
    for (const auto& c : cases)
        ExpectLinesOf(c.Text, c.Name);

    // Random texts of the bytes that matter to the cut: every mix of ends, at any place.
    std::mt19937 random(30);
    const char alphabet[] = {'a', '[', '\r', '\n', '\r', '\n'};
    for (int round = 0; round < 60; ++round) {
        std::string text(random() % (6 * Stride), 'a');
        for (char& c : text)
            c = alphabet[random() % sizeof alphabet];
        ExpectLinesOf(text, "random text " + std::to_string(round));
    }
}

TEST(ProjectLinesTest, TheIndexOfEmptyLinesHoldsFarFewerEntriesThanLines) {
    for (const std::string_view end : {"\n", "\r\n", "\r"}) {
        std::string text;
        constexpr std::size_t Count = 100000;
        for (std::size_t i = 0; i < Count; ++i)
            text += end;
        ProjectBytes bytes;
        bytes.Assign(text);
        ASSERT_EQ(bytes.LineCount(), Count);
        // One entry per stride of lines: four bytes for 64 lines, never one per line.
        EXPECT_LE(bytes.Lines().IndexSize(), Count / Stride + 1);
        EXPECT_LT(bytes.Lines().IndexSize() * 32, Count);
        EXPECT_EQ(bytes.Lines()[Count - 1], "");
    }
}

TEST(ProjectLinesTest, TheLinesOfAReadStayValidThroughTheNext) {
    const std::string first = Numbered(3 * Stride + 2, "\r\n", "");
    const std::string second = Numbered(Stride / 2, "\n", "\n") + "[end]";
    ProjectBytes bytes;
    bytes.Assign(first);
    const ProjectLines before = bytes.Lines();
    bytes.Assign(second);
    const std::vector<std::string> expected = ParseProjectText(first).Lines();
    ASSERT_EQ(before.size(), expected.size());
    for (std::size_t i = expected.size(); i-- > 0;)
        ASSERT_EQ(before[i], expected[i]) << "line " << i << " of the read before";
    EXPECT_EQ(std::vector<std::string>(bytes.Lines().begin(), bytes.Lines().end()),
              ParseProjectText(second).Lines());
}

TEST(ProjectLinesTest, AViewOfSeparateLinesGivesThoseLines) {
    const std::vector<std::string_view> separate = {"[options]", "", "x\ry", "[end]"};
    const ProjectLines lines(separate);
    ASSERT_EQ(lines.size(), separate.size());
    EXPECT_EQ(std::vector<std::string_view>(lines.begin(), lines.end()), separate);
    for (std::size_t i = separate.size(); i-- > 0;)
        EXPECT_EQ(lines[i].data(), separate[i].data());
    EXPECT_EQ(lines.back(), "[end]");
    EXPECT_EQ(lines.IndexSize(), 0u);
}

}  // namespace
}  // namespace zb
