#pragma once

// The footprints of a project, read from "[footprints]" in their own units and kept in
// nanometres relative to a part's origin, and a part drawn from its footprint and position.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/DrawFields.h"
#include "drawing/DrawnItems.h"
#include "geometry/Contour.h"

namespace zb::drawing {

enum class PadSide : std::uint8_t { Top, Inner, Bottom };

struct FootprintPad {
    PadSide Side = PadSide::Top;
    PadShape Shape = PadShape::Round;
    Length Width = 0;
    Length Front = 0;
    Length Back = 0;
    Length Radius = 0;
};

struct FootprintPin {
    Point At;
    Length Hole = 0;
    std::int32_t Angle = 0;  // clockwise, as the file gives it
    std::size_t FirstPad = 0;
    std::size_t PadCount = 0;
};

// An outline polygon's points, from First in the footprint's points on: its corners with their
// arcs flattened in the footprint's own frame, so that they stay arcs at any angle of a part.
struct FootprintOutline {
    Length Width = 0;
    bool Closed = false;
    std::size_t First = 0;
    std::size_t Count = 0;
};

struct Footprint {
    std::vector<FootprintPin> Pins;
    std::vector<FootprintPad> Pads;
    std::vector<FootprintOutline> Outlines;
    std::vector<Point> Points;
};

class FootprintLibrary {
  public:
    // Reads a line of "[footprints]"; false when it is of a kind that is drawn and cannot be
    // read, or belongs to nothing before it (a pad before any pin).
    bool Read(std::string_view line, const Keyword& keyword);
    // Ends what the last lines left open.
    void Finish() { EndPolygon(false); }
    // The first footprint of that name; nullptr for none.
    const Footprint* Find(std::string_view name) const;

  private:
    bool Name(std::string_view line, const Keyword& keyword);
    bool Units(std::string_view line, const Keyword& keyword);
    bool Polygon(std::string_view line, const Keyword& keyword);
    bool Corner(std::string_view line, const Keyword& keyword);
    bool Pin(std::string_view line, const Keyword& keyword);
    bool Pad(std::string_view line, const Keyword& keyword, PadSide side);
    void EndPolygon(bool closed);

    std::vector<Footprint> footprints_;
    std::map<std::string, std::size_t, std::less<>> byName_;
    std::int64_t unit_ = 1;  // nanometres per unit of the footprint's numbers
    bool polygonOpen_ = false;
    bool pinRead_ = false;         // the last pin line was read: the pads after it are its own
    std::vector<Vertex> corners_;  // of the open polygon
};

// Where a part puts its footprint: mirrored in x on the bottom, turned clockwise by its angle
// and moved to its position.
class PartPlacement {
  public:
    PartPlacement(Point at, bool bottom, std::int32_t angle);

    Point Place(Point local) const;
    // The drawing's angle of a pad whose pin turns it by `pinAngle`.
    double PadAngle(std::int32_t pinAngle) const;
    bool Bottom() const { return bottom_; }

  private:
    Point at_;
    bool bottom_;
    std::int32_t angle_;
    long long quarterTurns_;  // -1: not a multiple of 90 degrees
    double cos_;
    double sin_;
};

// The pads, holes and outline strokes of a part.
void DrawPart(const Footprint& footprint, const PartPlacement& placement, BoardDrawing& out);

// Strokes of `width` along the corners, arcs flattened; back to the first with `closed`.
void AddStrokes(std::span<const Vertex> corners, bool closed, DrawLayer layer, Length width,
                std::vector<DrawnStroke>& out);

// How far a flattened arc strays from the true one.
inline constexpr Length ArcTolerance = MeasuredArcTolerance;

}  // namespace zb::drawing
