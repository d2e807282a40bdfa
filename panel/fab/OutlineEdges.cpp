/*
 * Indexes an outline's edges by slabs between consecutive distinct corner coordinates along one
 * axis. A query line then reads only the edges of the one slab that contains it.
 */
#include "panel/fab/OutlineEdges.h"

#include <algorithm>

namespace zb::detail {

namespace {

Length AlongOf(Point p, bool acrossX) {
    return acrossX ? p.Y : p.X;
}

}  // namespace

OutlineEdges::OutlineEdges(const std::vector<Ring>& rings, bool acrossX) {
    for (const Ring& ring : rings)
        for (const Point p : ring)
            corners_.push_back(AlongOf(p, acrossX));
    std::sort(corners_.begin(), corners_.end());
    // Duplicate coordinates would make empty slabs, so they are removed first.
    corners_.erase(std::unique(corners_.begin(), corners_.end()), corners_.end());
    // With fewer than two distinct corners there are no slabs, and Meeting then returns the empty
    // list.
    if (corners_.size() < 2)
        return;
    slabs_.resize(corners_.size() - 1);
    // Every edge end is a corner, so lower_bound lands exactly on that corner's index.
    const auto slabOf = [&](Length t) {
        return std::size_t(std::lower_bound(corners_.begin(), corners_.end(), t) -
                           corners_.begin());
    };
    for (const Ring& ring : rings) {
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const Point p = ring[i];
            const Point q = ring[(i + 1) % ring.size()];
            const Length ap = AlongOf(p, acrossX), aq = AlongOf(q, acrossX);
            if (ap == aq)
                continue;  // never met by a half-open line
            // Every corner is a slab's bound, so an edge spans whole slabs.
            const std::size_t from = slabOf(std::min(ap, aq)), to = slabOf(std::max(ap, aq));
            // The edge fills the slabs from its lower corner up to its higher one. With corners
            // {0, 10, 20}, an edge from 0 to 20 goes into slabs 0 and 1.
            for (std::size_t k = from; k < to; ++k)
                slabs_[k].push_back({p, q});
        }
    }
}

const std::vector<OutlineEdges::Edge>& OutlineEdges::Meeting(Length t) const {
    // A line at or beyond the highest corner meets nothing, as the half-open rule leaves out each
    // edge's higher end.
    if (slabs_.empty() || t < corners_.front() || t >= corners_.back())
        return none_;
    // upper_bound minus one gives the slab whose lower corner is at or below t. t = 10 with
    // corners {0, 10, 20} reads slab 1.
    const std::size_t k =
        std::size_t(std::upper_bound(corners_.begin(), corners_.end(), t) - corners_.begin()) - 1;
    return slabs_[k];
}

}  // namespace zb::detail
