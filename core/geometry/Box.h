/*
 * An upright box in layout units that starts empty and grows by the points and boxes it takes in.
 */
#pragma once

#include <algorithm>
#include <limits>

#include "geometry/Point.h"

namespace zb {

// An upright box; empty while MinX > MaxX, as it starts.
struct Box {
    // These start values make Include of any first point give a box of just that point.
    Length MinX = std::numeric_limits<Length>::max();
    Length MinY = std::numeric_limits<Length>::max();
    Length MaxX = std::numeric_limits<Length>::min();
    Length MaxY = std::numeric_limits<Length>::min();

    static Box Of(Point at, Size size) {
        return {at.X, at.Y, at.X + size.Width, at.Y + size.Height};
    }

    bool Empty() const { return MinX > MaxX; }
    // An empty box has width and height 0, not the negative span of its start values.
    Length Width() const { return Empty() ? 0 : MaxX - MinX; }
    Length Height() const { return Empty() ? 0 : MaxY - MinY; }
    Size Sides() const { return {Width(), Height()}; }
    Point LowerLeft() const { return {MinX, MinY}; }
    Box Moved(Point offset) const {
        // An empty box stays as it is, so its extreme values are never offset into overflow.
        return Empty() ? *this
                       : Box{MinX + offset.X, MinY + offset.Y, MaxX + offset.X, MaxY + offset.Y};
    }
    bool Contains(Point p) const {
        // No point lies in an empty box, since MinX > MaxX.
        return p.X >= MinX && p.X <= MaxX && p.Y >= MinY && p.Y <= MaxY;
    }

    void Include(Point p) {
        MinX = std::min(MinX, p.X);
        MinY = std::min(MinY, p.Y);
        MaxX = std::max(MaxX, p.X);
        MaxY = std::max(MaxY, p.Y);
    }
    void Include(const Box& other) {
        // Taking in an empty box's extreme corners would stretch this box over all lengths, so it
        // is skipped.
        if (other.Empty())
            return;
        Include(other.LowerLeft());
        Include(Point{other.MaxX, other.MaxY});
    }
    friend bool operator==(const Box&, const Box&) = default;
};

}  // namespace zb
