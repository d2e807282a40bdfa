#pragma once

#include <boost/geometry.hpp>

namespace zb::clipping {

namespace bg = boost::geometry;

// Doubles hold every length of a panel exactly; the overlay's products overflow 64-bit integers.
using RealPoint = bg::model::d2::point_xy<double>;
using RealPolygon = bg::model::polygon<RealPoint, false>;
using RealShape = bg::model::multi_polygon<RealPolygon>;

}  // namespace zb::clipping
