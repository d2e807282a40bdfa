// zb_bench_pack: the packer against the column rule on seeded random jobs.
//
//   zb_bench_pack [--jobs N] [--seed S]    (default 1000 jobs, seed 14)
//
// A job has 2 to 5 designs, boards of 500 to 2500 mils a side, 1 to 6 copies of each, and
// boards covering 55 to 85 % of a 3937 x 3937 mils panel (100 x 100 mm); gaps are 100 mils.
// The column rule fits a job when its placement, with the panel's height as the limit, the job
// as it is or wholly turned, keeps every board inside the panel. Prints a Markdown table.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "pack/Packing.h"
#include "pack/Placement.h"

namespace {

// Mil converts mils to layout units; PanelMils and GapMils are in mils and are multiplied by Mil
// wherever they meet board sizes.
constexpr std::int64_t Mil = zb::LayoutUnitsPerMil;
constexpr std::int32_t PanelMils = 3937;
constexpr std::int32_t GapMils = 100;

// Between is inclusive: Between(2, 5) adds Next() % 4 to 2, so it gives 2, 3, 4 or 5.
class Random {
  public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        state_ += 0x9E3779B97F4A7C15ULL;
        std::uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    std::int64_t Between(std::int64_t low, std::int64_t high) {
        return low + static_cast<std::int64_t>(Next() % static_cast<std::uint64_t>(high - low + 1));
    }

