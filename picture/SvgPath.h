#pragma once

#include <functional>
#include <string>

#include "geometry/Contour.h"
#include "geometry/Length.h"

namespace zb {

// Picture coordinates of layout ones, as a picture maps them.
struct SvgMapping {
    std::function<std::string(Length)> X;
    std::function<std::string(Length)> Y;
    std::function<std::string(Length)> Distance;
};

// How a path's commands stand beside their numbers: "M1 2 L3 4 Z" (the boards' layers, where
// bytes add up over thousands of shapes) or "M 1 2 L 3 4 Z".
enum class PathSpacing { Tight, Spaced };

// A closed ring as path data: from its first corner straight to each next one and closed by Z.
// A ring with arcs goes side by side back to its first corner, each arc a quarter ellipse from
// corner to corner. The picture's y runs down, so that SVG's positive angles turn clockwise as
// seen: an arc clockwise on the board has sweep 1.
std::string RingPath(const Contour& ring, const SvgMapping& map, PathSpacing spacing);

// A ring of straight sides as a polygon's points: "x,y x,y ...".
std::string RingPoints(const Contour& ring, const SvgMapping& map);

}  // namespace zb
