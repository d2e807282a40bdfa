#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace zb::test {

// One thing that the layout program would fault on: the line (from 1) and what is wrong there.
struct ReadFault {
    std::size_t Line = 0;
    std::string What;

    bool operator==(const ReadFault&) const = default;
};

void PrintTo(const ReadFault& fault, std::ostream* out);

// Reads a project's text as the layout program reads it: the sections in their order, every
// line a keyword of its section with its parameters, the counts that lines declare against the
// lines that follow, the names and numbers that point elsewhere in the file, the contours that
// corners end or number, and each connection's ends on the pins that it names. Lists the
// faults in the order of the lines; empty when the project reads cleanly. Line ends may be CR LF
// or LF.
std::vector<ReadFault> CheckProjectRead(std::string_view text);

// The faults one a line, as "line N: what", for test messages.
std::string FaultText(const std::vector<ReadFault>& faults);

// The reader behind CheckProjectRead. Each line is looked up in a table of keywords by section,
// which gives its parameters and the simple rules; a keyword that declares the lines after it,
// or points at other lines, has a handler of its own.
namespace read_check {

enum class Sec { Options, Footprints, Board, Cutouts, Graphics, Parts, Nets, Texts, Merges, End };

struct Line {
    struct Token {
        std::string_view Text;
        bool Quoted = false;
    };
    std::size_t Number = 0;
    std::string_view Keyword = {};  // the first token, colon and all; empty on a blank line
    std::vector<Token> Params = {};
    bool Broken = false;  // a quoted string runs to its end

    bool Blank() const { return Keyword.empty() && Params.empty() && !Broken; }
    std::string_view Text(std::size_t k) const { return Params[k].Text; }
};

inline constexpr double NewerFrom = 2.0199;
// From this version on the fifth field of a corner numbers its contour instead of ending it.
inline constexpr double ContoursFrom = 2.0;

// A place in nanometres, as a pin of a footprint or of a placed part.
struct Spot {
    double X = 0, Y = 0;
};

// Where a part stands: its position, side and angle in degrees, turned clockwise.
struct Placement {
    Spot At;
    bool Bottom = false;
    double Angle = 0;

    // A pin at `pin` of the part's footprint, on the board: x negated first on the bottom.
    Spot Place(Spot pin) const;
};

template <typename... Parts>
std::string Cat(const Parts&... parts) {
    std::string text;
    auto add = [&](const auto& part) {
        if constexpr (std::is_arithmetic_v<std::decay_t<decltype(part)>>)
            text += std::to_string(part);
        else
            text += std::string_view(part);
    };
    (add(parts), ...);
    return text;
}

std::optional<double> Decimal(std::string_view text);
std::int64_t NanometresPer(std::string_view units);  // 0 for none of MIL, MM and NM

class Reader;
using Handler = void (Reader::*)(const Line&);

// Parameters by letter: q a quoted string, w a name, u units (MIL, MM or NM), i an integer of 32
// bits, n a footprint length in the footprint's units (32 bits in nanometres), d a decimal
// number, * any number of integers more. "-": not read in that version.
struct Keyword {
    Sec In;
    std::string_view Name, Older, Newer;
    Handler Read = nullptr;
    bool Child = false;  // read only right after the line that declares it
    int CopperAt = -1;   // the parameter that is a copper layer
    int MergeAt = -1;    // the parameter that is a merge group (newer version)
    struct {
        int At = -1;
        std::int64_t Low = 0, High = 0;
    } Range = {};         // a parameter of a few values
    bool Unique = false;  // its first parameter is a name that no other line of its kind has
};

class Reader {
  public:
    explicit Reader(std::string_view text);
    std::vector<ReadFault> Faults() &&;

    // The handlers of the table.
    void Version(const Line& l) {
        hasVersion_ = true;
        const double version = Decimal(l.Text(0)).value_or(0);
        newer_ = version >= NewerFrom - 1e-9;
        contours_ = version >= ContoursFrom - 1e-9;
    }

    void LayerCount(const Line& l) { copperLayers_ = int(Int(l, 0)); }