  private:
    std::uint64_t state_;
};

// The products are taken in double, so they are not formed in 64-bit integers.
double AreaOf(const std::vector<zb::PackItem>& items) {
    double area = 0;
    for (const zb::PackItem& item : items)
        area += static_cast<double>(item.Board.Width) * static_cast<double>(item.Board.Height);
    return area;
}

// A job's designs and copies are drawn first, with a target share of the panel for their boards;
// then each design's shape, all scaled alike to meet the target. Jobs with a side outside 500 to
// 2500 mils are drawn again.
std::vector<zb::PackItem> MakePanelJob(Random& random) {
    // Target shares are drawn as 5500 to 8500 over 10000, so 55 to 85 % of the panel. The scale is
    // sqrt(target / area) because both sides shrink or grow by it. Example: a 70 % target is about
    // 10,849,978 mils²; a drawn area of 20,000,000 gives a scale of about 0.7365, so a 2000 x 1000
    // board becomes 1473 x 736 after truncation.
    const double panel = double(PanelMils) * double(PanelMils);
    for (;;) {
        const double target = double(random.Between(5500, 8500)) / 10000 * panel;
        const std::int64_t designs = random.Between(2, 5);
        std::vector<std::int64_t> copies;
        std::vector<double> widths, heights;
        double area = 0;
        for (std::int64_t design = 0; design < designs; ++design) {
            copies.push_back(random.Between(1, 6));
            widths.push_back(double(random.Between(500, 2500)));
            heights.push_back(double(random.Between(500, 2500)));
            area += double(copies.back()) * widths.back() * heights.back();
        }
        const double scale = std::sqrt(target / area);
        std::vector<zb::PackItem> items;
        bool inRange = true;
        for (std::int64_t design = 0; design < designs; ++design) {
            const auto width = static_cast<std::int64_t>(widths[design] * scale);
            const auto height = static_cast<std::int64_t>(heights[design] * scale);
            // The range is checked on the scaled, truncated sides. One design out of range redraws
            // the whole job with fresh random numbers, so the loop repeats until a job passes.
            inRange = inRange && width >= 500 && width <= 2500 && height >= 500 && height <= 2500;
            for (std::int64_t copy = 0; copy < copies[design]; ++copy)
                items.push_back({{width * Mil, height * Mil}, static_cast<std::size_t>(design)});
        }
        if (inRange)
            return items;
    }
}

// Copies is a count of copies; Area is set as a share, so 1.0 means every board's area is kept.
struct Covered {
    std::size_t Copies = 0;
    double Area = 0;  // share of the job's board area
};

// What the column rule keeps inside the panel; nothing when the first board is too tall.
Covered ColumnRule(const std::vector<zb::PackItem>& items, bool turned) {
    // Each board is placed in turn; an empty position ends the count with nothing covered.
    zb::ColumnPlacement placement(GapMils, GapMils, PanelMils);
    Covered covered;
    for (const zb::PackItem& item : items) {
        const zb::Size board = turned ? item.Board.Turned() : item.Board;
        const auto position = placement.Place(board);
        if (!position)
            return {};
        // A copy counts only when its far corner lies inside the panel on both axes; copies placed
        // beyond the edge are skipped but still take their place in the column.
        if (position->At.X + board.Width <= PanelMils * Mil &&
            position->At.Y + board.Height <= PanelMils * Mil) {
            ++covered.Copies;
            covered.Area += static_cast<double>(board.Width) * static_cast<double>(board.Height);
        }
    }
    // A turned board has the same area, so the share is measured against the job's unturned area
    // in both cases.
    covered.Area /= AreaOf(items);
    return covered;
}

// Copies that are placed but marked Extra are left out, so the share covers only the job's own
// copies.
double PlacedAreaShare(const std::vector<zb::PackItem>& items, const zb::PackResult& result) {
    double placed = 0;
    for (const zb::PackedCopy& copy : result.Copies) {
        if (copy.Placed && !copy.Extra)
            placed += static_cast<double>(items[copy.Item].Board.Width) *
                      static_cast<double>(items[copy.Item].Board.Height);
    }
    return placed / AreaOf(items);
}

// The values are taken by copy, so sorting leaves the caller's vector in its order. An empty
// vector gives 0, as CopiesShort is when every job fits.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double SecondsOf(const auto& call) {
    const auto start = std::chrono::steady_clock::now();
    call();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// 500 copies of some designs, on a square panel that their boards cover to 70 %, then without a
// panel size.
void TimeLargeJob(std::uint64_t seed, std::size_t designs, zb::PackSettings settings) {
    // Adding designs to the seed makes the 5-design and 500-design jobs draw different sizes. Each
    // design gets 500 / designs copies: 100 each for 5 designs, 1 each for 500.
    Random random(seed + designs);
    std::vector<zb::PackItem> items;
    for (std::size_t design = 0; design < designs; ++design) {
        const std::int64_t width = random.Between(500, 2500) * Mil;
        const std::int64_t height = random.Between(500, 2500) * Mil;
        for (std::size_t copy = 0; copy < 500 / designs; ++copy)
            items.push_back({{width, height}, design});
    }
    // The side grows one mil at a time until 70 % of its square reaches the board area, so the
    // boards cover at most 70 % of the panel.
    std::int64_t side = 0;
    while (static_cast<double>(side) * static_cast<double>(side) * 0.70 < AreaOf(items))
        side += Mil;
    settings.PanelWidth = settings.PanelHeight = side;
    zb::PackResult onPanel, free;
    const double panelSeconds = SecondsOf([&] { onPanel = zb::Pack(items, settings); });
    // With both panel sides reset, the second Pack has no limit, and its Extent is the box its
    // placement needs.
    settings.PanelWidth.reset();
    settings.PanelHeight.reset();
    const double freeSeconds = SecondsOf([&] { free = zb::Pack(items, settings); });
    std::printf(
        "| %zu designs | %lld x %lld mils | %.3f s | %zu | %.3f s | %lld x %lld mils | %.3f |\n",
        designs, static_cast<long long>(side / Mil), static_cast<long long>(side / Mil),
        panelSeconds, onPanel.PlacedCount, freeSeconds,
        static_cast<long long>(free.Extent.Width / Mil),
        static_cast<long long>(free.Extent.Height / Mil),
        static_cast<double>(free.Extent.Width) * static_cast<double>(free.Extent.Height) /
            AreaOf(items));
}

}  // namespace

