// A board outline that no router can cut: sides crossing each other's inside, of one ring or two.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "panel/fab/OutlineCrossing.h"

namespace zb {
namespace {

struct CrossingCase {
    const char* Name;
    std::vector<Ring> Rings;
    std::optional<Point> Crossing;
};

const Ring Square = {{0, 0}, {40, 0}, {40, 30}, {0, 30}};

const CrossingCase Cases[] = {
    {"Square", {Square}, std::nullopt},
    {"Notched",
     {{{0, 0}, {40, 0}, {40, 30}, {25, 30}, {25, 20}, {15, 20}, {15, 30}, {0, 30}}},
     std::nullopt},
    {"CutOutInside", {Square, {{10, 10}, {20, 10}, {20, 20}, {10, 20}}}, std::nullopt},
    // A cut-out touching the edge with one corner, and one that shares a corner with it.
    {"CutOutTouchingTheEdge", {Square, {{10, 30}, {20, 20}, {10, 20}}}, std::nullopt},
    {"BowTie", {{{0, 0}, {40, 30}, {40, 0}, {0, 30}}}, Point{20, 15}},
    {"CutOutThroughTheEdge", {Square, {{10, 20}, {20, 20}, {20, 40}, {10, 40}}}, Point{20, 30}},
};

class OutlineCrossingTest : public ::testing::TestWithParam<CrossingCase> {};

TEST_P(OutlineCrossingTest, FindsSidesThatCross) {
    EXPECT_EQ(FirstCrossing(GetParam().Rings), GetParam().Crossing);
}

INSTANTIATE_TEST_SUITE_P(Outlines, OutlineCrossingTest, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace zb
