#include "drawing/BoardDrawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "drawing/DrawWalk.h"
#include "drawing/Footprints.h"
#include "format/BoardLines.h"
#include "format/LineKinds.h"

namespace zb {

namespace {

// A quarter arc about a corner of its ends' box stays within that box: the corners bound it.
void IncludeContour(Box& box, const Contour& contour) {
    for (const Vertex& v : contour.Vertices)
        box.Include(v.At);
}

void IncludeAround(Box& box, Point at, Length half) {
    box.Include(Point{at.X - half, at.Y - half});
    box.Include(Point{at.X + half, at.Y + half});
}

// The rectangle from (x0, y0) to (x1, y1) in a frame turned counter-clockwise by `degrees`
// about `at`, rounded outwards.
void IncludeTurnedBox(Box& box, Point at, double degrees, double x0, double y0, double x1,
                      double y1) {
    const double radians = degrees * std::numbers::pi / 180;
    double c = std::cos(radians);
    double s = std::sin(radians);
    // Quarter turns exact, so that a turned copy's bounds are the turned bounds to the unit.
    if (std::fmod(degrees, 90) == 0) {
        c = std::round(c);
        s = std::round(s);
    }
    double low[2] = {HUGE_VAL, HUGE_VAL};
    double high[2] = {-HUGE_VAL, -HUGE_VAL};
    for (const double x : {x0, x1})
        for (const double y : {y0, y1}) {
            const double turned[2] = {x * c - y * s, x * s + y * c};
            for (int k = 0; k < 2; ++k) {
                low[k] = std::min(low[k], turned[k]);
                high[k] = std::max(high[k], turned[k]);
            }
        }
    box.Include(
        Point{at.X + std::llround(std::floor(low[0])), at.Y + std::llround(std::floor(low[1]))});
    box.Include(
        Point{at.X + std::llround(std::ceil(high[0])), at.Y + std::llround(std::ceil(high[1]))});
}

Box BoundsOf(const BoardDrawing& drawing) {
    Box box;
    for (const Contour& outline : drawing.Outlines)
        IncludeContour(box, outline);
    for (const DrawnArea& area : drawing.Areas)
        IncludeContour(box, area.Ring);
    for (const DrawnStroke& stroke : drawing.Strokes) {
        IncludeAround(box, stroke.From, (stroke.Width + 1) / 2);
        IncludeAround(box, stroke.To, (stroke.Width + 1) / 2);
    }
    for (const DrawnPad& pad : drawing.Pads) {
        // A pad's lengths may leave its own place outside them (a negative back); the place is
        // where the pad is drawn from, so it is always within.
        box.Include(pad.At);
        const double half = static_cast<double>(pad.Width) / 2;
        if (pad.Shape == PadShape::Round)
            IncludeAround(box, pad.At, (pad.Width + 1) / 2);
        else
            IncludeTurnedBox(box, pad.At, pad.Angle, -static_cast<double>(pad.Back), -half,
                             static_cast<double>(pad.Front), half);
    }
    for (const DrawnHole& hole : drawing.Holes)
        IncludeAround(box, hole.At, (hole.Diameter + 1) / 2);
    for (const DrawnText& text : drawing.Texts) {
        const double length =
            static_cast<double>(text.Text.size()) * TextAdvance * static_cast<double>(text.Height);
        IncludeTurnedBox(box, text.At, text.Angle, text.Mirrored ? -length : 0, 0,
                         text.Mirrored ? 0 : length, static_cast<double>(text.Height));
    }
    return box;
}

// The board outlines as the combine reads them. Its reading wants the board's header and the
// cut-outs' header after it; where the latter is missing, one is added after the last line, and
// without a board there is no outline to read.
template <typename LineAt>
std::vector<Contour> Outlines(std::size_t count, const LineAt& lineAt, bool contourNumbers) {
    const std::string_view start = HeaderOf(SectionKind::Board);
    const std::string_view end = HeaderOf(SectionKind::Cutouts);
    std::size_t board = 1;
    while (board < count && !lineAt(board).starts_with(start))
        ++board;
    if (board >= count)
        return {};
    bool ended = false;
    for (std::size_t i = board + 1; i < count && !ended; ++i)
        ended = lineAt(i).starts_with(end);
    const auto closedAt = [&](std::size_t i) { return i < count ? lineAt(i) : end; };
    return BoardContours(ended ? count : count + 1, closedAt, contourNumbers);
}

}  // namespace

BoardDrawing DrawBoard(std::size_t count,
                       const std::function<std::string_view(std::size_t)>& lineAt, bool newer) {
    BoardDrawing drawing;
    drawing::DrawWalk walk(drawing, newer);
    for (std::size_t i = 0; i < count; ++i)
        walk.Line(lineAt(i));
    walk.Finish();
    // Corners number contours from an older version on than the newer layer numbering.
    drawing.Outlines = Outlines(count, lineAt, walk.ContourNumbers().value_or(newer));
    drawing.Bounds = BoundsOf(drawing);
    return drawing;
}

std::shared_ptr<const BoardDrawing> DrawShared(
    std::size_t count, const std::function<std::string_view(std::size_t)>& lineAt, bool newer) {
    return std::make_shared<const BoardDrawing>(DrawBoard(count, lineAt, newer));
}

}  // namespace zb
