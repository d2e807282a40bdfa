// zb_bench_gen: writes large, realistic layout projects for the benchmark. The output depends
// only on the arguments, so two runs of the benchmark combine the very same bytes.
//
//   zb_bench_gen --size BYTES [--seed N] [--board WxH] [--count N] [--drawable] OUT
//
// --board gives the board outline in millimetres (default from the size); with --count N,
// OUT is a folder that receives p0000.zbd, p0001.zbd, ... each of about BYTES. --drawable writes
// the layout program's own layer numbers (copper 12 to 15, silkscreen 7 and 8) and footprints in
// nanometres, so that a preview draws the copper it reads; the bytes are otherwise the same.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Both units are in nanometres: one millimetre is 1,000,000 and one mil is 25,400.
constexpr std::int64_t Mm = 1000000;  // layout units (nanometres)
constexpr std::int64_t Mil = 25400;

// splitmix64: small, fast and the same on every platform, unlike the standard distributions.
class Random {
  public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // The modulo maps Next() onto high - low + 1 values, so both ends can come out.
    std::int64_t Between(std::int64_t low, std::int64_t high) {  // inclusive
        return low + static_cast<std::int64_t>(Next() % static_cast<std::uint64_t>(high - low + 1));
    }
    // Chance(30) is true for 30 of the 100 values 0 to 99.
    bool Chance(int percent) { return Between(0, 99) < percent; }

  private:
    std::uint64_t state_;
};

// Latin-1 bytes, as names and texts of real projects have them.
const std::string Micro = "\xB5", Degree = "\xB0", EAcute = "\xE9", PlusMinus = "\xB1",
                  Copyright = "\xA9";
// Values and TextWords are picked by index with Between(0, size - 1), so every entry can be drawn.
const std::vector<std::string> Values = {
    "10K",   "4" + Micro + "7", "100n", "1" + Micro + "F", "470R", "22p",
    "BAT54", "LM317",           "2k2",  PlusMinus + "5%",  "0R",   "NTC 10K"};
const std::vector<std::string> TextWords = {"REV",
                                            "TOP",
                                            "V1.2",
                                            "GND",
                                            "R" + EAcute + "glage",
                                            "25" + Degree + "C",
                                            "SENSOR",
                                            "PWR",
                                            "LED",
                                            Copyright + "2024",
                                            "J1",
                                            "TEST"};

// Footprints are kept after writing so parts can name them and nets can choose pin numbers within
// their count.
struct Footprint {
    std::string Name;
    int Pins;
};

class Generator {
  public:
    // The offsets are drawn right after seeding and before any section, so the same seed always
    // gives the same board position; x0_ and y0_ are 0 to 50 mm.
    Generator(std::uint64_t seed, std::int64_t size, std::int64_t widthMm, std::int64_t heightMm,
              bool drawable)
        : random_(seed), size_(size), small_(size < 200'000), drawable_(drawable) {
        x0_ = random_.Between(0, 50) * Mm;
        y0_ = random_.Between(0, 50) * Mm;
        width_ = widthMm * Mm;
        height_ = heightMm * Mm;
    }

