#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <polyclipping/clipper.hpp>

#include "ProjectReadCheck.h"

namespace zb::test {

// A point of a fab panel file, in nanometres.
struct FabPoint {
    std::int64_t X = 0, Y = 0;
    bool operator==(const FabPoint&) const = default;
};
using FabRing = std::vector<FabPoint>;

// A board of the panel as the plan places it: its box and, where the board is not a rectangle,
// its outline there (empty: the box is the outline).
struct FabBoard {
    std::string Prefix;
    std::int64_t MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
    FabRing Outline = {};
};

// What the panel is to be: its ordered size, the routed gaps and the boards in it, and which of
// the panel's items it has.
// A box on the panel that tabs and bites keep the clearance from: a part's body, say.
struct FabKeepClear {
    std::string What;
    std::int64_t MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
};

struct FabExpect {
    std::int64_t Width = 0, Height = 0;
    std::int64_t HorizontalGap = 0, VerticalGap = 0;
    std::vector<FabBoard> Boards;
    bool Bites = true, ToolingHoles = true, Fiducials = true;
    // Where machines look for the marks: the fiducials' copper clear of the conveyor's clamps,
    // the tooling holes' edges clear of the panel's edge and, along the rail, of its corners.
    std::int64_t FiducialFromEdge = 3000000, ToolingFromEdge = 1500000, ToolingFromCorner = 5000000;
    // How far a bite's centre lies inside its board's edge, and how far from the nearest bite of
    // its tab (0: not looked at), measured along the edge.
    std::int64_t BiteInset = 0;
    std::int64_t BitePitch = 0;
    // Kept between every bite's centre and the copies' pads (0: not looked at), and between every
    // tab and the boxes.
    std::int64_t Clearance = 0;
    std::vector<FabKeepClear> KeepClear = {};
    // A tab meets its board along no more than its width on an edge as steep as 45 degrees:
    // longer, it wraps round a notch or a corner (0: not looked at).
    std::int64_t TabWidth = 0;
    // Boards scored apart: edge to edge and against the frame, no routed gap and no tab, every
    // board edge inside the panel on a scoring line straight across it, drawn ScoreWidth wide
    // (0: not looked at).
    bool Scored = false;
    std::int64_t ScoreWidth = 0;
};

// Reads a fab panel's text and lists what a board house or an assembly line would refuse: a tab
// that fills a notch, a bite or tab within the clearance of a copy's pad or a box to keep clear,
// a bite off the inset from its board's edge or off the pitch from its tab's nearest other; the
// faults of CheckProjectRead; an edge that is not one outer ring of the panel's size with holes
// in it; a board outside it, not all material, held by fewer than two tabs, or closer than the
// gap to another; a routed hole narrower than the gap; a mouse bite off its board's edge or
// outside a tab, a tab without one; a tooling hole or fiducial off the frame or too near an
// edge, tooling holes at other corners than the lower left, lower right and upper left, a
// fiducial's copper or a tooling hole nearer the panel's outer edge (or a hole its corner) than
// machines allow; options that repeat the panel; panel names on copies' items and the other way
// round; more parts than the older version reads; of a scored panel, a routed hole between the
// boards or the frame, a board edge inside the panel without its scoring line, a scoring line
// that is not straight across the panel, runs through a board or bounds none, or crosses a
// tooling hole or fiducial, and cam_layers without the scribing layer. Each fault names its line
// where it has one (0 for one of the whole panel).
std::vector<ReadFault> CheckFabPanel(std::string_view panel, const FabExpect& expect);

// The faults one a line, "line N: what", or "what" alone for those of the whole panel.
std::string FabFaultText(const std::vector<ReadFault>& faults);

// The corners of every board outline of a project, each outline one ring, in the file's order.
std::vector<FabRing> BoardOutlines(std::string_view project);

// The reading behind CheckFabPanel: the lines of a fab panel that its checks look at, footprint
// lengths in nanometres.
namespace fab_check {

namespace cl = ClipperLib;
using read_check::Cat;
using Tokens = std::vector<std::string_view>;

constexpr std::int64_t Micron = 1000;
constexpr double OnEdge = 10 * Micron;  // a mouse bite's centre from its board's edge
// Two bites across a corner of a flattened curve stand a little nearer than along it.
constexpr double OffPitch = 50 * Micron;
constexpr double Slack = Micron;  // the plan writes lengths to 0.01 mil
// The band just outside a board where its tabs cross into the gap: off the board by more than
// the plan's rounding, and well inside any gap.
constexpr double BandFrom = 5 * Micron, BandTo = 50 * Micron;
constexpr double Speck = 1e8;  // nm², 10 x 10 µm: less is rounding, not material
constexpr std::size_t OlderPartLimit = 5000;

struct Pad {
    int Shape = 0;
    std::int64_t Width = 0;
};
// A copy's pad, as the least it covers: a disc of its width about its pin.
struct CopperDot {
    FabPoint At;
    double Radius = 0;
    std::string Name;  // "R1.2"
};
struct Pin {
    std::string Name;
    std::int64_t Hole = 0, X = 0, Y = 0;
    std::map<std::string, Pad, std::less<>> Pads;  // by keyword
    int Shape(std::string_view pad) const {
        const auto at = Pads.find(pad);
        return at == Pads.end() ? 0 : at->second.Shape;
    }
    std::int64_t Width(std::string_view pad) const {
        const auto at = Pads.find(pad);
        return at == Pads.end() ? 0 : at->second.Width;
    }
};
struct Part {
    std::string Name, Shape;
    std::size_t Line = 0;
    std::int64_t X = 0, Y = 0;
    int Side = 0;
    double Angle = 0;
};
struct Ring {
    std::size_t Line = 0;
    FabRing Corners;
};
struct Option {
    std::string Key;
    std::int64_t Value = 0;
    std::size_t Line = 0;
};
// An open line of `[graphics]`: its corner count, layer and width, and the corners that follow.
struct Graphic {
    std::size_t Line = 0;
    std::int64_t Corners = 0, Layer = 0, Width = 0;
    FabRing Points;
};
constexpr std::int64_t ScribingLayer = 6;
constexpr std::int64_t ScribingCamBit = std::int64_t(1) << 23;

struct Panel {
    bool Newer = false;
    std::vector<Option> Options;
    std::vector<Graphic> Graphics;
    std::map<std::string, std::vector<Pin>, std::less<>> Footprints;
    std::vector<Ring> Rings;
    std::vector<Part> Parts;
};

inline Tokens Split(std::string_view raw) {
    Tokens tokens;
    for (std::size_t at = raw.find_first_not_of(" \t"); at != raw.npos;
         at = raw.find_first_not_of(" \t", at)) {
        const bool quoted = raw[at] == '"';
        const std::size_t from = at + quoted;
        const std::size_t to =
            std::min(quoted ? raw.find('"', from) : raw.find_first_of(" \t", at), raw.size());
        tokens.push_back(raw.substr(from, to - from));
        at = std::min(to + quoted, raw.size());
    }
    return tokens;
}

inline std::string_view Text(const Tokens& t, std::size_t k) {
    return k < t.size() ? t[k] : std::string_view();
}
inline double Number(const Tokens& t, std::size_t k) {
    return std::strtod(std::string(Text(t, k)).c_str(), nullptr);
}
inline std::int64_t Nm(const Tokens& t, std::size_t k, std::int64_t unit = 1) {
    return std::llround(Number(t, k) * double(unit));
}

// The lines of a file, CR LF or LF, split into tokens, with their numbers from 1.
template <typename Visit>
void EachLine(std::string_view text, Visit visit) {
    for (std::size_t start = 0, number = 1; start < text.size(); ++number) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view raw = text.substr(start, end - start);
        start = end + 1;
        if (raw.ends_with('\r'))
            raw.remove_suffix(1);
        if (const Tokens t = Split(raw); !t.empty())
            visit(t, number);
    }
}

// Board outlines as rings: a file before contour numbers ends a ring with its last corner, a
// later one numbers the contours of an outline.
struct RingReader {
    std::vector<Ring>& Rings;
    bool Contours = false;
    std::size_t OutlineLine = 0;
    bool Fresh = true;
    std::int64_t Contour = 0;

