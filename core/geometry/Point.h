#pragma once

#include "geometry/Length.h"

namespace zb {

struct Point {
    Length X = 0;
    Length Y = 0;

    friend bool operator==(const Point&, const Point&) = default;
    friend Point operator+(const Point& a, const Point& b) { return {a.X + b.X, a.Y + b.Y}; }
    friend Point operator-(const Point& a, const Point& b) { return {a.X - b.X, a.Y - b.Y}; }
};

// A width and a height, none negative.
struct Size {
    Length Width = 0;
    Length Height = 0;

    // Turned a quarter turn: the sides swap.
    Size Turned() const { return {Height, Width}; }
    friend bool operator==(const Size&, const Size&) = default;
};

// Quarter turns about the origin, as the layout program turns a project: (x, y) becomes (y, -x).
constexpr Point Turned(Point p, long long turns) {
    for (long long turn = 0; turn < (turns % 4 + 4) % 4; ++turn)
        p = {p.Y, -p.X};
    return p;
}

}  // namespace zb