    // Budgets are shares of the requested size: 12 % footprints, 12 % parts, 3 % texts, and nets
    // get the rest minus 2000 bytes for headers, outline and cutouts. Example for 1,000,000 bytes:
    // if the first three come out at 121,500, 120,300 and 30,050 bytes, nets get 1,000,000 −
    // 273,850 = 726,150. Footprints must come before parts and parts before nets, because each
    // section reads the previous one's list.
    std::string Project() {
        std::string footprints, parts, nets, texts;
        MakeFootprints(footprints, size_ * 12 / 100);
        MakeParts(parts, size_ * 12 / 100);
        MakeTexts(texts, size_ * 3 / 100);
        const std::int64_t fixed =
            static_cast<std::int64_t>(footprints.size() + parts.size() + texts.size()) + 2000;
        MakeNets(nets, size_ - fixed);

        std::string out;
        // The extra 4096 bytes leave room for the headers and the budgets' overshoot, since each
        // loop stops only after the line that passes its budget.
        out.reserve(static_cast<std::size_t>(size_) + 4096);
        Line(out, "[options]");
        Line(out, "");
        Line(out, "file_version: 1.414");
        Line(out, "units: MIL");
        Line(out, "n_copper_layers: 4");
        Line(out, "grid_spacing: " + Num(25 * Mil));
        Line(out, "part_grid_spacing: " + Num(50 * Mil));
        Line(out, "default_trace_width: " + Num(10 * Mil));
        Line(out, "");
        Line(out, "[footprints]");
        Line(out, "");
        out += footprints;
        Line(out, "[board]");
        Line(out, "");
        MakeOutline(out);
        Line(out, "");
        Line(out, "[solder_mask_cutouts]");
        Line(out, "");
        MakeCutouts(out);
        Line(out, "");
        Line(out, "[parts]");
        Line(out, "");
        out += parts;
        Line(out, "");
        Line(out, "[nets]");
        Line(out, "");
        out += nets;
        Line(out, "");
        Line(out, "[texts]");
        Line(out, "");
        out += texts;
        Line(out, "");
        Line(out, "[end]");
        return out;
    }

  private:
    // Every line ends in CRLF, whatever the platform, so the bytes are the same everywhere.
    static void Line(std::string& out, std::string_view line) {
        out += line;
        out += "\r\n";
    }
    static std::string Num(std::int64_t value) { return std::to_string(value); }

    // Points keep a 1 mm margin inside the board: with x0_ 20 mm and a 40 mm board, X gives 21 to
    // 59 mm.
    std::int64_t X() { return x0_ + random_.Between(Mm, width_ - Mm); }
    std::int64_t Y() { return y0_ + random_.Between(Mm, height_ - Mm); }
    // Repeated entries weight the draw: 0 comes 3 times in 9, 90 twice, and 180, 270, 45 and 315
    // once each.
    std::int64_t Angle() {
        static const int angles[] = {0, 0, 0, 90, 90, 180, 270, 45, 315};
        return angles[random_.Between(0, 8)];
    }

    void MakeFootprints(std::string& out, std::int64_t budget) {
        const std::string kinds[] = {
            "R0805",   "C0603",   "SOT23", "SOIC8", "QFP64", "HDR2x10", "D" + EAcute + "coupl",
            "LED0805", "TSSOP20", "BGA256"};
        // The loop runs until the budget is passed and at least 4 footprints exist. Names cycle
        // through the ten kinds with the index after them, so every name is different.
        for (int n = 0; static_cast<std::int64_t>(out.size()) < budget || n < 4; ++n) {
            const int pins = static_cast<int>(random_.Between(2, small_ ? 12 : 64));
            const Footprint fp{kinds[n % 10] + "_" + Num(n), pins};
            footprints_.push_back(fp);
            Line(out, "name: \"" + fp.Name + "\"");
            // The numbers below are the same either way; only the units line changes with
            // drawable.
            Line(out, drawable_ ? "units: NM" : "units: MIL");
            const std::int64_t w = random_.Between(20, 400) * Mil,
                               h = random_.Between(20, 400) * Mil;
            // The selection rectangle and the four-corner outline both span ±w by ±h, with w and h
            // each drawn as 20 to 400 mils.
            Line(out, "sel_rect: " + Num(-w) + " " + Num(-h) + " " + Num(w) + " " + Num(h));
            Line(out, "outline_polygon: 1 " + Num(-w) + " " + Num(-h) + " 0");
            Line(out, "  next_corner: " + Num(-w) + " " + Num(h) + " 0");
            Line(out, "  next_corner: " + Num(w) + " " + Num(h) + " 0");
            Line(out, "  next_corner: " + Num(w) + " " + Num(-h) + " 0");
            Line(out, "  close_polygon: 0");
            Line(out, "n_pins: " + Num(fp.Pins));
            // Each pin lies at a random point inside the rectangle with a top pad; about 30 % also
            // get a bottom pad.
            for (int p = 1; p <= fp.Pins; ++p) {
                const std::string px = Num(random_.Between(-w, w)),
                                  py = Num(random_.Between(-h, h));
                Line(out, "  pin: \"" + Num(p) + "\" " + Num(60 * Mil) + " 0 " + px + " " + py);
                Line(out, "    top_pad: 2 " + Num(60 * Mil) + " " + Num(30 * Mil) + " " +
                              Num(30 * Mil) + " 0");
                if (random_.Chance(30))
                    Line(out, "    bottom_pad: 2 " + Num(60 * Mil) + " " + Num(30 * Mil) + " " +
                                  Num(30 * Mil) + " 0");
            }
            Line(out, "");
        }
    }