    void Read(const Tokens& t, std::size_t number) {
        if (t[0] == "outline:") {
            OutlineLine = number;
            Fresh = true;
        } else if (t[0] == "corner:") {
            const std::int64_t last = Nm(t, 5);
            if (Fresh || (Contours && last != Contour))
                Rings.push_back({OutlineLine, {}});
            Fresh = !Contours && last == 1;
            Contour = last;
            Rings.back().Corners.push_back({Nm(t, 2), Nm(t, 3)});
        }
    }
};

class PanelReader {
  public:
    Panel Read(std::string_view text) && {
        EachLine(text, [&](const Tokens& t, std::size_t number) {
            if (t[0].starts_with('['))
                section_ = t[0];
            else if (section_ == "[options]")
                Option(t, number);
            else if (section_ == "[footprints]")
                Footprint(t);
            else if (section_ == "[board]")
                rings_.Read(t, number);
            else if (section_ == "[parts]")
                Part(t, number);
            else if (section_ == "[graphics]")
                Graphic(t, number);
        });
        return std::move(panel_);
    }

  private:
    void Option(const Tokens& t, std::size_t number) {
        if (t[0] == "file_version:") {
            panel_.Newer = Number(t, 1) >= read_check::NewerFrom - 1e-9;
            rings_.Contours = Number(t, 1) >= read_check::ContoursFrom - 1e-9;
        } else if (t[0].starts_with("cam_"))
            panel_.Options.push_back({std::string(t[0]), Nm(t, 1), number});
    }

