// The boards near a place: every board whose box meets or touches it is found, each once and in
// board order, whatever the boards' sizes and wherever the place lies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "panel/fab/BoardNeighbours.h"

namespace zb::detail {
namespace {

constexpr Length mm = Millimetres(1);

bool Meets(const Box& a, const Box& b) {
    return a.MinX <= b.MaxX && b.MinX <= a.MaxX && a.MinY <= b.MaxY && b.MinY <= a.MaxY;
}

// Every board that meets `box` is among those found, which are increasing and distinct.
void ExpectFound(const std::vector<Box>& boxes, const BoardNeighbours& neighbours, const Box& box) {
    const std::vector<std::size_t> near = neighbours.Near(box);
    EXPECT_TRUE(std::is_sorted(near.begin(), near.end()));
    EXPECT_EQ(std::adjacent_find(near.begin(), near.end()), near.end());
    for (std::size_t b = 0; b < boxes.size(); ++b) {
        if (Meets(boxes[b], box)) {
            EXPECT_TRUE(std::binary_search(near.begin(), near.end(), b))
                << "board " << b << " missed near (" << box.MinX << ", " << box.MinY << ", "
                << box.MaxX << ", " << box.MaxY << ")";
        }
    }
    for (const std::size_t b : near)
        EXPECT_LT(b, boxes.size());
}

TEST(BoardNeighbours, FindsEveryBoardMeetingAPlace) {
    // Small boards, one long one across many cells, one large, and places at and past the
    // boards' edges.
    std::vector<Box> boxes;
    for (Length y = 0; y < 10; ++y)
        for (Length x = 0; x < 10; ++x)
            boxes.push_back(Box::Of({x * 22 * mm, y * 17 * mm}, {20 * mm, 15 * mm}));
    boxes.push_back({-5 * mm, 300 * mm, 400 * mm, 310 * mm});
    boxes.push_back({250 * mm, 0, 600 * mm, 250 * mm});
    const BoardNeighbours neighbours(boxes, 10 * mm);
    std::uint64_t state = 7;
    const auto next = [&](Length range) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<Length>((state >> 33) % static_cast<std::uint64_t>(range));
    };
    for (int k = 0; k < 2000; ++k) {
        const Length x = next(700 * mm) - 50 * mm, y = next(400 * mm) - 50 * mm;
        ExpectFound(boxes, neighbours, {x, y, x + next(30 * mm), y + next(30 * mm)});
    }
    // Touching a board's edge or corner only.
    ExpectFound(boxes, neighbours, {20 * mm, 15 * mm, 22 * mm, 17 * mm});
    ExpectFound(boxes, neighbours, {600 * mm, 250 * mm, 700 * mm, 260 * mm});
    // Around every board at once.
    ExpectFound(boxes, neighbours, {-mm, -mm, 700 * mm, 400 * mm});
    EXPECT_EQ(neighbours.Near({-mm, -mm, 700 * mm, 400 * mm}).size(), boxes.size());
    // A place inside the grid of small boards looks at few of them.
    EXPECT_LT(neighbours.Near({44 * mm, 34 * mm, 45 * mm, 35 * mm}).size(), 20u);
}

TEST(BoardNeighbours, FindsNothingWhereNoBoardIs) {
    const std::vector<Box> none;
    EXPECT_TRUE(BoardNeighbours(none, 10 * mm).Near({0, 0, mm, mm}).empty());
    const std::vector<Box> one{{0, 0, 10 * mm, 10 * mm}};
    const BoardNeighbours neighbours(one, 10 * mm);
    EXPECT_TRUE(neighbours.Near({11 * mm, 0, 12 * mm, mm}).empty());
    EXPECT_TRUE(neighbours.Near({0, -3 * mm, mm, -mm}).empty());
    EXPECT_TRUE(neighbours.Near(Box{}).empty());
    EXPECT_EQ(neighbours.Near({10 * mm, 10 * mm, 11 * mm, 11 * mm}), std::vector<std::size_t>{0});
}

TEST(BoardNeighbours, BoardsFarApartKeepTheGridSmall) {
    // Two tiny boards a kilometre apart: the cells grow instead of filling memory; both found.
    const std::vector<Box> boxes{{0, 0, mm, mm},
                                 {1'000'000 * mm, 1'000'000 * mm, 1'000'001 * mm, 1'000'001 * mm}};
    const BoardNeighbours neighbours(boxes, 0);
    ExpectFound(boxes, neighbours, {0, 0, mm / 2, mm / 2});
    ExpectFound(boxes, neighbours,
                {1'000'000 * mm, 1'000'000 * mm, 1'000'000 * mm, 1'000'000 * mm});
    // Still an index: the far board is not among those near the first.
    EXPECT_EQ(neighbours.Near({2 * mm, 2 * mm, 3 * mm, 3 * mm}), std::vector<std::size_t>{0});
}

}  // namespace
}  // namespace zb::detail