    void MakeOutline(std::string& out) {
        // A rectangle with chamfered corners; its box is exactly the board.
        const std::int64_t c = 3 * Mm;
        // The eight corners go round the board with each corner cut by 3 mm, so the outline's
        // extremes are exactly x0_ to x0_ + width_ and y0_ to y0_ + height_; the last corner
        // carries the flag 1.
        const std::int64_t xs[] = {x0_ + c,          x0_,          x0_,          x0_ + c,
                                   x0_ + width_ - c, x0_ + width_, x0_ + width_, x0_ + width_ - c};
        const std::int64_t ys[] = {
            y0_,           y0_ + c,           y0_ + height_ - c, y0_ + height_,
            y0_ + height_, y0_ + height_ - c, y0_ + c,           y0_};
        Line(out, "outline: 8 0");
        for (int i = 0; i < 8; ++i)
            Line(out, "  corner: " + Num(i + 1) + " " + Num(xs[i]) + " " + Num(ys[i]) + " 0 " +
                          (i == 7 ? "1" : "0"));
    }

    void MakeCutouts(std::string& out) {
        // Three 2 mm squares, each with its first corner at a random board point and reaching down
        // and left from it; the number after outline alternates 1, 2, 1.
        for (int k = 0; k < 3; ++k) {
            const std::int64_t x = X(), y = Y(), d = 2 * Mm;
            Line(out, "outline: 4 " + Num(k % 2 + 1));
            Line(out, "  corner: 1 " + Num(x) + " " + Num(y) + " 0 0");
            Line(out, "  corner: 2 " + Num(x) + " " + Num(y - d) + " 0 0");
            Line(out, "  corner: 3 " + Num(x - d) + " " + Num(y - d) + " 0 0");
            Line(out, "  corner: 4 " + Num(x - d) + " " + Num(y) + " 0 1");
        }
    }

    void MakeParts(std::string& out, std::int64_t budget) {
        static const char* refs[] = {"R", "C", "U", "D", "J", "Q", "L", "TP"};
        // Part numbers start at 1 and at least two parts are written. The letter is refs[n % 8],
        // so part 1 is C1 and part 8 is R8; the footprint is footprints_[n % count].
        for (int n = 1; static_cast<std::int64_t>(out.size()) < budget || n < 3; ++n) {
            const std::string ref = std::string(refs[n % 8]) + Num(n);
            const Footprint& fp = footprints_[static_cast<std::size_t>(n) % footprints_.size()];
            parts_.push_back({ref, fp.Pins});
            Line(out, "part: " + ref);
            Line(out, "  ref_text: 1016000 152400 " + Num(Angle()) + " -1524000 1524000 1");
            Line(out, "  package: \"" + fp.Name + "\"");
            Line(out, "  value: \"" +
                          Values[random_.Between(0, static_cast<std::int64_t>(Values.size()) - 1)] +
                          "\" 1016000 152400 0 -1524000 -2286000 1");
            Line(out, "  shape: \"" + fp.Name + "\"");
            // pos gives x, y, a side of 0 or 1 and a weighted angle.
            Line(out, "  pos: " + Num(X()) + " " + Num(Y()) + " " + Num(random_.Between(0, 1)) +
                          " " + Num(Angle()) + " 0");
        }
    }