    void Footprint(const Tokens& t) {
        const std::string_view key = t[0];
        if (key == "name:") {
            pins_ = &panel_.Footprints[std::string(Text(t, 1))];
            unit_ = 1;
        } else if (key == "units:") {
            unit_ = std::max<std::int64_t>(1, read_check::NanometresPer(Text(t, 1)));
        } else if (key == "pin:" && pins_) {
            pins_->push_back(
                {std::string(Text(t, 1)), Nm(t, 2, unit_), Nm(t, 3, unit_), Nm(t, 4, unit_), {}});
        } else if (pins_ && !pins_->empty() &&
                   (key.ends_with("_pad:") || key.ends_with("_mask:") ||
                    key.ends_with("_paste:"))) {
            pins_->back().Pads[std::string(key)] = {int(Nm(t, 1)), Nm(t, 2, unit_)};
        }
    }

    void Graphic(const Tokens& t, std::size_t number) {
        if (t[0] == "line:")
            panel_.Graphics.push_back({number, Nm(t, 1), Nm(t, 3), Nm(t, 4), {}});
        else if (t[0] == "corner:" && !panel_.Graphics.empty())
            panel_.Graphics.back().Points.push_back({Nm(t, 2), Nm(t, 3)});
    }

    void Part(const Tokens& t, std::size_t number) {
        if (t[0] == "part:")
            panel_.Parts.push_back({std::string(Text(t, 1)), "", number});
        if (panel_.Parts.empty())
            return;
        fab_check::Part& part = panel_.Parts.back();
        if (t[0] == "shape:")
            part.Shape = Text(t, 1);
        if (t[0] == "pos:")
            part = {part.Name, part.Shape,    part.Line,   Nm(t, 1),
                    Nm(t, 2),  int(Nm(t, 3)), Number(t, 4)};
    }

    Panel panel_;
    std::string_view section_;
    std::vector<Pin>* pins_ = nullptr;  // of the footprint being read
    std::int64_t unit_ = 1;             // its nanometres per unit
    RingReader rings_{panel_.Rings};
};

inline std::string Mm(double nm) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", nm / 1e6);
    return text;
}
inline std::string At(FabPoint p) {
    return Cat("(", Mm(double(p.X)), ", ", Mm(double(p.Y)), ") mm");
}

// A ring as the clipper takes it, and turned counter-clockwise.
inline cl::Path ToPath(const FabRing& ring) {
    cl::Path path;
    for (const FabPoint& p : ring)
        path.emplace_back(p.X, p.Y);
    return path;
}
inline cl::Path Positive(cl::Path path) {
    if (!cl::Orientation(path))
        cl::ReversePath(path);
    return path;
}
// How far a point is from a board's box; 0 inside it.
inline double ToBox(FabPoint p, const FabBoard& b) {
    return std::hypot(double(std::max({b.MinX - p.X, std::int64_t(0), p.X - b.MaxX})),
                      double(std::max({b.MinY - p.Y, std::int64_t(0), p.Y - b.MaxY})));
}
inline FabRing BoxRing(const FabBoard& b) {
    return {{b.MinX, b.MinY}, {b.MaxX, b.MinY}, {b.MaxX, b.MaxY}, {b.MinX, b.MaxY}};
}