    void Footprint(const Line& l) {
        footprint_ = l.Text(0);
        unitNm_ = 0;
        unitsMissed_ = false;
        const auto [at, added] = footprints_.try_emplace(footprint_);
        spare_.clear();
        pins_ = added ? &at->second : &spare_;  // a second one's pins are its own
        FollowAny({"units:", "sel_rect:", "outline_polygon:", "n_pins:"});
    }

    void FootprintUnits(const Line& l) { unitNm_ = NanometresPer(l.Text(0)); }

    void Polygon(const Line& l) {
        FollowAny({"next_corner:"});
        const Line* next = Peek();
        Check(next && next->Keyword == "close_polygon:", l, "outline_polygon: is not closed");
        FollowAny({"close_polygon:"});
    }

    void PinCount(const Line& l) { Follow(l, Int(l, 0), "pins", "pin:", "pin:"); }

    void FootprintPin(const Line& l) {
        const Spot at{Decimal(l.Text(2)).value_or(0) * double(unitNm_),
                      Decimal(l.Text(3)).value_or(0) * double(unitNm_)};
        const auto [pin, added] = pins_->try_emplace(l.Text(0), at);
        if (!added)
            pin->second.reset();  // which of the two a net means is not known
        Check(added, l, Cat("a second pin \"", l.Text(0), "\" in footprint \"", footprint_, "\""));
        FollowAny({"top_pad:", "inner_pad:", "bottom_pad:", "top_mask:", "top_paste:",
                   "bottom_mask:", "bottom_paste:"});
    }

    void Outline(const Line& l) {
        Check(Int(l, 1) == outlines_, l,
              Cat("outline index ", Int(l, 1), " where ", outlines_, " is due"));
        ++outlines_;
        Shape(l);
    }

    void Shape(const Line& l) { Corners(l, Int(l, 0)); }

    // A graphic's corners need not close: two make a contour.
    void Stroke(const Line& l) { Corners(l, Int(l, 0), 2); }

    void Part(const Line& l) {
        part_ = l.Text(0);
        shaped_ = false;
        parts_.try_emplace(part_);
        FollowAny({"ref_text:", "package:", "value:", "shape:", "pos:", "merge:"});
        Check(shaped_, l, Cat("part ", part_, " has no shape: line"));
    }

    void PartShape(const Line& l) {
        shaped_ = true;
        Check(footprints_.contains(l.Text(0)), l,
              Cat("shape \"", l.Text(0), "\" is no footprint of [footprints]"));
        if (parts_[part_].empty())
            parts_[part_] = l.Text(0);
    }

    void PartPosition(const Line& l) {
        // A position that does not read places no pin.
        for (std::size_t k = 0; k < 4; ++k)
            if (!IsInteger(l.Text(k)))
                return (void)placements_.erase(part_);
        placements_[part_] = {
            {double(Int(l, 0)), double(Int(l, 1))}, Int(l, 2) == 1, double(Int(l, 3))};
    }

    void Net(const Line& l) {
        netLine_ = l.Number;
        netPinCount_ = Int(l, 1);
        netPins_.clear();
        Follow(l, Int(l, 1), "pins", "pin:", "pin:");
        Follow(l, Int(l, 2), "connections", "connect:", "connect:");
        Follow(l, Int(l, 3), "areas", "area:", "area:");
    }

    void NetPin(const Line& l) {
        const std::string_view name = l.Text(1);
        netPins_.push_back(name);
        const std::size_t dot = name.find('.');
        const auto part = parts_.find(name.substr(0, dot));
        if (dot == name.npos || part == parts_.end())
            return Fault(l, Cat("pin ", name, " names no part of [parts] (REF.PIN)"));
        const auto footprint = footprints_.find(part->second);
        Check(footprint == footprints_.end() || footprint->second.contains(name.substr(dot + 1)), l,
              Cat("pin ", name, ": footprint \"", part->second, "\" has no such pin"));
        const auto [seen, added] = pinNets_.try_emplace(std::string(name), netLine_);
        Check(added, l, Cat("pin ", name, " is in the net of line ", seen->second, " already"));
    }

