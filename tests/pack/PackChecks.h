#pragma once

// The packer's checks of its own, shared by its tests: seeded random jobs, and every fault of a
// placement by rules written out here (inside the panel less the margin, the gaps kept between
// every pair, each board its copy's measured board, turned or not).

#include <cstdint>
#include <string>
#include <vector>

#include "geometry/Length.h"
#include "pack/Packing.h"

namespace zb::test {

inline constexpr std::int64_t Mil = LayoutUnitsPerMil;

class Random {
  public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::int64_t Between(std::int64_t low, std::int64_t high) {
        state_ += 0x9E3779B97F4A7C15ULL;
        std::uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        z ^= z >> 31;
        return low + static_cast<std::int64_t>(z % static_cast<std::uint64_t>(high - low + 1));
    }

  private:
    std::uint64_t state_;
};

// Designs of sizes in mils and odd units, each with some copies, rows in job order.
std::vector<PackItem> RandomJob(Random& random, std::int64_t maxDesigns, std::int64_t maxCopies);

// Everything wrong with the result, one line each.
std::vector<std::string> Faults(const std::vector<PackItem>& items, const PackSettings& settings,
                                const PackResult& result);

PackSettings PanelOf(std::int64_t widthMils, std::int64_t heightMils, std::int64_t gapMils = 0);

std::vector<PackItem> Copies(std::int64_t widthMils, std::int64_t heightMils, int count,
                             std::size_t row = 0);

}  // namespace zb::test
