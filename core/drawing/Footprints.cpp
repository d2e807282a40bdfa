/*
 * Reads a project's footprint lines into each footprint's pins, pads and outline points, then
 * draws a footprint as a part's pads, holes, silkscreen strokes and body box.
 * FootprintLibrary::Read takes the lines in file order. A name line opens a footprint; later unit,
 * polygon, corner, pin and pad lines land in the newest one, and units set the scale of that
 * footprint's numbers. Pads attach to the pin read just before them, so each pin's pads form one
 * run of Pads. Polygon corners gather in corners_ until another line ends the polygon and writes
 * them into Points. PartPlacement maps footprint coordinates onto the board, and DrawPart and
 * AddStrokes append the results to a BoardDrawing.
 */
#include "drawing/Footprints.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "format/Keywords.h"
#include "format/PartLines.h"

namespace zb::drawing {

bool FootprintLibrary::Read(std::string_view line, const Keyword& keyword) {
    const std::string_view k = keyword.Text;
    if (k == keywords::FootprintName)
        return Name(line, keyword);
    // Drawn kinds with no footprint to hold them are refused, so they count as unreadable; every
    // other kind, units included, is accepted and dropped.
    if (footprints_.empty())  // a pin or an outline before any name belongs to nothing
        return k != keywords::OutlinePolygon && k != keywords::NextCorner &&
               k != keywords::ClosePolygon && k != keywords::Pin && k != keywords::TopPad &&
               k != keywords::InnerPad && k != keywords::BottomPad;
    if (k == keywords::Units)
        return Units(line, keyword);
    if (k == keywords::OutlinePolygon)
        return Polygon(line, keyword);
    if (k == keywords::NextCorner)
        return Corner(line, keyword);
    if (k == keywords::ClosePolygon) {
        // A close with no open polygon, such as a second close line, is refused.
        if (!polygonOpen_)
            return false;
        EndPolygon(true);
        return true;
    }
    // Any line other than a corner or a close ends an open polygon unclosed. This holds for lines
    // of kinds that are not drawn as well as for pins and pads.
    EndPolygon(false);
    if (k == keywords::Pin)
        return Pin(line, keyword);
    if (k == keywords::TopPad)
        return Pad(line, keyword, PadSide::Top);
    if (k == keywords::InnerPad)
        return Pad(line, keyword, PadSide::Inner);
    if (k == keywords::BottomPad)
        return Pad(line, keyword, PadSide::Bottom);
    return true;  // the selection box, the pin count, mask and paste pads: not drawn
}

const Footprint* FootprintLibrary::Find(std::string_view name) const {
    const auto found = byName_.find(name);
    return found == byName_.end() ? nullptr : &footprints_[found->second];
}

bool FootprintLibrary::Name(std::string_view line, const Keyword& keyword) {
    std::string_view name;
    const std::size_t at = static_cast<std::size_t>(keyword.Token) + keyword.Text.size() + 1;
    // NameAt gives a negative result when no name can be read after the keyword.
    const bool read = NameAt(line, at, name) >= 0;
    // A second footprint of a name, or one whose name cannot be read, still owns its lines.
    EndPolygon(false);
    pinRead_ = false;
    // The footprint is added even without a readable name, so its pins and pads do not fall into
    // the previous footprint. pinRead_ and unit_ are reset so that nothing carries over from that
    // footprint.
    footprints_.emplace_back();
    // try_emplace keeps the first index given for a name, so a later footprint of the same name is
    // never found.
    if (read)
        byName_.try_emplace(std::string(name), footprints_.size() - 1);
    unit_ = 1;
    return read;
}

bool FootprintLibrary::Units(std::string_view line, const Keyword& keyword) {
    const std::string_view rest = line.substr(
        std::min(line.size(), static_cast<std::size_t>(keyword.Token) + keyword.Text.size() + 1));
    const std::int64_t unit = NanometresPerUnit(TrimmedEnd(rest));
    // An unknown unit (0) keeps the scale at 1 nanometre per unit, and the line counts as
    // unreadable.
    unit_ = unit != 0 ? unit : 1;
    return unit != 0;
}

bool FootprintLibrary::Polygon(std::string_view line, const Keyword& keyword) {
    EndPolygon(false);
    Length fields[3];
    std::int32_t arc[1];
    // The fields after the keyword are the width, the first corner's x and y, all scaled by unit_,
    // and then the arc of that corner's side.
    if (!ReadLengths(line, keyword.Token + 1, 3, 3, unit_, fields) ||
        !ReadInts(line, keyword.Token + 4, 1, 0, arc))
        return false;
    Footprint& footprint = footprints_.back();
    // First marks where this outline's points will start; Count stays 0 until EndPolygon sets it.
    footprint.Outlines.push_back({fields[0], false, footprint.Points.size(), 0});
    corners_.clear();
    corners_.push_back({{fields[1], fields[2]}, ArcOf(arc[0])});
    polygonOpen_ = true;
    return true;
}

void FootprintLibrary::EndPolygon(bool closed) {
    if (!polygonOpen_)
        return;
    polygonOpen_ = false;
    FootprintOutline& outline = footprints_.back().Outlines.back();
    std::vector<Point>& points = footprints_.back().Points;
    outline.Closed = closed;
    bool arcs = false;
    // Only arcs that are drawn count. An open outline's last corner has no side after it, so its
    // arc alone does not bring in flattening.
    for (std::size_t k = 0; k < corners_.size(); ++k)
        arcs = arcs || (corners_[k].Arc != 0 && (closed || k + 1 < corners_.size()));
    if (!arcs) {
        for (const Vertex& corner : corners_)
            points.push_back(corner.At);
    } else {
        if (!closed)
            corners_.back().Arc = 0;  // an open outline has no side back to its start
        // Flattened replaces each arc side by points that stay within ArcTolerance of the arc.
        const std::vector<Point> flat = Flattened(Contour{corners_}, ArcTolerance);
        points.insert(points.end(), flat.begin(), flat.end());
    }
    // Count is everything appended since First; for example, three straight corners give 3.
    outline.Count = points.size() - outline.First;
}

bool FootprintLibrary::Corner(std::string_view line, const Keyword& keyword) {
    Length at[2];
    std::int32_t arc[1];
    // A corner outside an open polygon is refused.
    if (!polygonOpen_ || !ReadLengths(line, keyword.Token + 1, 2, 2, unit_, at) ||
        !ReadInts(line, keyword.Token + 3, 1, 0, arc))
        return false;
    corners_.push_back({{at[0], at[1]}, ArcOf(arc[0])});
    return true;
}

bool FootprintLibrary::Pin(std::string_view line, const Keyword& keyword) {
    std::string_view name;
    const std::size_t at = static_cast<std::size_t>(keyword.Token) + keyword.Text.size() + 1;
    const long long last = NameAt(line, at, name);
    Length fields[3];  // hole, x, y
    std::int32_t angle[1];
    // The hole, x and y follow the name's last token, then the angle. A failed pin leaves pinRead_
    // false, so its pads are refused rather than added to the pin before it.
    pinRead_ = last >= 0 && ReadLengths(line, last + 1, 3, 3, unit_, fields) &&
               ReadInts(line, last + 4, 1, 1, angle);
    if (!pinRead_)
        return false;
    Footprint& footprint = footprints_.back();
    // FirstPad is where this pin's pads will start in Pads. Pad only ever appends to the last pin,
    // which keeps each pin's pads in one run.
    footprint.Pins.push_back(
        {{fields[1], fields[2]}, fields[0], angle[0], footprint.Pads.size(), 0});
    return true;
}

bool FootprintLibrary::Pad(std::string_view line, const Keyword& keyword, PadSide side) {
    Footprint& footprint = footprints_.back();
    std::int32_t shape[1];
    Length sizes[4];  // width, front, back, radius
    // Shapes outside 0 to MostPadShape are refused. Shape 0 (None) is accepted but stored nowhere,
    // so it draws nothing.
    if (!pinRead_ || !ReadInts(line, keyword.Token + 1, 1, 1, shape) ||
        !ReadLengths(line, keyword.Token + 2, 4, 4, unit_, sizes) || shape[0] < 0 ||
        shape[0] > MostPadShape)
        return false;
    if (shape[0] == 0)
        return true;
    footprint.Pads.push_back(
        {side, static_cast<PadShape>(shape[0]), sizes[0], sizes[1], sizes[2], sizes[3]});
    ++footprint.Pins.back().PadCount;
    return true;
}

PartPlacement::PartPlacement(Point at, bool bottom, std::int32_t angle)
    : at_(at), bottom_(bottom), angle_(angle) {
    // The angle is brought into 0 to 359 whatever its sign: -90 gives (-90 + 360) % 360 = 270,
    // which is three quarter turns. An angle of 45 gives -1, and Place then uses cos_ and sin_.
    const std::int32_t degrees = (angle % 360 + 360) % 360;
    quarterTurns_ = degrees % 90 == 0 ? degrees / 90 : -1;
    const double radians = degrees * std::numbers::pi / 180;
    cos_ = std::cos(radians);
    sin_ = std::sin(radians);
}

Point PartPlacement::Place(Point local) const {
    // Mirroring comes before turning, in the footprint's own frame.
    if (bottom_)
        local.X = -local.X;
    // Quarter turns exactly, as the combine turns a copy; (x, y) to (y, -x) is one of them.
    if (quarterTurns_ >= 0)
        return Turned(local, quarterTurns_) + at_;
    const double x = static_cast<double>(local.X);
    const double y = static_cast<double>(local.Y);
    // This is a clockwise turn with y up: at 30 degrees, (1000, 0) goes to (866, -500), each
    // rounded to the nearest unit.
    return Point{std::llround(x * cos_ + y * sin_), std::llround(y * cos_ - x * sin_)} + at_;
}

double PartPlacement::PadAngle(std::int32_t pinAngle) const {
    // Mirrored in x, a direction a becomes 180 - a.
    const std::int64_t own = bottom_ ? 180 - std::int64_t{pinAngle} : pinAngle;
    // The clockwise sum is handed to CounterClockwise for DrawnPad's counter-clockwise Angle; 64
    // bits keep it from overflowing.
    return CounterClockwise(own + angle_);
}

void DrawPart(const Footprint& footprint, const PartPlacement& placement, BoardDrawing& out) {
    const bool bottom = placement.Bottom();
    Box body;
    for (const FootprintPin& pin : footprint.Pins) {
        const Point at = placement.Place(pin.At);
        // The hole is placed at the pin whether or not the pin has pads; a hole of 0 or less is
        // left out.
        if (pin.Hole > 0)
            out.Holes.push_back({at, pin.Hole});
        const double angle = placement.PadAngle(pin.Angle);
        for (std::size_t k = 0; k < pin.PadCount; ++k) {
            const FootprintPad& pad = footprint.Pads[pin.FirstPad + k];
            // A part on the bottom puts its top pads on the bottom copper and the other way
            // round.
            DrawLayer layer = DrawLayer::InnerCopper;
            // Inner pads stay on InnerCopper on either side of the board.
            if (pad.Side != PadSide::Inner)
                layer = (pad.Side == PadSide::Top) != bottom ? DrawLayer::TopCopper
                                                             : DrawLayer::BottomCopper;
            out.Pads.push_back(
                {layer, pad.Shape, at, angle, pad.Width, pad.Front, pad.Back, pad.Radius});
            // Whatever the pad's angle, it stays within its longest reach of the pin.
            const Length reach = std::max({pad.Width / 2, pad.Front, pad.Back});
            // For example, width 1000, front 1500 and back 500 give a reach of 1500, a square 3000
            // across about the pin.
            body.Include(Box{at.X - reach, at.Y - reach, at.X + reach, at.Y + reach});
        }
    }
    const DrawLayer silk = bottom ? DrawLayer::BottomSilk : DrawLayer::TopSilk;
    for (const FootprintOutline& outline : footprint.Outlines) {
        // A single point draws no stroke and is left out of the body as well.
        if (outline.Count < 2)
            continue;
        const Point* points = footprint.Points.data() + outline.First;
        const Point first = placement.Place(points[0]);
        for (std::size_t k = 0; k < outline.Count; ++k)
            body.Include(placement.Place(points[k]));
        Point from = first;
        for (std::size_t k = 1; k < outline.Count; ++k) {
            const Point to = placement.Place(points[k]);
            out.Strokes.push_back({silk, from, to, outline.Width});
            from = to;
        }
        // A closing side needs a third point; with only two it would retrace the one side.
        if (outline.Closed && outline.Count > 2)
            out.Strokes.push_back({silk, from, first, outline.Width});
    }
    // A footprint with no pads and no drawn outline adds no body.
    if (!body.Empty())
        out.Bodies.push_back(body);
}

void AddStrokes(std::span<const Vertex> corners, bool closed, DrawLayer layer, Length width,
                std::vector<DrawnStroke>& out) {
    if (corners.size() < 2)
        return;
    bool arcs = false;
    // As in EndPolygon, an open line's last arc is not counted.
    for (std::size_t k = 0; k + (closed ? 0 : 1) < corners.size(); ++k)
        arcs = arcs || corners[k].Arc != 0;
    if (!arcs) {
        for (std::size_t k = 0; k + 1 < corners.size(); ++k)
            out.push_back({layer, corners[k].At, corners[k + 1].At, width});
        if (closed && corners.size() > 2)
            out.push_back({layer, corners.back().At, corners.front().At, width});
        return;
    }
    Contour contour{{corners.begin(), corners.end()}};
    if (!closed)
        contour.Vertices.back().Arc = 0;  // an open line has no side back to its start
    const std::vector<Point> points = Flattened(contour, ArcTolerance);
    for (std::size_t k = 0; k + 1 < points.size(); ++k)
        out.push_back({layer, points[k], points[k + 1], width});
    // With arcs, the flattened points close without the three-point check.
    if (closed)
        out.push_back({layer, points.back(), points.front(), width});
}

}  // namespace zb::drawing
