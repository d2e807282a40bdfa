// Layer numbers both ways in both numberings: every layer written reads back as itself, and the
// numbers between and around the named ones read as what they are.
#include <gtest/gtest.h>

#include <optional>

#include "format/LayerNumbers.h"

namespace zb {
namespace {

TEST(LayerNumbersTest, EachLayerWrittenReadsBackInBothNumberings) {
    const struct {
        FileLayer Layer;
        std::optional<std::int32_t> Older, Newer;
    } cases[] = {
        {FileLayer::Scribing, std::nullopt, 6},
        {FileLayer::TopSilk, 7, 10},
        {FileLayer::BottomSilk, 8, 11},
        {FileLayer::TopCopper, 12, 15},
        {FileLayer::BottomCopper, 13, 16},
        {FileLayer::InnerCopper, 14, 17},
        {FileLayer::Other, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumberOfLayer(c.Layer, false), c.Older) << static_cast<int>(c.Layer);
        EXPECT_EQ(NumberOfLayer(c.Layer, true), c.Newer) << static_cast<int>(c.Layer);
        if (c.Older) {
            EXPECT_EQ(LayerOfNumber(*c.Older, false), c.Layer) << *c.Older;
        }
        if (c.Newer) {
            EXPECT_EQ(LayerOfNumber(*c.Newer, true), c.Layer) << *c.Newer;
        }
    }
}

TEST(LayerNumbersTest, NumbersReadByTheirNumbering) {
    const struct {
        std::int32_t Number;
        bool Newer;
        FileLayer Layer;
    } cases[] = {
        // Every inner layer is one of the inner copper.
        {27, false, FileLayer::InnerCopper},
        {30, true, FileLayer::InnerCopper},
        // A number of the other numbering names another layer or none.
        {10, false, FileLayer::Other},
        {7, true, FileLayer::Other},
        {14, true, FileLayer::Other},
        {12, true, FileLayer::Other},
        // The older numbering has no scribing layer, at 6 or three below it.
        {6, false, FileLayer::Other},
        {3, false, FileLayer::Other},
        {0, true, FileLayer::Other},
        {-1, false, FileLayer::Other},
        {-1, true, FileLayer::Other},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LayerOfNumber(c.Number, c.Newer), c.Layer)
            << c.Number << (c.Newer ? " newer" : " older");
}

}  // namespace
}  // namespace zb
