#include "panel/clipping/ShapeUnion.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <utility>

#include <boost/geometry/algorithms/point_on_surface.hpp>
#include <boost/geometry/index/rtree.hpp>

namespace zb::clipping {

namespace {

namespace bgi = bg::index;

using RealBox = bg::model::box<RealPoint>;
using RealRing = RealPolygon::ring_type;
using Indexed = std::pair<RealBox, std::size_t>;

double Width(const RealBox& box) {
    return box.max_corner().x() - box.min_corner().x();
}

double Height(const RealBox& box) {
    return box.max_corner().y() - box.min_corner().y();
}

// A hole as an area of its own: its ring turned counter-clockwise.
RealPolygon Filled(const RealRing& hole) {
    RealPolygon polygon;
    polygon.outer().assign(hole.rbegin(), hole.rend());
    return polygon;
}

// Joins the shapes as a tree whose branches hold neighbours, so that most joins meet along
// the shapes' sides; what a branch has joined is tested against the shapes outside it only.
class Joiner {
  public:
    explicit Joiner(std::vector<RealShape> shapes) : shapes_(std::move(shapes)) {
        std::vector<Indexed> boxes;
        boxes.reserve(shapes_.size());
        boxes_.resize(shapes_.size());
        for (std::size_t i = 0; i < shapes_.size(); ++i) {
            // An empty shape has no box to index, and joins nothing.
            if (shapes_[i].empty())
                continue;
            boxes_[i] = bg::return_envelope<RealBox>(shapes_[i]);
            boxes.emplace_back(boxes_[i], i);
        }
        // Packed at once; the packing asks for at least one box.
        if (!boxes.empty())
            index_ = Index(boxes.begin(), boxes.end());
        branch_.assign(shapes_.size(), 0);
    }

    RealShape All() {
        std::vector<std::size_t> members;
        for (std::size_t i = 0; i < shapes_.size(); ++i)
            if (!shapes_[i].empty())
                members.push_back(i);
        RealShape joined;
        if (!members.empty())
            joined = Join(members);
        RealShape all;
        bg::union_(RealShape{}, joined, all);
        PutBackHoles(all);
        return all;
    }

  private:
    using Index = bgi::rtree<Indexed, bgi::rstar<16>>;

    RealShape Join(std::span<std::size_t> members) {
        const std::size_t branch = ++branches_;
        RealShape joined;
        if (members.size() == 1) {
            joined = shapes_[members.front()];
        } else {
            RealBox extent = boxes_[members.front()];
            for (const std::size_t m : members)
                bg::expand(extent, boxes_[m]);
            // A shape across most of the branch (a frame) would reach every hole in it: it is
            // joined last, to what the rest made.
            const auto wide = [&](std::size_t m) {
                return Width(boxes_[m]) > Width(extent) / 2 ||
                       Height(boxes_[m]) > Height(extent) / 2;
            };
            auto middle = std::stable_partition(members.begin(), members.end(),
                                                [&](std::size_t m) { return !wide(m); });
            if (middle == members.begin() ||
                std::size_t(members.end() - middle) * 4 > members.size())
                middle = members.end();
            const std::span<std::size_t> rest(members.begin(), middle);
            joined = rest.size() == 1 ? shapes_[rest.front()] : Split(rest, extent);
            for (auto at = middle; at != members.end(); ++at) {
                RealShape more;
                bg::union_(joined, shapes_[*at], more);
                joined = std::move(more);
            }
        }
        for (const std::size_t m : members)
            branch_[m] = branch;
        SetAsideFinishedHoles(joined, branch);
        return joined;
    }

    // The two halves along the longer side of the branch, each joined on its own first.
    RealShape Split(std::span<std::size_t> members, const RealBox& extent) {
        const bool across = Width(extent) >= Height(extent);
        const auto centre = [&](std::size_t m) {
            const RealBox& b = boxes_[m];
            return across ? b.min_corner().x() + b.max_corner().x()
                          : b.min_corner().y() + b.max_corner().y();
        };
        const auto half = members.begin() + static_cast<std::ptrdiff_t>(members.size() / 2);
        std::nth_element(members.begin(), half, members.end(), [&](std::size_t a, std::size_t b) {
            return std::pair{centre(a), a} < std::pair{centre(b), b};
        });
        const RealShape first = Join(members.first(members.size() / 2));
        const RealShape second = Join(members.subspan(members.size() / 2));
        RealShape joined;
        bg::union_(first, second, joined);
        return joined;
    }

    // A hole that no shape outside the branch meets, and that holds no other part of what the
    // branch made, stays as it is to the end: it is kept aside and the shape filled.
    void SetAsideFinishedHoles(RealShape& shape, std::size_t branch) {
        for (std::size_t p = 0; p < shape.size(); ++p) {
            auto& holes = shape[p].inners();
            std::erase_if(holes, [&](RealRing& hole) {
                const RealPolygon filled = Filled(hole);
                const RealBox box = bg::return_envelope<RealBox>(hole);
                if (Reached(filled, box, branch) || HoldsAPart(shape, p, filled, box))
                    return false;
                finished_.push_back(std::move(hole));
                return true;
            });
        }
    }

    bool Reached(const RealPolygon& filled, const RealBox& box, std::size_t branch) const {
        for (auto at = index_.qbegin(bgi::intersects(box)); at != index_.qend(); ++at)
            if (branch_[at->second] != branch && bg::intersects(filled, shapes_[at->second]))
                return true;
        return false;
    }

    static bool HoldsAPart(const RealShape& shape, std::size_t owner, const RealPolygon& filled,
                           const RealBox& box) {
        for (std::size_t p = 0; p < shape.size(); ++p)
            if (p != owner && bg::intersects(bg::return_envelope<RealBox>(shape[p]), box) &&
                bg::intersects(shape[p], filled))
                return true;
        return false;
    }

    // Each hole kept aside lies in the one piece that covers a point inside it.
    void PutBackHoles(RealShape& all) {
        for (RealRing& hole : finished_) {
            std::size_t owner = 0;
            if (all.size() > 1) {
                const RealPoint inside = bg::return_point_on_surface(Filled(hole));
                while (owner + 1 < all.size() && !bg::covered_by(inside, all[owner]))
                    ++owner;
            }
            all[owner].inners().push_back(std::move(hole));
        }
        finished_.clear();
    }

    std::vector<RealShape> shapes_;
    std::vector<RealBox> boxes_;
    Index index_;
    // The last branch each shape was joined in.
    std::vector<std::size_t> branch_;
    std::size_t branches_ = 0;
    std::vector<RealRing> finished_;
};

}  // namespace

RealShape UnionOfShapes(std::vector<RealShape> shapes) {
    return Joiner(std::move(shapes)).All();
}

}  // namespace zb::clipping