// A pin's place: its part's angle turns clockwise, a part on the bottom is mirrored in x.
inline FabPoint Place(const Part& part, const Pin& pin) {
    const double a = part.Angle * std::numbers::pi / 180, c = std::cos(a), s = std::sin(a);
    const double x = part.Side == 1 ? -double(pin.X) : double(pin.X), y = double(pin.Y);
    return {part.X + std::llround(x * c + y * s), part.Y + std::llround(-x * s + y * c)};
}

enum class Kind { Copy, Bite, ToolingHole, Fiducial, Unknown };
inline Kind KindOf(std::string_view name) {
    return !name.starts_with("PNL-")     ? Kind::Copy
           : name.starts_with("PNL-MB")  ? Kind::Bite
           : name.starts_with("PNL-TH")  ? Kind::ToolingHole
           : name.starts_with("PNL-FID") ? Kind::Fiducial
                                         : Kind::Unknown;
}

// A hole without copper, or a copper dot in a wider opening of the mask without paste.
inline bool PinFits(Kind kind, const Pin& pin) {
    if (kind == Kind::Fiducial)
        return pin.Hole == 0 && pin.Shape("top_pad:") != 0 && pin.Shape("top_mask:") != 0 &&
               pin.Width("top_mask:") > pin.Width("top_pad:") && pin.Shape("top_paste:") == 0;
    if (kind != Kind::Bite && kind != Kind::ToolingHole)
        return true;
    return pin.Hole > 0 && std::all_of(pin.Pads.begin(), pin.Pads.end(),
                                       [](const auto& pad) { return pad.second.Shape == 0; });
}

// The checks of CheckFabPanel, one function for each kind of item, adding to `faults`.
class Checker {
  public:
    Checker(Panel panel, const FabExpect& expect, std::vector<ReadFault>& faults);

    void Run() {
        Options();
        Names();
        Rings();
        Boards();
        FrameHolds();
        Holes();
        Bites();
        FrameItems();
        Scores();
        Clearances();
        TabFaces();
    }

  private:
    void Fault(std::size_t line, std::string what) { faults_.push_back({line, std::move(what)}); }

    int InRegion(FabPoint p) const;   // 1 inside the material, 0 outside, -1 on an edge
    double ToEdge(FabPoint p) const;  // the nearest routed edge's distance
    double ToOuterEdge(FabPoint p) const;
    double AlongFromCorner(FabPoint p) const;  // from the nearest corner of the outer ring
    void MarkDistances(const Part& part, const Pin& pin, bool fiducial, const std::string& item);

    const std::vector<Pin>* PinsOf(const Part& part) const {
        const auto at = p_.Footprints.find(part.Shape);
        return at == p_.Footprints.end() ? nullptr : &at->second;
    }

    std::size_t LineOf(std::size_t ring) const { return p_.Rings[ring].Line; }

    void Options();
    void Names();
    void Rings();
    void Boards();
    void BoardGaps(std::size_t board);
    void FrameHolds();
    void Holes();
    bool OneBoardsOwn(const cl::Path& piece, const cl::Path& hole) const;
    struct BiteAt {
        FabPoint At;
        std::size_t Line = 0;
        std::string Name;
    };
    void Bites();
    void BitePitch(const std::vector<BiteAt>& row);
    void FrameItems();
    void Scores();
    void ScoreLine(const Graphic& line, std::vector<std::int64_t>& xs,
                   std::vector<std::int64_t>& ys);
    void Clearances();
    void TabFaces();

    Panel p_;
    const FabExpect& e_;
    std::vector<ReadFault>& faults_;
    cl::Paths region_;          // the edge's rings, to be read even-odd
    std::vector<int> depth_;    // how many rings hold each ring
    std::vector<bool> cutout_;  // a hole inside a board: the board's own
    std::optional<std::size_t> outer_;
    std::vector<cl::Path> boards_;  // each board's outline, counter-clockwise
    std::vector<cl::Paths> tabs_;   // for each board, where the material crosses its band
    struct Mark {
        FabPoint At;
        double Radius = 0;
        std::string Item;
        std::size_t Line = 0;
    };
    std::vector<Mark> marks_;  // the tooling holes and fiducials, for the scores to keep off
};

}  // namespace fab_check
}  // namespace zb::test
