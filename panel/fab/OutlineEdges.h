#pragma once

#include <vector>

#include "panel/clipping/Clipping.h"

namespace zb::detail {

// An outline's edges sorted once along one axis, so that the depth under a line across it reads
// only the few edges that line meets, not every edge of every ring.
class OutlineEdges {
  public:
    struct Edge {
        Point P;
        Point Q;
    };

    OutlineEdges() = default;
    // `acrossX`: the lines are `along` = t with along the y axis, else the x axis.
    OutlineEdges(const std::vector<Ring>& rings, bool acrossX);

    // The edges that the line `along` = t meets, half-open as the depth reads them (from the
    // lower end up to, not with, the higher), each with its ends in the ring's order.
    const std::vector<Edge>& Meeting(Length t) const;

    // The distinct places along of the outline's corners, sorted.
    const std::vector<Length>& Corners() const { return corners_; }

  private:
    std::vector<Length> corners_;
    // slabs_[k]: the edges that span corners_[k] to corners_[k + 1].
    std::vector<std::vector<Edge>> slabs_;
    std::vector<Edge> none_;
};

// Both axes of one outline.
struct OutlineIndex {
    OutlineEdges AcrossX;
    OutlineEdges AcrossY;

    OutlineIndex() = default;
    explicit OutlineIndex(const std::vector<Ring>& rings)
        : AcrossX(rings, true), AcrossY(rings, false) {}
    const OutlineEdges& For(bool acrossX) const { return acrossX ? AcrossX : AcrossY; }
};

}  // namespace zb::detail
