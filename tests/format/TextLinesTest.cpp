// A text line written in either numbering reads back, as the drawing reads a project's texts,
// with the place, layer, angle, mirroring and height it was written with, its string unchanged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing/BoardDrawing.h"
#include "format/LayerNumbers.h"
#include "format/TextLines.h"

namespace zb {
namespace {

TEST(TextLinesTest, TextsWrittenReadBackInBothNumberings) {
    for (const bool newer : {false, true}) {
        for (const bool mirrored : {false, true}) {
            const std::string string = "PANEL \xC4 7";
            const TextFields written{
                string, {-1000, 2540000}, *NumberOfLayer(FileLayer::TopSilk, newer),
                90,     mirrored,         2000000,
                250000};
            const std::vector<std::string> lines = {"[texts]", TextLine(written, newer), "[end]"};
            const BoardDrawing drawing = DrawBoard(
                lines.size(), [&](std::size_t i) -> std::string_view { return lines[i]; }, newer);
            ASSERT_EQ(drawing.Texts.size(), 1u) << lines[1];
            const DrawnText& read = drawing.Texts[0];
            EXPECT_EQ(read.Text, string);
            EXPECT_EQ(read.At, written.At);
            EXPECT_EQ(read.Layer, DrawLayer::TopSilk);
            EXPECT_EQ(read.Angle, 270);  // counter-clockwise
            EXPECT_EQ(read.Mirrored, mirrored);
            EXPECT_EQ(read.Height, written.Height);
            EXPECT_EQ(drawing.SkippedLines, 0u);
        }
    }
}

}  // namespace
}  // namespace zb
