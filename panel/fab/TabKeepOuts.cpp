/*
 * Turns a board drawing's copper, holes and part bodies into keep-outs: closed rings, each with
 * its bounding box. Only those that reach within a given distance of the board's edge are kept.
 * Pads become squares or rotated rectangles, strokes become rectangles with half their width added
 * at each end, and copper areas are flattened at the measured arc tolerance. Touches then tests
 * one keep-out against a box, trying cheap tests before costly ones.
 */
#include "panel/fab/TabKeepOuts.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zb {

namespace {

constexpr Length ArcTolerance = MeasuredArcTolerance;

bool IsCopper(DrawLayer layer) {
    return layer == DrawLayer::TopCopper || layer == DrawLayer::InnerCopper ||
           layer == DrawLayer::BottomCopper;
}

Box BoundsOf(const Ring& ring) {
    Box box;
    for (const Point p : ring)
        box.Include(p);
    return box;
}

KeepOut Made(KeepOutKind kind, Ring ring) {
    const Box bounds = BoundsOf(ring);
    return {kind, std::move(ring), bounds};
}

// The rectangle from `back` behind `at` to `front` ahead of it along `degrees`
// (counter-clockwise), `half` to each side.
Ring Rectangle(Point at, double degrees, double back, double front, double half) {
    const double a = degrees * std::numbers::pi / 180;
    const double ux = std::cos(a), uy = std::sin(a);
    // Each corner lies `along` the direction and `across` to its left, rounded to whole units. For
    // example, at (0,0) at 90 degrees, (along -1, across -2) gives (2,-1).
    const auto corner = [&](double along, double across) {
        return Point{at.X + std::llround(along * ux - across * uy),
                     at.Y + std::llround(along * uy + across * ux)};
    };
    return {corner(-back, -half), corner(front, -half), corner(front, half), corner(-back, half)};
}

Ring Square(Point at, Length half) {
    return {{at.X - half, at.Y - half},
            {at.X + half, at.Y - half},
            {at.X + half, at.Y + half},
            {at.X - half, at.Y + half}};
}

KeepOut PadKeepOut(const DrawnPad& pad) {
    // A round pad is held by the square whose side is its width.
    if (pad.Shape == PadShape::Round)
        return Made(KeepOutKind::Pad, Square(pad.At, pad.Width / 2));
    return Made(KeepOutKind::Pad, Rectangle(pad.At, pad.Angle, double(pad.Back), double(pad.Front),
                                            double(pad.Width) / 2));
}

KeepOut StrokeKeepOut(const DrawnStroke& stroke) {
    const double dx = double(stroke.To.X - stroke.From.X);
    const double dy = double(stroke.To.Y - stroke.From.Y);
    const double length = std::hypot(dx, dy);
    const double half = double(stroke.Width) / 2;
    // A zero-length stroke gets angle 0, so it still becomes a square one width across.
    const double degrees = length > 0 ? std::atan2(dy, dx) * 180 / std::numbers::pi : 0;
    // Going back half the width and forward length plus half covers the round ends of the stroke.
    return Made(KeepOutKind::Trace, Rectangle(stroke.From, degrees, half, length + half, half));
}

// Whether the segment meets the box: the segment clipped to each slab in turn.
bool SegmentMeets(Point a, Point b, const Box& box) {
    // `from` and `to` bound the part of the segment, as a fraction of a to b, that is still inside
    // every slab checked so far.
    double from = 0, to = 1;
    const auto slab = [&](double start, double delta, double lo, double hi) {
        // A segment parallel to the slab is in it wholly or not at all.
        if (delta == 0)
            return start >= lo && start <= hi;
        // These are the fractions where the segment enters and leaves the slab. For a=(0,0),
        // b=(10,0) and x from 4 to 6, they are 0.4 and 0.6.
        double t0 = (lo - start) / delta, t1 = (hi - start) / delta;
        if (t0 > t1)
            std::swap(t0, t1);
        from = std::max(from, t0);
        to = std::min(to, t1);
        return from <= to;
    };
    return slab(double(a.X), double(b.X - a.X), double(box.MinX), double(box.MaxX)) &&
           slab(double(a.Y), double(b.Y - a.Y), double(box.MinY), double(box.MaxY));
}

bool InsideRing(Point p, const Ring& ring) {
    bool inside = false;
    // `j` trails `i`, so the first pass pairs the last point with the first and closes the ring.
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const Point a = ring[i], b = ring[j];
        // This is an even-odd crossing count on a ray to the right. The half-open test on Y counts
        // a ray through a shared vertex once.
        if ((a.Y > p.Y) != (b.Y > p.Y)) {
            const double x =
                double(a.X) + double(p.Y - a.Y) * double(b.X - a.X) / double(b.Y - a.Y);
            if (double(p.X) < x)
                inside = !inside;
        }
    }
    return inside;
}