    void Connect(const Line& l) {
        const std::int64_t start = Int(l, 1), end = Int(l, 2), segments = Int(l, 3);
        Check(start >= 0 && start < netPinCount_ && end >= -1 && end < netPinCount_, l,
              Cat("connect: from pin ", start, " to ", end, " of a net of ", netPinCount_,
                  " pins (from 0; -1 for none)"));
        const std::int64_t due = segments < 0 ? segments : 2 * segments + 1;
        const std::size_t faults = faults_.size();
        const std::vector<const Line*> read =
            Follow(l, due, Cat("vtx: and seg: lines (", segments, " segments)"), "vtx:", "seg:");
        // Where the lines themselves are wrong, their ends say nothing more.
        if (due <= 0 || std::int64_t(read.size()) != due || faults_.size() != faults)
            return;
        OnPin(*read.front(), start, "first");
        if (end >= 0)
            OnPin(*read.back(), end, "last");
    }

    void Area(const Line& l) { Corners(l, Int(l, 1)); }

    void Text(const Line& l) {
        const std::size_t numbers = l.Params.size() - 1;
        Check(numbers == 7 || numbers == 8 || (newer_ && numbers == 10), l,
              Cat("text: has ", numbers, " numbers after its string where ",
                  newer_ ? "7, 8 or 10" : "7 or 8", " are read"));
        if (newer_ && numbers == 10)
            mergeRefs_.emplace_back(l.Number, Int(l, 9));
        FollowAny({"text_line:", "selection:"});
    }

    void MergeGroup(const Line&) { ++merges_; }

  private:
    void Top(const Line& line);
    void Open(const Line& line);
    void Read(const Line& line);
    void Rules(const Keyword& keyword, const Line& line);
    std::optional<bool> Fits(const Line& line, std::string_view pattern);
    bool FitsOne(const Line& line, std::size_t k, char letter);
    const Line* Peek();
    std::vector<const Line*> Follow(const Line& owner, std::int64_t count, std::string_view what,
                                    std::string_view even, std::string_view odd);
    void FollowAny(std::initializer_list<std::string_view> kinds);
    void Corners(const Line& owner, std::int64_t count, std::size_t least = 3);
    void Contours(const std::vector<const Line*>& corners, std::size_t least);
    void OnPin(const Line& vertex, std::int64_t pin, std::string_view which);
    void Fault(const Line& line, std::string what) {
        faults_.push_back({line.Number, std::move(what)});
    }
    void Check(bool holds, const Line& line, std::string what) {
        if (!holds)
            Fault(line, std::move(what));
    }

    static std::int64_t Int(const Line& l, std::size_t k);
    static bool IsInteger(std::string_view text);

    std::vector<Line> lines_;
    std::size_t at_ = 0;            // the next line to read
    std::optional<Sec> in_;         // none before the first header and in a section not read
    std::size_t sectionsSeen_ = 0;  // the known headers passed, in their order
    bool started_ = false, ended_ = false, newer_ = false, hasVersion_ = false;
    bool contours_ = false;  // corners number their contours
    int copperLayers_ = 2;
    std::int64_t unitNm_ = 0;  // of the footprint being read; 0 before its units line
    bool unitsMissed_ = false, shaped_ = false;
    std::string_view footprint_, part_;
    // By name, in nanometres; none for a name given twice.
    using Pins = std::map<std::string_view, std::optional<Spot>>;
    Pins* pins_ = nullptr;  // of the footprint being read
    Pins spare_;
    std::map<std::string_view, Pins> footprints_;
    std::map<std::string_view, std::string_view> parts_;  // with their footprint
    std::map<std::string_view, Placement> placements_;
    std::map<std::string_view, std::set<std::string_view>> names_;  // by keyword
    std::map<std::string, std::size_t> pinNets_;  // REF.PIN and the line of its net
    std::vector<std::string_view> netPins_;       // of the net being read, in order
    std::size_t netLine_ = 0;
    std::int64_t outlines_ = 0, netPinCount_ = 0, merges_ = 0;
    std::vector<std::pair<std::size_t, std::int64_t>> mergeRefs_;  // line, group
    std::vector<ReadFault> faults_;
};

}  // namespace read_check
}  // namespace zb::test
