// Polygon lines both ways, in both conventions of a corner's fifth field: a corner line read
// and written again is the same text, a contour written as board outline lines reads back as the
// same contours, and the heads carry their fields where the line table finds them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "format/BoardLines.h"
#include "format/FileVersions.h"
#include "format/LineFields.h"
#include "format/OutlineLines.h"
#include "format/ZBDFunctions.h"

namespace zb {
namespace {

// The line table's kind for corner lines, looked up once by name; NumbersOf with it gives the
// token number where a corner line's X field sits, which ReadCorner needs.
const LineKind& CornerKind = KindNamed("outline corner");

// The token where the table's kind of that name has its merge group.
std::string SplitGroup(const std::string& line, std::string_view name) {
    // Takes the first kind of that name in the table. The line is split at single spaces, and the
    // token at the kind's Group number is returned. For example, "outline: 4 2 0 0 -1" splits into
    // six tokens, so a group of 5 names the "-1". A negative or too-large group gives "(none)",
    // and an unknown name gives "(no such kind)", so a failing check prints a value instead of
    // indexing out of range.
    for (const LineKind& kind : detail::LineKinds)
        if (kind.Name == name) {
            const std::vector<std::string> tokens = SplitString(line, " ");
            const long long group = NumbersOf(line, kind).Group;
            return group >= 0 && group < static_cast<long long>(tokens.size())
                       ? tokens[static_cast<std::size_t>(group)]
                       : "(none)";
        }
    return "(no such kind)";
}

// Each case is read at the X token the table gives and compared field by field. It is then written
// again with its own corner number and must give back the exact text. The second case uses the
// ends of the 32-bit range.
TEST(OutlineLinesTest, CornerLinesReadThenWrittenGiveTheirText) {
    const struct {
        std::string Line;
        CornerFields Read;
    } cases[] = {
        // Older: 1 flags a contour's last corner; newer: the contour's number.
        {"  corner: 1 100 -25 0 0", {{100, -25}, 0, 0}},
        {"  corner: 4 -2147483648 2147483647 0 1", {{-2147483648LL, 2147483647}, 0, 1}},
        {"  corner: 2 5000 6000 1 0", {{5000, 6000}, 1, 0}},
        {"  corner: 3 0 0 2 3", {{0, 0}, 2, 3}},
    };
    for (const auto& c : cases) {
        const std::optional<CornerFields> read =
            ReadCorner(c.Line, NumbersOf(c.Line, CornerKind).X);
        ASSERT_TRUE(read) << c.Line;
        EXPECT_EQ(*read, c.Read) << c.Line;
        // Index 10 is just past "  corner: ", which is two spaces, seven letters and a space.
        // stoul stops at the next space, so "  corner: 4 -2147483648 ..." gives 4.
        const std::size_t number = std::stoul(c.Line.substr(10));
        EXPECT_EQ(CornerLine(number, read->Corner(), read->Contour), c.Line);
    }
}

// X sits at token 4 here, after two empty tokens, "corner:" and the corner number. A missing or
// unreadable y gives nothing. A missing style or contour reads as 0, and an unreadable contour
// reads as 0 with no flag. "$10" reads as 16.
TEST(OutlineLinesTest, CornersOfFieldsMissingOrUnreadable) {
    const struct {
        std::string Line;
        std::optional<CornerFields> Read;
    } cases[] = {
        {"  corner: 1 100", std::nullopt},
        {"  corner: 1 100 x 0 0", std::nullopt},
        {"  corner: 1 100 200", CornerFields{{100, 200}, 0, 0}},
        {"  corner: 1 100 200 1", CornerFields{{100, 200}, 1, 0}},
        // A style that is no integer reads as straight and is told.
        {"  corner: 1 100 200 a 2", CornerFields{{100, 200}, 0, 2, false}},
        {"  corner: 1 100 200 1 b", CornerFields{{100, 200}, 1, 0}},
        {"  corner: 1 $10 200 1 1", CornerFields{{16, 200}, 1, 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadCorner(c.Line, 4), c.Read) << c.Line;
    // An X token number of -1 reads nothing, even from a complete line.
    EXPECT_EQ(ReadCorner("  corner: 1 100 200 0 0", -1), std::nullopt);
}

// StyleOfArc and ArcOfStyle undo each other for -90, 0 and 90; a style of 3 reads as no arc.
TEST(OutlineLinesTest, ArcsAndStylesBothWays) {
    for (const int arc : {-90, 0, 90})
        EXPECT_EQ(ArcOfStyle(StyleOfArc(arc)), arc);
    EXPECT_EQ(ArcOfStyle(3), 0);
}

// The lines of board outlines, one "outline:" line a contour or one for all, read back.
std::vector<Contour> WrittenAndRead(const std::vector<Contour>& contours, bool newer,
                                    bool contourNumbers, bool oneOutline) {
    std::vector<std::string> lines{"[options]", "[board]"};
    // The total is counted before any line is written because, when all contours share one head,
    // that head carries the corner count of every contour.
    std::size_t corners = 0;
    for (const Contour& contour : contours)
        corners += contour.Vertices.size();
    for (std::size_t k = 0; k < contours.size(); ++k) {
        const std::vector<Vertex>& vertices = contours[k].Vertices;
        // Each contour gets its own head numbered k, or, when sharing, only the first contour
        // writes a head, numbered 0.
        if (!oneOutline || k == 0)
            lines.push_back(OutlineStartLine(oneOutline ? corners : vertices.size(),
                                             oneOutline ? 0 : k, newer));
        // The fifth field is built from the convention, the contour number (given only when
        // sharing a head, else 0) and whether this corner closes its contour.
        for (std::size_t i = 0; i < vertices.size(); ++i)
            lines.push_back(
                CornerLine(i + 1, vertices[i],
                           CornerContourField(contourNumbers, oneOutline ? static_cast<int>(k) : 0,
                                              i + 1 == vertices.size())));
    }
    lines.push_back("[solder_mask_cutouts]");
    // BoardContours reads the lines by index through the lambda, which borrows lines. lines lives
    // until the call returns.
    return BoardContours(
        lines.size(), [&](std::size_t i) -> std::string_view { return lines[i]; }, contourNumbers);
}

// The first contour has corners with 90 and -90 arcs. Each mix of version and convention must read
// back unchanged when each contour has its own head.
TEST(OutlineLinesTest, ContoursWrittenReadBackInBothConventions) {
    const std::vector<Contour> contours = {
        Contour{{{{0, 0}, 0}, {{1000, 0}, 90}, {{2000, 1000}, 0}, {{0, 1000}, -90}}},
        Contour{{{{200, 200}, 0}, {{400, 200}, 0}, {{300, 400}, 0}}},
    };
    for (const bool newer : {false, true})
        for (const bool contourNumbers : {false, true})
            EXPECT_EQ(WrittenAndRead(contours, newer, contourNumbers, false), contours)
                << newer << contourNumbers;
    // From 2.0 on, contours share an outline line by their numbers; before, its corners are all
    // one contour.
    EXPECT_EQ(WrittenAndRead(contours, true, true, true), contours);
    // With only last-corner flags under one head, the 4 + 3 corners come back as a single contour
    // of 7.
    const std::vector<Contour> one = WrittenAndRead(contours, false, false, true);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].Vertices.size(), 7u);
}

// The older head writes only count and index. The newer one adds three fields, and its last, -1,
// is the token the table reads as the merge group.
TEST(OutlineLinesTest, HeadsHoldTheirFieldsWhereTheTableReadsThem) {
    EXPECT_EQ(OutlineStartLine(4, 2, false), "outline: 4 2");
    const std::string newer = OutlineStartLine(4, 2, true);
    EXPECT_EQ(newer, "outline: 4 2 0 0 -1");
    EXPECT_EQ(SplitGroup(newer, "outline start"), "-1");
    // The long form adds one more -1, and in both forms the group token reads -1.
    for (const bool longLines : {false, true}) {
        const std::string head = GraphicLineHead(2, 0, 6, 150000, longLines);
        EXPECT_EQ(head, longLines ? "line: 2 0 6 150000 -1 -1" : "line: 2 0 6 150000 -1");
        EXPECT_EQ(SplitGroup(head, "graphic line"), "-1");
    }
}

// The second argument of ReadGraphicHead is the token number of the first field: 1 for "line: 2
// ...", and 3 for "  polyline: ...", after two empty tokens. When the third argument is true, the
// field after the width is read into the last member, 1 giving true and 0 giving false.
TEST(OutlineLinesTest, GraphicHeadsReadThenWrittenGiveTheirText) {
    for (const bool longLines : {false, true}) {
        const std::string head = GraphicLineHead(2, 3, 6, 150000, longLines);
        const std::optional<GraphicHead> read = ReadGraphicHead(head, 1, false);
        EXPECT_EQ(read, (GraphicHead{2, 3, 6, 150000, false})) << head;
        ASSERT_TRUE(read);
        EXPECT_EQ(GraphicLineHead(static_cast<std::size_t>(read->Corners),
                                  static_cast<std::size_t>(read->Index), read->Layer, read->Width,
                                  longLines),
                  head);
    }
    EXPECT_EQ(ReadGraphicHead("polyline: 4 0 10 200000 1 -1", 1, true),
              (GraphicHead{4, 0, 10, 200000, true}));
    EXPECT_EQ(ReadGraphicHead("  polyline: 4 0 10 200000 0 -1", 3, true),
              (GraphicHead{4, 0, 10, 200000, false}));
    // A head that lacks the asked-for field after the width is refused.
    EXPECT_EQ(ReadGraphicHead("polyline: 4 0 10 200000", 1, true), std::nullopt);
    // An unreadable layer "q" refuses the whole head.
    EXPECT_EQ(ReadGraphicHead("line: 2 0 q 200000 -1", 1, false), std::nullopt);
}

// A corner x of 2^31 and a width of -2^31 - 1, each one past the 32-bit range, are refused by a
// throw rather than written.
TEST(OutlineLinesTest, WritingRefusesCoordinatesBeyond32Bits) {
    EXPECT_THROW(CornerLine(1, {{std::int64_t{1} << 31, 0}, 0}, 0), ProjectError);
    EXPECT_THROW(GraphicLineHead(2, 0, 6, -(std::int64_t{1} << 31) - 1, false), ProjectError);
}

}  // namespace
}  // namespace zb
