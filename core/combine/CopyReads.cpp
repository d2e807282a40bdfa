#include "combine/CopyReads.h"

namespace zb::detail {

CopyFacts* CopyReads::Known(std::int64_t turns) {
    const auto found = facts_.find({Bytes.Cuts(), turns});
    return found == facts_.end() ? nullptr : &found->second;
}

CopyFacts& CopyReads::Remember(std::int64_t turns, const TBoardExtents& extents) {
    // Cuts are numbered in turn: the first entries are those of the oldest.
    if (facts_.size() >= MostFacts)
        facts_.erase(facts_.begin());
    return facts_.insert_or_assign({Bytes.Cuts(), turns}, CopyFacts{extents, std::nullopt})
        .first->second;
}

}  // namespace zb::detail