bool Overlaps(const Box& a, const Box& b) {
    return a.MinX <= b.MaxX && b.MinX <= a.MaxX && a.MinY <= b.MaxY && b.MinY <= a.MaxY;
}

}  // namespace

std::string KeepOutName(KeepOutKind kind) {
    switch (kind) {
        case KeepOutKind::Pad:
            return "a pad";
        case KeepOutKind::Trace:
            return "a trace";
        case KeepOutKind::Area:
            return "a copper area";
        case KeepOutKind::Hole:
            return "a hole";
        case KeepOutKind::Part:
            // Part, and any value outside the cases, falls through to the body text.
            break;
    }
    return "the body of a part";
}

std::vector<KeepOut> KeepOutsNearEdge(const BoardDrawing& drawing, const Box& board, Length near) {
    // Whatever lies deeper inside than `near` from every side cannot meet a tab.
    const Box inner{board.MinX + near, board.MinY + near, board.MaxX - near, board.MaxY - near};
    const auto keep = [&](const KeepOut& k) {
        // If `near` reaches past the middle of the board, `inner` is empty and every keep-out is
        // kept. Otherwise a keep-out is kept when its box pokes outside `inner`.
        return inner.MinX >= inner.MaxX || inner.MinY >= inner.MaxY || k.Bounds.MinX < inner.MinX ||
               k.Bounds.MinY < inner.MinY || k.Bounds.MaxX > inner.MaxX ||
               k.Bounds.MaxY > inner.MaxY;
    };
    std::vector<KeepOut> out;
    const auto add = [&](KeepOut k) {
        // A shape of fewer than three points encloses nothing.
        if (k.Shape.size() >= 3 && keep(k))
            out.push_back(std::move(k));
    };
    for (const DrawnPad& pad : drawing.Pads)
        if (IsCopper(pad.Layer))
            add(PadKeepOut(pad));
    for (const DrawnStroke& stroke : drawing.Strokes)
        if (IsCopper(stroke.Layer))
            add(StrokeKeepOut(stroke));
    for (const DrawnArea& area : drawing.Areas)
        if (IsCopper(area.Layer))
            add(Made(KeepOutKind::Area, Flattened(area.Ring, ArcTolerance)));
    // Holes are taken on any layer, as a square of their diameter.
    for (const DrawnHole& hole : drawing.Holes)
        add(Made(KeepOutKind::Hole, Square(hole.At, hole.Diameter / 2)));
    for (const Box& body : drawing.Bodies)
        add(Made(KeepOutKind::Part, {{body.MinX, body.MinY},
                                     {body.MaxX, body.MinY},
                                     {body.MaxX, body.MaxY},
                                     {body.MinX, body.MaxY}}));
    return out;
}

bool Touches(const KeepOut& keepOut, const Box& box) {
    if (!Overlaps(keepOut.Bounds, box))
        return false;
    const Ring& ring = keepOut.Shape;
    // A corner of the keep-out inside the box decides at once.
    if (std::any_of(ring.begin(), ring.end(), [&](Point p) { return box.Contains(p); }))
        return true;
    // The box may lie wholly inside the keep-out with none of its corners in the box, so the box's
    // centre is tested.
    if (InsideRing({(box.MinX + box.MaxX) / 2, (box.MinY + box.MaxY) / 2}, ring))
        return true;
    // Otherwise, only an edge that crosses the box with both ends outside it is left to find.
    for (std::size_t i = 0; i < ring.size(); ++i)
        if (SegmentMeets(ring[i], ring[(i + 1) % ring.size()], box))
            return true;
    return false;
}

}  // namespace zb