int main(int argc, char** argv) {
    int jobs = 1000;
    std::uint64_t seed = 14;
    // Options are read in pairs and unknown names are skipped with their value, so a last option
    // with no value after it is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view arg = argv[i];
        if (arg == "--jobs")
            jobs = std::atoi(argv[i + 1]);
        else if (arg == "--seed")
            seed = std::strtoull(argv[i + 1], nullptr, 10);
    }
    zb::PackSettings settings;
    // The packer works in layout units, so gaps and panel are converted here, and quarter turns
    // are allowed.
    settings.HorizontalGap = settings.VerticalGap = GapMils * Mil;
    settings.PanelWidth = settings.PanelHeight = PanelMils * Mil;
    settings.AllowTurns = true;

    Random random(seed);
    // One Rule collects each rule's results: how many jobs fit, every job's share of copies
    // placed, and the copy and area shares of the jobs that did not fully fit.
    struct Rule {
        int Fits = 0;
        std::vector<double> Copies, CopiesShort, AreaShort;  // shares placed; "Short": not all fit
    } column, packer;
    int packerFailsColumnJob = 0;
    std::vector<double> seconds, boxOverBoards;
    auto count = [&](Rule& rule, const std::vector<zb::PackItem>& items, std::size_t placed,
                     double area) {
        // A job fits a rule only when every copy is placed, so Fits grows by the bool of that
        // comparison.
        const double copies = static_cast<double>(placed) / static_cast<double>(items.size());
        rule.Fits += placed == items.size();
        rule.Copies.push_back(copies);
        if (placed < items.size()) {
            rule.CopiesShort.push_back(copies);
            rule.AreaShort.push_back(area);
        }
    };
    for (int job = 0; job < jobs; ++job) {
        const std::vector<zb::PackItem> items = MakePanelJob(random);
        const Covered asIs = ColumnRule(items, false);
        const Covered turned = ColumnRule(items, true);
        // The column rule's result is the better of the job as it is and wholly turned, judged by
        // copies kept; on a tie the job as it is wins.
        const Covered columnCovered = turned.Copies > asIs.Copies ? turned : asIs;
        zb::PackResult result;
        seconds.push_back(SecondsOf([&] { result = zb::Pack(items, settings); }));
        count(column, items, columnCovered.Copies, columnCovered.Area);
        count(packer, items, result.PlacedCount, PlacedAreaShare(items, result));
        // This counts jobs where the column rule keeps every copy and the packer does not fit them
        // all; any such job makes the exit status 1.
        packerFailsColumnJob += columnCovered.Copies == items.size() && !result.AllFit;
        // The ratio is the area of the packer's box over the boards' own area, so larger values
        // mean more empty space around the boards.
        if (result.AllFit)
            boxOverBoards.push_back(static_cast<double>(result.Extent.Width) *
                                    static_cast<double>(result.Extent.Height) / AreaOf(items));
    }
    double total = 0;
    for (const double s : seconds)
        total += s;

    std::printf("%d jobs, seed %llu, panel %d x %d mils, gaps %d mils, quarter turns allowed\n\n",
                jobs, static_cast<unsigned long long>(seed), PanelMils, PanelMils, GapMils);
    auto row = [&](const char* name, const Rule& rule, const std::string& time) {
        // Fits becomes a percentage of all jobs; the medians become percentages of copies or of
        // board area.
        std::printf("| %s | %.1f %% | %.1f %% | %.1f %% | %.1f %% | %s |\n", name,
                    100.0 * rule.Fits / jobs, 100 * Median(rule.Copies),
                    100 * Median(rule.CopiesShort), 100 * Median(rule.AreaShort), time.c_str());
    };
    std::printf(
        "| rule | jobs that fit | median copies placed | median copies placed, jobs not "
        "fitting | median board area placed, jobs not fitting | time per job (mean / max) "
        "|\n|---|---|---|---|---|---|\n");
    char time[64];
    // The mean is the total time over the job count; the maximum is the slowest single Pack call.
    std::snprintf(time, sizeof time, "%.1f ms / %.1f ms", 1e3 * total / jobs,
                  1e3 * *std::max_element(seconds.begin(), seconds.end()));
    row("column rule", column, "");
    row("packer", packer, time);
    std::printf("\nJobs the column rule fits and the packer does not: %d\n\n",
                packerFailsColumnJob);
    std::printf("Box of the boards over their area, median of the jobs that fit: %.3f\n\n",
                Median(boxOverBoards));
    std::printf(
        "| job of 500 copies | panel | time | placed | without panel size: time | box "
        "| box over board area |\n|---|---|---|---|---|---|---|\n");
    // The settings are passed by value, so each large job starts from the panel settings used for
    // the random jobs.
    for (const std::size_t designs : {5, 500})
        TimeLargeJob(seed, designs, settings);
    // The exit status is 0 only when the packer fits every job the column rule fits.
    return packerFailsColumnJob == 0 ? 0 : 1;
}