    void MakeNets(std::string& out, std::int64_t budget) {
        for (int n = 0; static_cast<std::int64_t>(out.size()) < budget || n < 2; ++n) {
            // Every 25th net is a power net: multiples of 50 are named GND, the others VCC_3V3, so
            // 0 gives GND0, 25 gives VCC_3V3 25 and 50 gives GND50. Of the other nets, multiples
            // of 7 get the prefix with the Latin-1 byte and the rest N$.
            const bool power = n % 25 == 0;
            const std::string name = power ? (n % 50 == 0 ? "GND" : "VCC_3V3") + Num(n)
                                           : (n % 7 == 0 ? "Sig\xB5_" : "N$") + Num(n);
            // Each net has 2 to 8 pins; each picks a random part and one of that part's pins, so
            // the same pin can appear twice.
            const int pins = static_cast<int>(random_.Between(2, 8));
            Line(out, "net: \"" + name + "\" " + Num(pins) + " 1 0 0 0 0");
            for (int p = 1; p <= pins; ++p) {
                const auto& part = parts_[random_.Next() % parts_.size()];
                Line(out, "  pin: " + Num(p) + " " + part.Ref + "." +
                              Num(random_.Between(1, part.Pins)));
            }
            // A net with p pins gets p − 1 tracks of 2 to 14 vertices each; only the last vertex
            // is flagged 1, and a segment of 6 to 40 mils joins each vertex to the next.
            for (int c = 1; c < pins; ++c) {
                const int vertices = static_cast<int>(random_.Between(2, 14));
                Line(out, "  connect: " + Num(c) + " " + Num(c - 1) + " " + Num(c) + " " +
                              Num(vertices) + " 0");
                std::int64_t x = X(), y = Y();
                for (int v = 1; v <= vertices; ++v) {
                    Line(out, "    vtx: " + Num(v) + " " + Num(x) + " " + Num(y) + " " +
                                  Copper(random_.Between(1, 4)) + " " + Num(v == vertices) + " 0 0");
                    if (v < vertices)
                        Line(out, "    seg: " + Num(v) + " " + Copper(random_.Between(1, 4)) + " " +
                                      Num(random_.Between(6, 40) * Mil) + " 0 0");
                    x = Step(x, x0_, width_);
                    y = Step(y, y0_, height_);
                }
            }
            if (power) {
                // A copper pour: the long runs of area corner lines of real files.
                const int corners =
                    static_cast<int>(random_.Between(small_ ? 8 : 40, small_ ? 60 : 600));
                Line(out, "  area: 1 " + Num(corners) + " " + Copper(random_.Between(1, 4)) + " 0 1");
                std::int64_t x = X(), y = Y();
                for (int c = 1; c <= corners; ++c) {
                    Line(out, "    corner: " + Num(c) + " " + Num(x) + " " + Num(y) + " 0 " +
                                  Num(c == corners));
                    x = Step(x, x0_, width_);
                    y = Step(y, y0_, height_);
                }
            }
        }
    }

    // The next point of a track or pour: a short step that stays on the board.
    std::int64_t Step(std::int64_t at, std::int64_t origin, std::int64_t extent) {
        // A step is −5 to 5 half-millimetres, so −2.5 to 2.5 mm; a draw of −3 moves 1.5 mm back. A
        // step that would leave the 1 mm margin keeps the point where it is, which can repeat a
        // point.
        const std::int64_t next = at + random_.Between(-5, 5) * Mm / 2;
        if (next < origin + Mm || next > origin + extent - Mm)
            return at;
        return next;
    }

    void MakeTexts(std::string& out, std::int64_t budget) {
        // At least two texts are written, each of 1 to 4 words joined by single spaces.
        for (int n = 0; static_cast<std::int64_t>(out.size()) < budget || n < 2; ++n) {
            std::string words;
            const int count = static_cast<int>(random_.Between(1, 4));
            for (int w = 0; w < count; ++w)
                words +=
                    (w ? " " : "") +
                    TextWords[random_.Between(0, static_cast<std::int64_t>(TextWords.size()) - 1)];
            Line(out, "text: \"" + words + "\" " + Num(X()) + " " + Num(Y()) + " " +
                          Silk(random_.Between(1, 7)) + " " + Num(Angle()) + " " +
                          Num(random_.Between(0, 1)) + " " + Num(random_.Between(40, 100) * Mil) +
                          " " + Num(random_.Between(5, 12) * Mil));
        }
    }

