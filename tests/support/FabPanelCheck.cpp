/*
 * Checks a panel project against the fabrication rules in a FabExpect and appends each finding to
 * a shared list of ReadFault. The Checker turns the edge rings into clipper paths and each
 * expected board into a positive path when it is built, and its passes then share state: Rings
 * fills depth_ and outer_, Boards uses them to mark cutout_ and to collect each board's tabs_, and
 * Holes, Bites, FrameHolds, Scores, Clearances and TabFaces read what those two leave. FrameItems
 * fills marks_, which ScoreLine reads, so it must run before Scores. CheckFabPanel runs the read
 * check first, then the Checker, and stably sorts every fault by line.
 */
#include "FabPanelCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <set>
#include <utility>

namespace zb::test {
namespace {

using namespace fab_check;

// A ring's box: its least and greatest x, then y.
struct RingBounds {
    // The fields are least x, greatest x, least y, greatest y, in that order, so a structured
    // binding unpacks them as x0, x1, y0, y1.
    cl::cInt X0, X1, Y0, Y1;
};
// Needs a ring with at least one corner: the box starts at ring[0], so no sentinel extremes are
// needed.
RingBounds RingBox(const cl::Path& ring) {
    RingBounds b{ring[0].X, ring[0].X, ring[0].Y, ring[0].Y};
    for (const cl::IntPoint& c : ring) {
        b.X0 = std::min(b.X0, c.X), b.X1 = std::max(b.X1, c.X);
        b.Y0 = std::min(b.Y0, c.Y), b.Y1 = std::max(b.Y1, c.Y);
    }
    return b;
}

// Plane geometry: rings as clipper paths, regions as sets of them.
cl::Paths Clip(cl::ClipType op, const cl::Paths& a, cl::PolyFillType fa, const cl::Paths& b,
               cl::PolyFillType fb) {
    cl::Clipper clipper;
    // `a` is the subject and `b` the clip, both as closed paths; `fa` and `fb` are their fill
    // rules in that order.
    clipper.AddPaths(a, cl::ptSubject, true);
    clipper.AddPaths(b, cl::ptClip, true);
    cl::Paths out;
    clipper.Execute(op, out, fa, fb);
    return out;
}
// Square corners stay square: a miter of a right angle is 1.41 times the offset.
cl::Paths Grow(const cl::Paths& paths, double by) {
    // A miter limit of 4 offsets is above the 1.41 of a right angle, so right-angled corners are
    // mitred, not squared off.
    cl::ClipperOffset offset(4.0);
    offset.AddPaths(paths, cl::jtMiter, cl::etClosedPolygon);
    cl::Paths out;
    offset.Execute(out, by);
    return out;
}
// Where a round router of twice `by` can stand: round about the corners that stand into the
// hole, as the router is, so that a neck exactly as wide as it stays open.
cl::Paths Eroded(const cl::Paths& paths, double by) {
    // Rounded joins with an arc tolerance of one Micron; the miter limit has no effect on round
    // joins, and the negative offset below shrinks the paths.
    cl::ClipperOffset offset(2.0, Micron);
    offset.AddPaths(paths, cl::jtRound, cl::etClosedPolygon);
    cl::Paths out;
    offset.Execute(out, -by);
    return out;
}
double AreaOf(const cl::Paths& paths) {
    // Clipper areas are signed by orientation, so holes, wound the other way, subtract and a
    // region with holes gives its net area.
    double area = 0;
    for (const cl::Path& path : paths)
        area += cl::Area(path);
    return area;
}
cl::Paths Pieces(const cl::Paths& paths) {
    cl::Paths pieces;
    // Only paths of area above Speck remain: slivers go, and so does any negatively wound path,
    // however large.
    std::copy_if(paths.begin(), paths.end(), std::back_inserter(pieces),
                 [](const cl::Path& path) { return cl::Area(path) > Speck; });
    return pieces;
}
int Inside(FabPoint p, const cl::Path& path) {
    // Clipper's result: 0 outside, 1 inside, -1 on a side.
    return cl::PointInPolygon(cl::IntPoint(p.X, p.Y), path);
}
// Projects p onto the segment and clamps the fraction to 0..1, so the distance is to the segment,
// not its line. Example: a (0,0), b (10,0), p (15,3): the fraction 1.5 is clamped to 1 and the
// distance is hypot(5,3). A zero-length side gives the distance to a.
double ToSegment(FabPoint p, cl::IntPoint a, cl::IntPoint b) {
    const double dx = double(b.X - a.X), dy = double(b.Y - a.Y), length = dx * dx + dy * dy;
    const double along =
        length == 0
            ? 0
            : std::clamp(((double(p.X - a.X)) * dx + double(p.Y - a.Y) * dy) / length, 0.0, 1.0);
    return std::hypot(double(p.X) - (double(a.X) + along * dx),
                      double(p.Y) - (double(a.Y) + along * dy));
}
template <typename Each>
void EachSide(const cl::Path& path, Each each) {
    // Includes the closing side from the last corner back to the first; an empty path calls `each`
    // never.
    for (std::size_t k = 0; k < path.size(); ++k)
        each(path[k], path[(k + 1) % path.size()]);
}
// A side of a ring nearest to a point, and the point just outside it, halfway through the band.
struct Nearest {
    // Far enough that the first side measured always replaces it.
    double Distance = 1e300;
    FabPoint Out;
};
// Keeps the side of least distance; on a tie the earlier side stays, and zero-length sides are
// skipped. Out is the foot of p on that side, moved (BandFrom + BandTo) / 2 along the right-hand
// normal (uy, -ux). Example: side (0,0) to (10,0) gives ux 1, uy 0, so Out lies below that side,
// outside a counter-clockwise ring, inside the band where Boards finds tabs.
Nearest NearestSide(FabPoint p, const cl::Path& ring) {
    Nearest nearest;
    EachSide(ring, [&](cl::IntPoint a, cl::IntPoint b) {
        const double d = ToSegment(p, a, b),
                     length = std::hypot(double(b.X - a.X), double(b.Y - a.Y));
        if (d >= nearest.Distance || length == 0)
            return;
        const double ux = double(b.X - a.X) / length, uy = double(b.Y - a.Y) / length;
        const double along =
            std::clamp(double(p.X - a.X) * ux + double(p.Y - a.Y) * uy, 0.0, length);
        const double out = (BandFrom + BandTo) / 2;  // to the right: outside a positive ring
        nearest = {d,
                   {std::llround(double(a.X) + along * ux + out * uy),
                    std::llround(double(a.Y) + along * uy - out * ux)}};
    });
    return nearest;
}

// Whether every corner of `ring` is inside `board` or on its sides.
bool Within(const cl::Path& ring, const cl::Path& board) {
    return std::all_of(ring.begin(), ring.end(),
                       [&](const cl::IntPoint& p) { return cl::PointInPolygon(p, board) != 0; });
}

// Whether `ring` lies inside `outer`: its first corner that is not on `outer`'s sides.
bool Holds(const cl::Path& outer, const cl::Path& ring) {
    for (const cl::IntPoint& p : ring)
        if (const int in = cl::PointInPolygon(p, outer); in >= 0)
            return in == 1;
    return false;
}

}  // namespace

namespace fab_check {

// region_ keeps the order of p_.Rings and boards_ the order of e_.Boards, so an index in either
// names the same ring or board in the panel and the expectation. A board without an outline is
// checked as its box.
Checker::Checker(Panel panel, const FabExpect& expect, std::vector<ReadFault>& faults)
    : p_(std::move(panel)), e_(expect), faults_(faults) {
    for (const Ring& ring : p_.Rings)
        region_.push_back(ToPath(ring.Corners));
    for (const FabBoard& b : e_.Boards)
        boards_.push_back(Positive(ToPath(b.Outline.empty() ? BoxRing(b) : b.Outline)));
}

// Even-odd over all rings: counting the rings that contain p, inside the outer ring and one hole
// gives 2, so 0, not material. A point on any ring's side gives -1 at once.
int Checker::InRegion(FabPoint p) const {
    int count = 0;
    for (const cl::Path& ring : region_) {
        const int in = Inside(p, ring);
        if (in < 0)
            return -1;
        count += in;
    }
    return count % 2;
}

double Checker::ToEdge(FabPoint p) const {
    // Stays 1e300 when there are no rings.
    double nearest = 1e300;
    for (const cl::Path& ring : region_)
        EachSide(ring, [&](cl::IntPoint a, cl::IntPoint b) {
            nearest = std::min(nearest, ToSegment(p, a, b));
        });
    return nearest;
}

// Clamps and fixtures hold the panel by its box's sides: the rails' outer edges.
double Checker::ToOuterEdge(FabPoint p) const {
    // Until Rings has set outer_ this gives 1e300, so no distance fault can be raised before it.
    // The value goes negative for a point outside the box.
    if (!outer_)
        return 1e300;
    const auto [x0, x1, y0, y1] = RingBox(region_[*outer_]);
    return double(std::min({p.X - x0, x1 - p.X, p.Y - y0, y1 - p.Y}));
}

// Along a rail, the larger of the two distances to the corner is the one along it.
double Checker::AlongFromCorner(FabPoint p) const {
    // Example: p 3 from the left side and 40 from the bottom gives dx 3 and dy 40, so 40, its
    // distance up the left rail from the lower corner.
    if (!outer_)
        return 1e300;
    const auto [x0, x1, y0, y1] = RingBox(region_[*outer_]);
    const double dx = double(std::min(p.X - x0, x1 - p.X));
    const double dy = double(std::min(p.Y - y0, y1 - p.Y));
    return std::max(dx, dy);
}

void Checker::MarkDistances(const Part& part, const Pin& pin, bool fiducial,
                            const std::string& item) {
    // A fiducial is measured from its copper, half its widest pad, to the box edge; a tooling hole
    // from its hole's rim, both to the edge and along the rail from the corner. Each allows Slack.
    const FabPoint p = Place(part, pin);
    if (fiducial) {
        const double copper = double(std::max(pin.Width("top_pad:"), pin.Width("bottom_pad:"))) / 2;
        if (const double edge = ToOuterEdge(p) - copper; edge < double(e_.FiducialFromEdge) - Slack)
            Fault(part.Line, Cat(item, ": its copper is ", Mm(edge),
                                 " mm from the panel's edge, under the clamps; ",
                                 Mm(double(e_.FiducialFromEdge)), " mm is due"));
        return;
    }
    const double r = double(pin.Hole) / 2;
    if (const double edge = ToOuterEdge(p) - r; edge < double(e_.ToolingFromEdge) - Slack)
        Fault(part.Line, Cat(item, ": its edge is ", Mm(edge), " mm from the panel's edge; ",
                             Mm(double(e_.ToolingFromEdge)), " mm is due"));
    if (const double along = AlongFromCorner(p) - r; along < double(e_.ToolingFromCorner) - Slack)
        Fault(part.Line,
              Cat(item, ": its edge is ", Mm(along), " mm along the rail from the panel's corner; ",
                  Mm(double(e_.ToolingFromCorner)), " mm is due"));
}

void Checker::Options() {
    for (const Option& o : p_.Options) {
        // Any cam_n_ key other than 1 or cam_space_ key other than 0 makes the export repeat the
        // panel; for a scored panel cam_layers must also carry ScribingCamBit.
        const bool count = o.Key.starts_with("cam_n_"), space = o.Key.starts_with("cam_space_");
        if ((count && o.Value != 1) || (space && o.Value != 0))
            Fault(o.Line, Cat(o.Key, " ", o.Value, " repeats the panel at export; ", count ? 1 : 0,
                              " is due"));
        if (e_.Scored && o.Key == "cam_layers:" && !(o.Value & ScribingCamBit))
            Fault(o.Line, Cat("cam_layers: ", o.Value,
                              " leaves the scribing layer out of the CAM files (bit 23)"));
    }
}

void Checker::Names() {
    if (!p_.Newer && p_.Parts.size() > OlderPartLimit)
        Fault(0, Cat("the file holds ", p_.Parts.size(), " parts; the older version reads ",
                     OlderPartLimit, " at most"));
    for (const Part& part : p_.Parts) {
        const Kind kind = KindOf(part.Name);
        const std::string name = Cat("part ", part.Name);
        if (kind == Kind::Unknown)
            Fault(part.Line, name + " is none of the panel's items (PNL-MB, PNL-TH, PNL-FID)");
        // Exactly one of the two sides holds: copies must not use a PNL- footprint and the panel's
        // own items must.
        if ((kind == Kind::Copy) == part.Shape.starts_with("PNL-"))
            Fault(part.Line, Cat(name,
                                 kind == Kind::Copy ? " of a copy has the panel's "
                                                    : " of the panel has a copy's ",
                                 "footprint \"", part.Shape, "\""));
        // The prefix rule is checked only when boards are expected.
        if (kind == Kind::Copy && !e_.Boards.empty() &&
            std::none_of(e_.Boards.begin(), e_.Boards.end(),
                         [&](const FabBoard& b) { return part.Name.starts_with(b.Prefix); }))
            Fault(part.Line, name + " carries no board's prefix");
        const std::vector<Pin>* pins = PinsOf(part);
        if (!pins)
            Fault(part.Line, Cat(name, ": shape \"", part.Shape, "\" is no footprint"));
        // With no pins the default iterator is never compared or dereferenced, as the test below
        // checks pins first.
        const auto wrong = pins ? std::find_if(pins->begin(), pins->end(),
                                               [&](const Pin& pin) { return !PinFits(kind, pin); })
                                : std::vector<Pin>::const_iterator();
        if (pins && wrong != pins->end())
            Fault(part.Line, Cat(name, ": pin ", wrong->Name, " of \"", part.Shape, "\" is no ",
                                 kind == Kind::Fiducial ? "fiducial (no hole, a copper dot in a "
                                                          "wider opening of the mask, no paste)"
                                                        : "hole without copper"));
    }
}

void Checker::Rings() {
    // depth_[i] counts the other rings that hold ring i: 0 is an outer outline, 1 a routed hole, 2
    // or more an island in a hole, which is faulted.
    depth_.assign(region_.size(), 0);
    double rings = 0;
    std::vector<std::size_t> outers;
    for (std::size_t i = 0; i < region_.size(); ++i) {
        cl::Paths simple;
        // For a simple ring the even-odd simplification keeps its area; a figure-eight loses or
        // changes area, so the two differ by more than Speck.
        cl::SimplifyPolygon(region_[i], simple, cl::pftEvenOdd);
        if (region_[i].size() < 3 ||
            std::abs(AreaOf(simple) - std::abs(cl::Area(region_[i]))) > Speck)
            Fault(LineOf(i), "the outline crosses itself or has fewer than 3 corners");
        for (std::size_t j = 0; j < region_.size(); ++j)
            depth_[i] += j != i && Holds(region_[j], region_[i]);
        if (depth_[i] == 0)
            outers.push_back(i);
        if (depth_[i] >= 2)
            Fault(LineOf(i), "the outline lies in a routed hole: a piece that nothing holds");
        // Rings of even depth add and of odd depth subtract. Example: an outer of area 8000 with
        // one hole of 100 gives 7900; the even-odd union of all rings gives the same unless two
        // rings cross each other.
        rings += depth_[i] % 2 ? -std::abs(cl::Area(region_[i])) : std::abs(cl::Area(region_[i]));
    }
    const double area = AreaOf(Clip(cl::ctUnion, region_, cl::pftEvenOdd, {}, cl::pftEvenOdd));
    if (std::abs(area - rings) > Speck)
        Fault(0, Cat("the edge's outlines cross each other: their region is ", Mm(area / 1e6),
                     " mm² where the outlines give ", Mm(rings / 1e6), " mm²"));
    // Returns without setting outer_, so every later pass that needs the outer outline skips its
    // work.
    if (outers.size() != 1)
        return Fault(outers.empty() ? 0 : LineOf(outers.back()),
                     Cat("the edge has ", outers.size(), " outer outlines where one is due"));
    outer_ = outers[0];
    // The outer outline's box must run from (0, 0) to (Width, Height), each side within Slack.
    FabPoint low{INT64_MAX, INT64_MAX}, high{INT64_MIN, INT64_MIN};
    for (const cl::IntPoint& p : region_[*outer_]) {
        low = {std::min<std::int64_t>(low.X, p.X), std::min<std::int64_t>(low.Y, p.Y)};
        high = {std::max<std::int64_t>(high.X, p.X), std::max<std::int64_t>(high.Y, p.Y)};
    }
    const auto off = [](std::int64_t a, std::int64_t b) { return std::abs(double(a - b)) > Slack; };
    if (off(low.X, 0) || off(low.Y, 0) || off(high.X, e_.Width) || off(high.Y, e_.Height))
        Fault(LineOf(*outer_), Cat("the panel's outer outline spans ", At(low), " to ", At(high),
                                   " where (0, 0) to ", At({e_.Width, e_.Height}), " is due"));
}

void Checker::Boards() {
    // A hole lying within some board is that board's own cutout, not routing of the panel; Holes
    // and Scores skip cutouts.
    cutout_.assign(region_.size(), false);
    for (std::size_t i = 0; i < region_.size(); ++i)
        cutout_[i] =
            depth_[i] == 1 && std::any_of(boards_.begin(), boards_.end(),
                                          [&](const cl::Path& b) { return Within(region_[i], b); });
    for (std::size_t b = 0; b < boards_.size(); ++b) {
        const std::string board = Cat("board ", e_.Boards[b].Prefix);
        // Shrinking by Slack lets a board touch the outer outline or its tabs without the touch
        // counting as reaching out or as lost area.
        const cl::Paths shape{boards_[b]};
        // Not its box: a board's cut corner may lie at the panel's edge where there is no frame.
        if (outer_ && AreaOf(Clip(cl::ctDifference, Grow(shape, -Slack), cl::pftNonZero,
                                  {region_[*outer_]}, cl::pftEvenOdd)) > Speck)
            Fault(0, board + " reaches out of the panel's outer outline");
        cl::Paths cutouts;
        for (std::size_t i = 0; i < region_.size(); ++i)
            if (cutout_[i] && Holds(boards_[b], region_[i]))
                cutouts.push_back(region_[i]);
        // The board less its own cutouts; what of it is not in the panel's even-odd material has
        // been routed away.
        const cl::Paths material =
            Clip(cl::ctDifference, Grow(shape, -Slack), cl::pftNonZero, cutouts, cl::pftNonZero);
        if (const double lost =
                AreaOf(Clip(cl::ctDifference, material, cl::pftNonZero, region_, cl::pftEvenOdd));
            lost > Speck)
            Fault(0, Cat(board, ": ", Mm(lost / 1e6), " mm² of it is routed away"));
        // The band from BandFrom to BandTo outside the board; where material crosses it is a tab.
        // tabs_ gets one entry per board in board order, so tabs_[b] belongs to e_.Boards[b].
        const cl::Paths band = Clip(cl::ctDifference, Grow(shape, BandTo), cl::pftNonZero,
                                    Grow(shape, BandFrom), cl::pftNonZero);
        tabs_.push_back(
            Pieces(Clip(cl::ctIntersection, band, cl::pftNonZero, region_, cl::pftEvenOdd)));
        // Scored panels need no tabs, since their boards touch each other and the frame.
        if (!e_.Scored && tabs_[b].size() < 2)
            Fault(0, Cat(board, " is held by ", tabs_[b].size(), " tabs where at least 2 are due"));
        // Compares this board only with the earlier ones, so each pair is checked once.
        BoardGaps(b);
    }
}

// A board on the outside of the block whose side faces a frame piece is held from the frame by
// one of its tabs at least: where the block stands inside a larger panel, the frame fills the
// rest up to the gap, and a board hung only on its neighbours swings free at its far sides.
void Checker::FrameHolds() {
    if (!outer_ || e_.Boards.empty())
        return;
    // `block` becomes the box round all the boards; its Prefix stays the first board's.
    FabBoard block = e_.Boards.front();
    for (const FabBoard& b : e_.Boards) {
        block.MinX = std::min(block.MinX, b.MinX), block.MaxX = std::max(block.MaxX, b.MaxX);
        block.MinY = std::min(block.MinY, b.MinY), block.MaxY = std::max(block.MaxY, b.MaxY);
    }
    const std::int64_t h = e_.HorizontalGap, v = e_.VerticalGap;
    cl::cInt x0 = INT64_MAX, x1 = INT64_MIN, y0 = INT64_MAX, y1 = INT64_MIN;
    for (const cl::IntPoint& c : region_[*outer_]) {
        x0 = std::min(x0, c.X), x1 = std::max(x1, c.X);
        y0 = std::min(y0, c.Y), y1 = std::max(y1, c.Y);
    }
    // The frame and the tabs it holds: the pieces of material outside the boards that reach the
    // panel's edge (a full frame, or each rail), less their holes, where the boards and the tabs
    // between them stand.
    const cl::Paths apart =
        Clip(cl::ctDifference, region_, cl::pftEvenOdd, Grow(boards_, BandFrom), cl::pftNonZero);
    const auto atTheEdge = [&](const cl::Path& path) {
        return std::any_of(path.begin(), path.end(), [&](const cl::IntPoint& c) {
            return c.X == x0 || c.X == x1 || c.Y == y0 || c.Y == y1;
        });
    };
    cl::Paths frames, holes;
    // Outer pieces are the positively wound paths with a corner on the outer box; holes are the
    // negative ones that such a piece holds, turned positive so they can be subtracted.
    for (const cl::Path& path : apart)
        if (cl::Area(path) > 0 && atTheEdge(path))
            frames.push_back(path);
    for (const cl::Path& path : apart)
        if (cl::Area(path) < 0 && std::any_of(frames.begin(), frames.end(),
                                              [&](const cl::Path& f) { return Holds(f, path); }))
            holes.push_back(Positive(path));
    const cl::Paths held = Clip(cl::ctDifference, frames, cl::pftNonZero, holes, cl::pftNonZero);
    // A frame piece beyond the gap on that side of the block, along it: left, right, bottom, top.
    const auto strip = [&](cl::cInt ax, cl::cInt ay, cl::cInt bx, cl::cInt by) {
        // A box spanning the block's extent along one side, from beyond the gap out to the panel's
        // box; a box with no room left gives false.
        const cl::Paths box{{{ax, ay}, {bx, ay}, {bx, by}, {ax, by}}};
        return ax < bx && ay < by &&
               AreaOf(Clip(cl::ctIntersection, box, cl::pftNonZero, held, cl::pftNonZero)) > Speck;
    };
    const bool frame[] = {strip(x0, block.MinY, block.MinX - h, block.MaxY),
                          strip(block.MaxX + h, block.MinY, x1, block.MaxY),
                          strip(block.MinX, y0, block.MaxX, block.MinY - v),
                          strip(block.MinX, block.MaxY + v, block.MaxX, y1)};
    // The bound on tabs_ keeps this in range if Boards has not collected tabs for every board.
    for (std::size_t b = 0; b < e_.Boards.size() && b < tabs_.size(); ++b) {
        const FabBoard& board = e_.Boards[b];
        // A board faces the frame on a side where its box meets the block's box and a frame strip
        // stands beyond it.
        const bool faces[] = {board.MinX == block.MinX, board.MaxX == block.MaxX,
                              board.MinY == block.MinY, board.MaxY == block.MaxY};
        bool outer = false;
        for (int side = 0; side < 4; ++side)
            outer = outer || (faces[side] && frame[side]);
        if (!outer)
            continue;
        // A tab that overlaps the held frame joins the board to the frame.
        const bool fromFrame =
            std::any_of(tabs_[b].begin(), tabs_[b].end(), [&](const cl::Path& t) {
                return AreaOf(Clip(cl::ctIntersection, {t}, cl::pftNonZero, held, cl::pftNonZero)) >
                       Speck;
            });
        if (!fromFrame)
            Fault(0,
                  Cat("board ", board.Prefix, " faces the frame but no tab holds it from there"));
    }
}

// The boxes of two boards apart by the gap in x or in y.
void Checker::BoardGaps(std::size_t board) {
    // dx and dy are negative where the boxes overlap on that axis. Example: a from 0 to 50 and b
    // from 52 to 100 in x give dx = max(-100, 2) = 2. Only when both axes fall short of their gaps
    // do the boxes come too close.
    const FabBoard& a = e_.Boards[board];
    for (std::size_t k = 0; k < board; ++k) {
        const FabBoard& b = e_.Boards[k];
        const double dx = double(std::max(a.MinX - b.MaxX, b.MinX - a.MaxX));
        const double dy = double(std::max(a.MinY - b.MaxY, b.MinY - a.MaxY));
        if (dx < double(e_.HorizontalGap) - Slack && dy < double(e_.VerticalGap) - Slack)
            Fault(0, Cat("boards ", b.Prefix, " and ", a.Prefix, " are ", Mm(dx),
                         " mm apart in x and ", Mm(dy), " mm in y, within the gap of ",
                         Mm(double(e_.HorizontalGap)), " x ", Mm(double(e_.VerticalGap)), " mm"));
    }
}

// A piece of a routed hole that the router cannot reach is one board's own when it touches
// nothing but that board's outline: a slit the board was drawn with, not a gap the panel left.
bool Checker::OneBoardsOwn(const cl::Path& piece, const cl::Path& hole) const {
    // Distance from a point to a ring's nearest side.
    const auto distance = [](FabPoint p, const cl::Path& ring) {
        double d = 1e300;
        EachSide(ring,
                 [&](cl::IntPoint a, cl::IntPoint b) { d = std::min(d, ToSegment(p, a, b)); });
        return d;
    };
    std::optional<std::size_t> owner;
    for (const cl::IntPoint& c : piece) {
        const FabPoint p{c.X, c.Y};
        // Only corners on the hole's sides decide; each must lie within 2 * OnEdge of a board, and
        // every such corner of the same board. A corner on no board or on a second board gives
        // false, and a piece with no corner on the hole's sides also gives false.
        if (distance(p, hole) > OnEdge)
            continue;  // on the router's own round, inside the hole
        const auto touching = [&](std::size_t b) { return distance(p, boards_[b]) <= 2 * OnEdge; };
        if (owner && touching(*owner))
            continue;
        std::size_t b = 0;
        while (b < boards_.size() && !touching(b))
            ++b;
        if (b == boards_.size() || (owner && b != *owner))
            return false;
        owner = b;
    }
    return owner.has_value();
}

// A router of the gap's width runs through every routed hole: shrunk by half of it (less a
// little), a hole stays one piece, and grown again it comes back but for its corners.
void Checker::Holes() {
    // The smaller of the two gaps sets the router; shrinking by 5 Micron less than half of it
    // keeps a neck exactly as wide as the gap open. If the gap is 10 Micron or less, `by` is not
    // positive and no hole is checked.
    const double gap = double(std::min(e_.HorizontalGap, e_.VerticalGap)),
                 by = gap / 2 - 5 * Micron;
    for (std::size_t i = 0; by > 0 && i < region_.size(); ++i) {
        // Only the panel's routed holes: outer outlines, islands and boards' own cutouts are
        // skipped.
        if (depth_[i] != 1 || cutout_[i])
            continue;
        const cl::Paths hole{Positive(region_[i])};
        const cl::Paths shrunk = Pieces(Eroded(hole, by));
        if (shrunk.size() != 1) {
            Fault(LineOf(i), shrunk.empty()
                                 ? Cat("the routed hole is narrower than the gap of ", Mm(gap),
                                       " mm everywhere")
                                 : Cat("the routed hole narrows below the gap of ", Mm(gap),
                                       " mm: it falls apart into ", shrunk.size(), " pieces"));
            continue;
        }
        double lost = 0;
        // The hole less the shrunk piece grown back with square corners is what the router cannot
        // reach; slits of one board are not counted.
        for (const cl::Path& piece :
             Pieces(Clip(cl::ctDifference, hole, cl::pftNonZero, Grow(shrunk, by), cl::pftNonZero)))
            if (!OneBoardsOwn(piece, hole[0]))
                lost += std::abs(cl::Area(piece));
        // A gap of g tolerates an unreached area of g² / 16: a gap of 2 allows 0.25, in the same
        // units.
        if (lost > gap * gap / 16)
            Fault(LineOf(i),
                  Cat(Mm(lost / 1e6), " mm² of the routed hole are narrower than the gap of ",
                      Mm(gap), " mm"));
    }
}

void Checker::Bites() {
    // bitten mirrors tabs_, one flag for each tab of each board.
    std::vector<std::vector<bool>> bitten;
    for (const cl::Paths& tabs : tabs_)
        bitten.emplace_back(tabs.size(), false);
    std::size_t bites = 0;
    std::map<std::pair<std::size_t, std::size_t>, std::vector<BiteAt>> rows;  // by board and tab
    for (const Part& part : p_.Parts) {
        const std::vector<Pin>* pins = PinsOf(part);
        if (KindOf(part.Name) != Kind::Bite || !pins)
            continue;
        for (const Pin& pin : *pins) {
            ++bites;
            const FabPoint p = Place(part, pin);
            const std::string bite =
                Cat("mouse bite ", part.Name, " pin ", pin.Name, " at ", At(p));
            // The bite belongs to the board whose nearest side is nearest of all; its distance
            // must equal BiteInset within OnEdge, and with a positive inset the bite must also lie
            // inside that board.
            std::size_t board = 0;
            Nearest side;
            for (std::size_t b = 0; b < boards_.size(); ++b)
                if (const Nearest n = NearestSide(p, boards_[b]); n.Distance < side.Distance)
                    side = n, board = b;
            if (std::abs(side.Distance - double(e_.BiteInset)) > OnEdge ||
                (e_.BiteInset > 0 && Inside(p, boards_[board]) != 1)) {
                Fault(part.Line, e_.BiteInset == 0
                                     ? bite + " is on no board's edge"
                                     : Cat(bite, " is not ", Mm(double(e_.BiteInset)),
                                           " mm inside a board's edge (", Mm(side.Distance),
                                           " mm from board ", e_.Boards[board].Prefix, ")"));
                continue;
            }
            if (InRegion(p) != 1)
                Fault(part.Line, bite + " is not in the panel's material");
            if (const double edge = ToEdge(p), r = double(pin.Hole) / 2; edge < r - Slack)
                Fault(part.Line, Cat(bite, " breaks into the routed gap: ", Mm(edge),
                                     " mm from its edge, within its radius of ", Mm(r), " mm"));
            const cl::Paths& tabs = tabs_[board];
            // The bite's tab is the one containing the point outside its nearest side, halfway
            // through the band; a bite off every tab is faulted and not added to any row.
            const auto tab = std::find_if(tabs.begin(), tabs.end(), [&](const cl::Path& t) {
                return Inside(side.Out, t) != 0;
            });
            if (tab == tabs.end()) {
                Fault(part.Line, Cat(bite, " is in no tab of board ", e_.Boards[board].Prefix));
            } else {
                bitten[board][std::size_t(tab - tabs.begin())] = true;
                rows[{board, std::size_t(tab - tabs.begin())}].push_back({p, part.Line, bite});
            }
        }
    }
    // Bites are grouped by board and tab, so the pitch is checked only among bites of one tab.
    for (const auto& [tab, row] : rows)
        BitePitch(row);
    // Counts pins, not parts: each pin of a bite part is a bite.
    if (!e_.Bites && bites)
        Fault(0, Cat(bites, " mouse bites where none are due"));
    for (std::size_t b = 0; e_.Bites && b < bitten.size(); ++b)
        for (std::size_t t = 0; t < bitten[b].size(); ++t)
            if (!bitten[b][t])
                Fault(0, Cat("the tab of board ", e_.Boards[b].Prefix, " at ",
                             At({tabs_[b][t][0].X, tabs_[b][t][0].Y}), " has no mouse bites"));
}

// Each bite of a tab's row as far from its nearest neighbour as the pitch: bites measured across
// a box side stand further apart on a slanted edge.
void Checker::BitePitch(const std::vector<BiteAt>& row) {
    // Zero pitch or fewer than two bites in a row leave nothing to check. Example: bites at 0, 0.8
    // and 1.6 along an edge with pitch 0.8 each have a nearest neighbour 0.8 away.
    if (e_.BitePitch == 0 || row.size() < 2)
        return;
    for (const BiteAt& bite : row) {
        double nearest = 1e300;
        for (const BiteAt& other : row)
            if (&other != &bite)
                nearest = std::min(nearest, std::hypot(double(bite.At.X - other.At.X),
                                                       double(bite.At.Y - other.At.Y)));
        if (std::abs(nearest - double(e_.BitePitch)) > OffPitch)
            Fault(bite.Line, Cat(bite.Name, " is ", Mm(nearest),
                                 " mm from the nearest bite of its tab where the pitch is ",
                                 Mm(double(e_.BitePitch)), " mm"));
    }
}

// Tooling holes and fiducials stand on the frame, clear of the boards and the routed edges.
void Checker::FrameItems() {
    std::size_t holes = 0, top = 0, bottom = 0;
    std::vector<FabPoint> tooling;
    for (const Part& part : p_.Parts) {
        const Kind kind = KindOf(part.Name);
        const std::vector<Pin>* pins = PinsOf(part);
        if ((kind != Kind::ToolingHole && kind != Kind::Fiducial) || !pins)
            continue;
        const bool fiducial = kind == Kind::Fiducial;
        // Counts parts, not pins; a fiducial whose Side is 1 is counted on the bottom, any other
        // on the top.
        ++(fiducial ? (part.Side == 1 ? bottom : top) : holes);
        for (const Pin& pin : *pins) {
            const FabPoint p = Place(part, pin);
            if (!fiducial)
                tooling.push_back(p);
            // A fiducial's keep-out is half its widest mask opening; a tooling hole's is its
            // hole's radius.
            const double r =
                double(fiducial ? std::max(pin.Width("top_mask:"), pin.Width("bottom_mask:"))
                                : pin.Hole) /
                2;
            const std::string item =
                Cat(fiducial ? "fiducial " : "tooling hole ", part.Name, " at ", At(p));
            // marks_ is kept for ScoreLine, which faults any mark a scoring line crosses.
            marks_.push_back({p, r, item, part.Line});
            if (InRegion(p) != 1)
                Fault(part.Line, item + " is not on the panel's material");
            MarkDistances(part, pin, fiducial, item);
            for (const FabBoard& b : e_.Boards)
                if (ToBox(p, b) < r - Slack)
                    Fault(part.Line, Cat(item, " reaches onto board ", b.Prefix));
            if (const double edge = ToEdge(p); edge < r - Slack)
                Fault(part.Line,
                      Cat(item, " is ", Mm(edge), " mm from a routed edge, within its radius of ",
                          Mm(r), " mm"));
        }
    }
    // Three corners, the upper right left free, so that the panel goes onto the pins one way.
    if (e_.ToolingHoles && tooling.size() == 3) {
        std::set<std::string> corners;
        for (const FabPoint& p : tooling)
            corners.insert(Cat(2 * p.Y < e_.Height ? "lower " : "upper ",
                               2 * p.X < e_.Width ? "left" : "right"));
        if (corners != std::set<std::string>{"lower left", "lower right", "upper left"}) {
            std::string found;
            for (const std::string& corner : corners)
                found += (found.empty() ? "" : ", ") + corner;
            Fault(0, Cat("the tooling holes stand at the ", found,
                         " where the lower left, lower right and upper left are due"));
        }
    }
    // When due, exactly 3; otherwise none.
    const auto count = [&](std::size_t found, bool due, std::string_view what) {
        if (found != (due ? 3u : 0u))
            Fault(0, Cat(found, " ", what, " where ", due ? 3 : 0, " are due"));
    };
    count(holes, e_.ToolingHoles, "tooling holes");
    count(top, e_.Fiducials, "fiducials on the top");
    count(bottom, e_.Fiducials, "fiducials on the bottom");
}

// Scored boards part along straight lines from edge to edge of the panel: every edge of a board
// inside the panel on one, none through a board or where no board ends, and nothing routed
// between the boards or round them.
void Checker::Scores() {
    if (!e_.Scored)
        return;
    // Without the newer version there is no scribing layer for the lines.
    if (!p_.Newer)
        Fault(0, "a scored panel in a file of the older version, which has no scribing layer");
    // Boards' own cutouts stay allowed; any other routed hole is faulted.
    for (std::size_t i = 0; i < region_.size(); ++i)
        if (depth_[i] == 1 && !cutout_[i])
            Fault(LineOf(i),
                  "a routed hole in a scored panel, whose boards touch each other "
                  "and the frame");
    if (!outer_)
        return;
    std::vector<std::int64_t> xs, ys;
    for (const Graphic& line : p_.Graphics)
        if (line.Layer == ScribingLayer)
            ScoreLine(line, xs, ys);
    // A board edge within Slack of the panel's box needs no score; every other edge must have a
    // scoring line on its axis within Slack.
    const auto [x0, x1, y0, y1] = RingBox(region_[*outer_]);
    const auto scored = [](const std::vector<std::int64_t>& at, std::int64_t v) {
        return std::any_of(at.begin(), at.end(),
                           [&](std::int64_t a) { return std::abs(double(a - v)) <= Slack; });
    };
    for (const FabBoard& b : e_.Boards) {
        const std::pair<const char*, std::int64_t> upright[] = {{"left", b.MinX},
                                                                {"right", b.MaxX}};
        const std::pair<const char*, std::int64_t> level[] = {{"bottom", b.MinY}, {"top", b.MaxY}};
        for (const auto& [side, x] : upright)
            if (double(x - x0) > Slack && double(x1 - x) > Slack && !scored(xs, x))
                Fault(0, Cat("board ", b.Prefix, "'s ", side, " edge at x ", Mm(double(x)),
                             " mm is not scored"));
        for (const auto& [side, y] : level)
            if (double(y - y0) > Slack && double(y1 - y) > Slack && !scored(ys, y))
                Fault(0, Cat("board ", b.Prefix, "'s ", side, " edge at y ", Mm(double(y)),
                             " mm is not scored"));
    }
}

// Needs outer_ set, as Scores checks before calling. A line that passes the two early returns is
// recorded in xs or ys even when other faults are raised for it.
void Checker::ScoreLine(const Graphic& line, std::vector<std::int64_t>& xs,
                        std::vector<std::int64_t>& ys) {
    if (line.Corners != 2 || line.Points.size() != 2)
        return Fault(line.Line,
                     Cat("the scoring line has ", line.Points.size(), " corners where 2 are due"));
    if (e_.ScoreWidth && line.Width != e_.ScoreWidth)
        Fault(line.Line, Cat("the scoring line is drawn ", Mm(double(line.Width)),
                             " mm wide where ", Mm(double(e_.ScoreWidth)), " mm is due"));
    const FabPoint a = line.Points[0], b = line.Points[1];
    const bool upright = a.X == b.X;
    if (!upright && a.Y != b.Y)
        return Fault(line.Line, Cat("the scoring line from ", At(a), " to ", At(b),
                                    " is neither upright nor level"));
    const cl::Path& ring = region_[*outer_];
    // The outer outline's extent across the line: its y range for an upright line, its x range for
    // a level one. The line must span it within Slack at both ends.
    std::int64_t from = INT64_MAX, to = INT64_MIN;  // the panel across the line
    for (const cl::IntPoint& c : ring) {
        from = std::min<std::int64_t>(from, upright ? c.Y : c.X);
        to = std::max<std::int64_t>(to, upright ? c.Y : c.X);
    }
    const std::int64_t at = upright ? a.X : a.Y;
    const std::int64_t low = upright ? std::min(a.Y, b.Y) : std::min(a.X, b.X);
    const std::int64_t high = upright ? std::max(a.Y, b.Y) : std::max(a.X, b.X);
    const std::string name =
        Cat("the scoring line at ", upright ? "x " : "y ", Mm(double(at)), " mm");
    if (std::abs(double(low - from)) > Slack || std::abs(double(high - to)) > Slack)
        Fault(line.Line, Cat(name, " runs from ", Mm(double(low)), " to ", Mm(double(high)),
                             " mm, not across the panel from ", Mm(double(from)), " to ",
                             Mm(double(to)), " mm"));
    // The line must lie within Slack of at least one board's edge, and must not pass more than
    // Slack inside any board.
    bool bounds = false;
    for (const FabBoard& board : e_.Boards) {
        const std::int64_t min = upright ? board.MinX : board.MinY;
        const std::int64_t max = upright ? board.MaxX : board.MaxY;
        bounds =
            bounds || std::abs(double(at - min)) <= Slack || std::abs(double(at - max)) <= Slack;
        if (double(at - min) > Slack && double(max - at) > Slack)
            Fault(line.Line, Cat(name, " runs through board ", board.Prefix));
    }
    if (!bounds)
        Fault(line.Line, name + " bounds no board");
    // A mark lies on the line when its centre is closer to it than its radius less Slack.
    for (const Mark& mark : marks_)
        if (std::abs(double((upright ? mark.At.X : mark.At.Y) - at)) < mark.Radius - Slack)
            Fault(mark.Line, Cat(mark.Item, " lies on ", name));
    (upright ? xs : ys).push_back(at);
}

// Bites and tabs keep the clearance from the copies' pads and from the boxes to keep clear.
void Checker::Clearances() {
    // Nothing to check when neither a clearance nor a keep-clear box is given.
    if (e_.Clearance == 0 && e_.KeepClear.empty())
        return;
    const double clearance = double(e_.Clearance) - Slack;
    std::vector<CopperDot> dots;
    for (const Part& part : p_.Parts) {
        const std::vector<Pin>* pins = PinsOf(part);
        if (KindOf(part.Name) != Kind::Copy || !pins)
            continue;
        for (const Pin& pin : *pins) {
            // A pin's copper dot spans its hole or, if larger, any of its pads whose key ends in
            // "_pad:" and whose Shape is not 0; pins with radius 0 give no dot.
            double radius = double(pin.Hole) / 2;
            for (const auto& [key, pad] : pin.Pads)
                if (key.ends_with("_pad:") && pad.Shape != 0)
                    radius = std::max(radius, double(pad.Width) / 2);
            if (radius > 0)
                dots.push_back({Place(part, pin), radius, Cat(part.Name, ".", pin.Name)});
        }
    }
    for (const Part& part : p_.Parts) {
        const std::vector<Pin>* pins = PinsOf(part);
        if (KindOf(part.Name) != Kind::Bite || !pins || e_.Clearance == 0)
            continue;
        for (const Pin& pin : *pins) {
            const FabPoint p = Place(part, pin);
            for (const CopperDot& dot : dots) {
                // From the bite's centre, where the board breaks.
                const double apart =
                    std::hypot(double(p.X - dot.At.X), double(p.Y - dot.At.Y)) - dot.Radius;
                if (apart < clearance)
                    Fault(part.Line,
                          Cat("mouse bite ", part.Name, " pin ", pin.Name, " at ", At(p), " is ",
                              Mm(apart), " mm from the pad of ", dot.Name,
                              ", within the clearance of ", Mm(double(e_.Clearance)), " mm"));
            }
        }
    }
    // A tab as where the material crosses the band just outside its board.
    for (std::size_t b = 0; b < tabs_.size(); ++b) {
        for (const cl::Path& tab : tabs_[b]) {
            for (const FabKeepClear& box : e_.KeepClear) {
                // The box as a FabBoard with no prefix, so ToBox can measure to it; a tab corner
                // closer than the clearance is reported.
                const FabBoard area{"", box.MinX, box.MinY, box.MaxX, box.MaxY};
                const auto near = std::find_if(tab.begin(), tab.end(), [&](const cl::IntPoint& q) {
                    return ToBox({q.X, q.Y}, area) < clearance;
                });
                if (near != tab.end())
                    Fault(0, Cat("a tab of board ", e_.Boards[b].Prefix, " at ",
                                 At({near->X, near->Y}), " is within the clearance of ",
                                 Mm(double(e_.Clearance)), " mm of ", box.What));
            }
        }
    }
}

// The band a tab crosses is as long as the edge it meets: the tab's width on a straight edge, up
// to 1.41 times it on one of 45 degrees; longer, the tab fills a notch or wraps round a corner.
void Checker::TabFaces() {
    if (e_.TabWidth == 0)
        return;
    // A tab across a 45-degree edge meets √2 times its width of that edge; 50 Micron more allows
    // for rounding.
    const double most = std::sqrt(2.0) * double(e_.TabWidth) + 50 * Micron;
    for (std::size_t b = 0; b < tabs_.size(); ++b) {
        for (const cl::Path& tab : tabs_[b]) {
            // The tab's area over the band's depth is the length of edge it meets. Example: area 1
            // over a band 0.5 deep gives 2.
            const double length = std::abs(cl::Area(tab)) / (BandTo - BandFrom);
            if (length > most)
                Fault(0, Cat("the tab of board ", e_.Boards[b].Prefix, " at ",
                             At({tab[0].X, tab[0].Y}), " meets ", Mm(length),
                             " mm of its edge: it fills a notch or wraps a "
                             "corner where ",
                             Mm(most), " mm at most are due"));
        }
    }
}

}  // namespace fab_check

std::vector<ReadFault> CheckFabPanel(std::string_view panel, const FabExpect& expect) {
    // Read faults come first, then the Checker appends its own to the same list.
    std::vector<ReadFault> faults = CheckProjectRead(panel);
    Checker(PanelReader().Read(panel), expect, faults).Run();
    std::stable_sort(faults.begin(), faults.end(),
                     [](const ReadFault& a, const ReadFault& b) { return a.Line < b.Line; });
    return faults;
}

std::string FabFaultText(const std::vector<ReadFault>& faults) {
    std::string text;
    for (const ReadFault& fault : faults)
        text += fault.Line ? Cat("line ", fault.Line, ": ", fault.What, "\n") : fault.What + "\n";
    return text;
}

// Reads the rings with PanelReader alone, with no checks, and keeps their corners in file order.
std::vector<FabRing> BoardOutlines(std::string_view project) {
    std::vector<FabRing> outlines;
    for (Ring& ring : PanelReader().Read(project).Rings)
        outlines.push_back(std::move(ring.Corners));
    return outlines;
}

}  // namespace zb::test
