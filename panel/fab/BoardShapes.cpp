/*
 * Gives each board a shape number, counting from zero in the order each distinct shape first
 * appears. Two boards get the same number only when their box sizes and every ring's corners,
 * measured from the box's lower left, match exactly and in the same order.
 */
#include "panel/fab/BoardShapes.h"

#include <map>
#include <utility>

namespace zb::detail {

std::vector<std::size_t> ShapeNumbers(const std::vector<TabBoard>& boards) {
    std::map<std::vector<Length>, std::size_t> known;
    std::vector<std::size_t> numbers;
    numbers.reserve(boards.size());
    for (const TabBoard& board : boards) {
        // The box's size, then each ring's corners from the box's lower left corner.
        const Box& b = board.Bounds;
        std::vector<Length> shape{b.Width(), b.Height()};
        for (const Ring& ring : board.Rings) {
            shape.push_back(static_cast<Length>(ring.size()));
            for (const Point& p : ring) {
                shape.push_back(p.X - b.MinX);
                shape.push_back(p.Y - b.MinY);
            }
        }
        // known.size() is read before the insertion, so a new shape gets the count of shapes seen
        // so far. A repeated key leaves the map unchanged and returns the number it got first.
        numbers.push_back(known.emplace(std::move(shape), known.size()).first->second);
    }
    return numbers;
}

}  // namespace zb::detail