    // Copper layer 1 to 4 and any layer 1 to 7 as written.
    std::string Copper(std::int64_t layer) const { return Num(drawable_ ? layer + 11 : layer); }
    // When drawable, copper layers 1 to 4 become 12 to 15, and layers 1, 3, 5 and 7 become
    // silkscreen 8 while 2, 4 and 6 become 7.
    std::string Silk(std::int64_t layer) const {
        return Num(drawable_ ? 7 + layer % 2 : layer);
    }

    struct Part {
        std::string Ref;
        int Pins;
    };

    // random_ is declared first, so it is built before the constructor body draws the board
    // offsets from it.
    Random random_;
    std::int64_t size_;
    bool small_;  // small projects have small footprints and pours
    bool drawable_;
    // The board's origin and size, in nanometres.
    std::int64_t x0_, y0_, width_, height_;
    // footprints_ is filled by MakeFootprints and read by MakeParts, and parts_ is filled by
    // MakeParts and read by MakeNets; the minimum counts of those loops keep both lists non-empty
    // before they are read with %.
    std::vector<Footprint> footprints_;
    std::vector<Part> parts_;
};

[[noreturn]] void Usage() {
    std::cerr << "usage: zb_bench_gen --size BYTES [--seed N] [--board WxH] [--count N] [--drawable] OUT\n";
    std::exit(2);
}

// Board size from the project size: denser files are bigger boards, within the 32-bit panel.
void DefaultBoard(std::int64_t size, std::int64_t& width, std::int64_t& height) {
    // Example: 15,000,000 bytes gets a 300 x 220 mm board, 2,000,000 gets 120 x 80 and 100,000
    // gets 40 x 30.
    if (size >= 10'000'000) {
        width = 300, height = 220;
    } else if (size >= 1'000'000) {
        width = 120, height = 80;
    } else {
        width = 40, height = 30;
    }
}

bool WriteFile(const std::string& path, const std::string& bytes) {
    // Binary mode writes the CRLF line ends byte for byte; the result is the stream's state after
    // the flush.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file.flush());
}

}  // namespace

int main(int argc, char** argv) {
    std::int64_t size = 0, seed = 1, count = 0, width = 0, height = 0;
    bool drawable = false;
    std::string out;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                Usage();
            return argv[++i];
        };
        // atoll reads a non-number as 0, and a size of 0 is rejected after the loop.
        if (arg == "--size") {
            size = std::atoll(value().c_str());
        } else if (arg == "--seed") {
            seed = std::atoll(value().c_str());
        } else if (arg == "--count") {
            count = std::atoll(value().c_str());
        } else if (arg == "--drawable") {
            drawable = true;
        } else if (arg == "--board") {
            const std::string board = value();
            // Both sides must parse; a side of 0 or less makes both come from DefaultBoard.
            if (std::sscanf(board.c_str(), "%ldx%ld", &width, &height) != 2)
                Usage();
        } else if (!arg.empty() && arg[0] != '-' && out.empty()) {
            out = arg;
        } else {
            Usage();
        }
    }
    if (size <= 0 || out.empty())
        Usage();
    if (width <= 0 || height <= 0)
        DefaultBoard(size, width, height);

    // Without a positive count, OUT is a single file.
    if (count <= 0)
        return WriteFile(out,
                         Generator(static_cast<std::uint64_t>(seed), size, width, height, drawable).Project())
                   ? 0
                   : 1;
    // Each project is seeded with seed + n, so the files differ and a rerun writes the same ones;
    // names are zero-padded to four digits.
    std::filesystem::create_directories(out);
    for (std::int64_t n = 0; n < count; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "p%04ld.zbd", static_cast<long>(n));
        const std::string project =
            Generator(static_cast<std::uint64_t>(seed + n), size, width, height, drawable).Project();
        // The first failed write stops the run with status 1.
        if (!WriteFile((std::filesystem::path(out) / name).string(), project))
            return 1;
    }
    return 0;
}
