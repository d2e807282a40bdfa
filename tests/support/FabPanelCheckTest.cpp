// The fab panel check on a small panel drawn by hand: it reads cleanly as drawn and in a few
// variants, and each case below breaks one rule of it, which the check must name.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "FabPanelCheck.h"

namespace zb::test {
namespace {

using read_check::Cat;

// Millimetres to whole nanometres, rounded to the nearest: 6.1 gives 6100000, the unit every
// FabPoint and FabExpect length is in.
std::int64_t Mm(double mm) {
    return std::llround(mm * 1e6);
}

// The corners run lower left, lower right, upper right, upper left, so with x0 < x1 and y0 < y1
// the ring is counter-clockwise; Box(0, 0, 60, 30) gives (0, 0), (60000000, 0), (60000000,
// 30000000), (0, 30000000).
FabRing Box(double x0, double y0, double x1, double y1) {
    return {{Mm(x0), Mm(y0)}, {Mm(x1), Mm(y0)}, {Mm(x1), Mm(y1)}, {Mm(x0), Mm(y1)}};
}

// Keeps the corners in the order given, so the ring turns whichever way it is written.
FabRing Ring(std::initializer_list<std::pair<double, double>> corners) {
    FabRing ring;
    for (const auto& [x, y] : corners)
        ring.push_back({Mm(x), Mm(y)});
    return ring;
}

// X and Y are millimetres, turned into nanometres only when written; Side 1 is the bottom, which
// the checker mirrors in x, and Angle is whole degrees.
struct PanelPart {
    std::string Name, Footprint;
    double X = 0, Y = 0;
    int Side = 0, Angle = 0;
};

// A panel to write: the edge's rings, the parts, and lines of the text replaced once written.
struct Drawing {
    // Picks the file version written, 2.032 or 1.414, and with it how outlines end their rings,
    // which sections appear and the text's layer.
    bool Newer = false;
    std::vector<FabRing> Rings;
    std::vector<PanelPart> Parts;
    // Each pair replaces the first occurrence of its first text once the whole file is written, so
    // an edit can reach any section, the footprints included.
    std::vector<std::pair<std::string, std::string>> Edits;
    FabExpect Expect;
    std::string Graphics;  // the newer version's graphics section
};

const char* const Footprints = R"([footprints]
name: "A_R0805"
units: NM
n_pins: 2
  pin: "1" 0 -1016000 0 0
    top_pad: 3 1000000 650000 650000 0
  pin: "2" 0 1016000 0 0
    top_pad: 3 1000000 650000 650000 0
name: "PNL-MB-24MIL-3"
units: NM
n_pins: 3
  pin: "1" 609600 0 -1000000 0
    top_pad: 0 0 0 0 0
  pin: "2" 609600 0 0 0
    top_pad: 0 0 0 0 0
  pin: "3" 609600 0 1000000 0
    top_pad: 0 0 0 0 0
name: "PNL-MB-24MIL-3R"
units: MM
n_pins: 3
  pin: "1" 0.6096 0 0 0
  pin: "2" 0.6096 1 0 0
  pin: "3" 0.6096 2 0 0
name: "PNL-NPTH-79MIL"
units: NM
n_pins: 1
  pin: "1" 2006600 0 0 0
    top_pad: 0 0 0 0 0
    inner_pad: 0 0 0 0 0
    bottom_pad: 0 0 0 0 0
name: "PNL-FIDUCIAL"
units: NM
n_pins: 1
  pin: "1" 0 0 0 0
    top_pad: 1 1000000 500000 500000 500000
    top_mask: 1 2000000 1000000 1000000 1000000
    top_paste: 0 0 0 0 0

)";

std::string Write(const Drawing& d) {
    std::string text =
        Cat("[options]\nfile_version: ", d.Newer ? "2.032" : "1.414",
            "\nunits: MM\nn_copper_layers: 2\ncam_n_x: 1\ncam_n_y: 1\n\n", Footprints, "[board]\n");
    for (std::size_t k = 0; k < d.Rings.size(); ++k) {
        // The newer version's outline line carries " 0 0 -1"; the older one stops after the ring's
        // index.
        text += Cat("outline: ", d.Rings[k].size(), " ", k, d.Newer ? " 0 0 -1\n" : "\n");
        // Corners are numbered from 1 with nanometre coordinates; the older version flags the
        // ring's last corner with a final 1, which is how its reader ends a ring, while the newer
        // one starts a ring at each outline line.
        for (std::size_t c = 0; c < d.Rings[k].size(); ++c)
            text += Cat("  corner: ", c + 1, " ", d.Rings[k][c].X, " ", d.Rings[k][c].Y, " 0 ",
                        !d.Newer && c + 1 == d.Rings[k].size() ? 1 : 0, "\n");
    }
    // Only the newer version gets a graphics section, so scoring lines exist only in newer
    // drawings.
    text += d.Newer ? "\n[solder_mask_cutouts]\n\n[graphics]\n" + d.Graphics + "\n[parts]\n"
                    : "\n[solder_mask_cutouts]\n\n[parts]\n";
    // Positions are written as whole nanometres, which the checker's reader takes unscaled, and
    // the angle as whole degrees.
    for (const PanelPart& p : d.Parts)
        text += Cat("part: ", p.Name, "\n  shape: \"", p.Footprint, "\"\n  pos: ", Mm(p.X), " ",
                    Mm(p.Y), " ", p.Side, " ", p.Angle, " 0\n");
    text += Cat("\n[nets]\n\n[texts]\ntext: \"PANEL\" 20000000 1500000 ", d.Newer ? 10 : 7,
                " 0 0 1000000 150000\n", d.Newer ? "\n[merges]\n" : "", "\n[end]\n");
    // The edits run after everything is written; EXPECT_NE rather than ASSERT_NE, since an
    // assertion that returns cannot sit in a function returning text, and a text not found is left
    // out rather than replaced at npos.
    for (const auto& [from, to] : d.Edits) {
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
            text.replace(at, from.size(), to);
    }
    return text;
}

// 60 x 30 mm, a frame of 5 mm, boards A_ (7..27 x 7..23 mm) and B_ (29..53 x 7..23 mm) 2 mm
// apart and from the frame, three tabs across the gaps at y 13..17 mm, three mouse bites on
// each board's side of each tab (B_'s right ones from a footprint turned a quarter), tooling
// holes and fiducials on the frame.
Drawing Base(bool newer) {
    // The routed gaps are two holes in the outer ring; what stays between them at y 13..17 mm
    // across x 5..7, 27..29 and 53..55 mm are the three tabs.
    Drawing d;
    d.Newer = newer;
    d.Rings = {Box(0, 0, 60, 30),
               Ring({{5, 17},
                     {7, 17},
                     {7, 23},
                     {27, 23},
                     {27, 17},
                     {29, 17},
                     {29, 23},
                     {53, 23},
                     {53, 17},
                     {55, 17},
                     {55, 25},
                     {5, 25}}),
               Ring({{5, 5},
                     {55, 5},
                     {55, 13},
                     {53, 13},
                     {53, 7},
                     {29, 7},
                     {29, 13},
                     {27, 13},
                     {27, 7},
                     {7, 7},
                     {7, 13},
                     {5, 13}})};
    // MB4 uses the R footprint turned 270 degrees: its pins at x 0, 1 and 2 mm land at y 14, 15
    // and 16 mm, like MB1's pins at y -1, 0 and 1 mm about 15. Four bite parts of three pins give
    // the 12 bites the checker counts. A tooling hole's radius is 1.0033 mm, so TH1's edge is
    // 1.597 mm above the panel's edge and 5.097 mm along the rail, just past the 1.5 and 5 mm due.
    d.Parts = {{"A_R1", "A_R0805", 17, 15},
               {"B_R1", "A_R0805", 41, 15, 1, 90},
               {"PNL-MB1", "PNL-MB-24MIL-3", 7, 15},
               {"PNL-MB2", "PNL-MB-24MIL-3", 27, 15},
               {"PNL-MB3", "PNL-MB-24MIL-3", 29, 15},
               {"PNL-MB4", "PNL-MB-24MIL-3R", 53, 14, 0, 270},
               {"PNL-TH1", "PNL-NPTH-79MIL", 6.1, 2.6},
               {"PNL-TH2", "PNL-NPTH-79MIL", 53.9, 2.6},
               {"PNL-TH3", "PNL-NPTH-79MIL", 6.1, 27.4}};
    // The fiducials' copper radius is 0.5 mm, so each stands exactly 3 mm from its nearest outer
    // edge (3.5 - 0.5, 30 - 26.5 - 0.5, 60 - 56.5 - 0.5), the least FiducialFromEdge allows; each
    // is placed on the top and, named with B, on the bottom.
    const std::pair<double, double> marks[] = {{10, 3.5}, {50, 26.5}, {56.5, 20}};
    for (int side = 0; side < 2; ++side)
        for (int k = 0; k < 3; ++k)
            d.Parts.push_back({Cat("PNL-FID", k + 1, side ? "B" : ""), "PNL-FIDUCIAL",
                               marks[k].first, marks[k].second, side});
    // Aggregate order: width, height, horizontal and vertical gap, boards; every later field keeps
    // its default.
    d.Expect = {Mm(60),
                Mm(30),
                Mm(2),
                Mm(2),
                {{"A_", Mm(7), Mm(7), Mm(27), Mm(23)}, {"B_", Mm(29), Mm(7), Mm(53), Mm(23)}}};
    return d;
}

// On no match it records a failure and hands back the first part, so the caller's assignment still
// has a target and the test goes on.
PanelPart& PartOf(Drawing& d, const std::string& name) {
    for (PanelPart& part : d.Parts)
        if (part.Name == name)
            return part;
    ADD_FAILURE() << "no part " << name;
    return d.Parts.front();
}

// Takes out every part of that name.
void Remove(Drawing& d, const std::string& name) {
    std::erase_if(d.Parts, [&](const PanelPart& part) { return part.Name == name; });
}

// B_ without its top right corner, 45..53 x 17..23 mm: the corner is routed with the gap.
void LShaped(Drawing& d) {
    // The hole's upper edge now steps down at x 45 to y 17, taking 45..53 x 17..23 mm of B_ into
    // the routed gap.
    d.Rings[1] = Ring({{5, 17},
                       {7, 17},
                       {7, 23},
                       {27, 23},
                       {27, 17},
                       {29, 17},
                       {29, 23},
                       {45, 23},
                       {45, 17},
                       {55, 17},
                       {55, 25},
                       {5, 25}});
    // Without this outline the checker would take B_'s box as its shape and find the corner routed
    // away.
    d.Expect.Boards[1].Outline = Ring({{29, 7}, {53, 7}, {53, 17}, {45, 17}, {45, 23}, {29, 23}});
}

// A_ with a pitched top, its ridge at (17, `ridge`) mm below the frame at 25 mm: a router as
// wide as the gap passes over it if the ridge leaves the gap free.
void PitchedTop(Drawing& d, double ridge) {
    // With ridge 23 the roof peaks exactly 2 mm, the gap, below the frame at 25 mm.
    d.Rings[1] = Ring({{5, 17},
                       {7, 17},
                       {7, 19},
                       {17, ridge},
                       {27, 19},
                       {27, 17},
                       {29, 17},
                       {29, 23},
                       {53, 23},
                       {53, 17},
                       {55, 17},
                       {55, 25},
                       {5, 25}});
    d.Expect.Boards[0].Outline = Ring({{7, 7}, {27, 7}, {27, 19}, {17, ridge}, {7, 19}});
}

// All copies of one footprint at one spot named A_C0 upward; with Base's 15 parts, 4990 more make
// 5005.
void AddParts(Drawing& d, int count) {
    for (int k = 0; k < count; ++k)
        d.Parts.push_back({Cat("A_C", k), "A_R0805", 17, 15});
}

struct FabCase {
    const char* Name;
    bool Newer = false;
    void (*Change)(Drawing&) = nullptr;
    const char* Fault = "";  // a text among the faults; empty: none at all
};

// Found by gtest through argument lookup, so a failing case shows its name, not its bytes.
void PrintTo(const FabCase& c, std::ostream* out) {
    *out << c.Name;
}

class CleanPanelTest : public ::testing::TestWithParam<FabCase> {};

// Change may be null here, leaving Base as drawn.
TEST_P(CleanPanelTest, ReadsWithoutAFault) {
    Drawing d = Base(GetParam().Newer);
    if (GetParam().Change)
        GetParam().Change(d);
    // No faults give an empty text; on a mismatch gtest prints the faults found.
    EXPECT_EQ(FabFaultText(CheckFabPanel(Write(d), d.Expect)), "");
}

const FabCase CleanCases[] = {
    {"Older"},
    {"Newer", true},
    {"NewerPastTheOlderPartLimit", true, [](Drawing& d) { AddParts(d, 5000); }},
    {"LShapedBoard", false, LShaped},
    // A board's own cut-out may be narrower than the gap.
    {"BoardWithACutOut", false, [](Drawing& d) { d.Rings.push_back(Box(40, 10, 41, 11)); }},
    // So may a slit in its own edge, 1 x 3 mm down into B_'s top: the router leaves it as drawn.
    {"BoardWithASlitInItsEdge", false,
     [](Drawing& d) {
         // Inserted before (53, 23), the corners run between (29, 23) and (53, 23), cutting a slit
         // from B_'s top edge down to y 20.
         d.Rings[1].insert(
             d.Rings[1].begin() + 7,
             {{Mm(40), Mm(23)}, {Mm(40), Mm(20)}, {Mm(41), Mm(20)}, {Mm(41), Mm(23)}});
         d.Expect.Boards[1].Outline =
             Ring({{29, 7}, {53, 7}, {53, 23}, {41, 23}, {41, 20}, {40, 20}, {40, 23}, {29, 23}});
     }},
    {"BitesAtThePitch", false, [](Drawing& d) { d.Expect.BitePitch = Mm(1); }},
    // A ridge exactly the gap from the frame: a mitred opening would close the neck there.
    {"RidgeTheGapFromTheFrame", false, [](Drawing& d) { PitchedTop(d, 23); }},
    // Pads and a part's body well clear, tabs no wider than drawn.
    {"WithClearancesAndTabWidth", false,
     [](Drawing& d) {
         // B_R1 and A_R1's pads lie far from the bites at x 7, 27, 29 and 53 mm, and the tabs are
         // drawn 4 mm high, so nothing exceeds these limits.
         d.Expect.Clearance = Mm(1);
         d.Expect.TabWidth = Mm(4);
         d.Expect.KeepClear = {{"J1's body", Mm(12), Mm(10), Mm(20), Mm(20)}};
     }},
    {"PlainTabsNoHolesNoMarks", false,
     [](Drawing& d) {
         // With every panel item gone, their three checks are turned off too, or each would report
         // a missing count.
         std::erase_if(d.Parts, [](const PanelPart& p) { return p.Name.starts_with("PNL-"); });
         d.Expect.Bites = d.Expect.ToolingHoles = d.Expect.Fiducials = false;
     }},
};

// The case's name becomes the test name, so names must be unique and usable as identifiers.
INSTANTIATE_TEST_SUITE_P(Variants, CleanPanelTest, ::testing::ValuesIn(CleanCases),
                         [](const auto& info) { return std::string(info.param.Name); });

class BrokenPanelTest : public ::testing::TestWithParam<FabCase> {};

// Change is called without a null check, so every broken case must set one.
TEST_P(BrokenPanelTest, NamesTheFault) {
    Drawing d = Base(GetParam().Newer);
    GetParam().Change(d);
    const std::string faults = FabFaultText(CheckFabPanel(Write(d), d.Expect));
    // A substring test: the case passes if its text appears anywhere among the faults, which may
    // hold others.
    EXPECT_NE(faults.find(GetParam().Fault), std::string::npos) << faults;
}

// clang-format off
const FabCase BrokenCases[] = {
    {"UnreadableLine", false, [](Drawing& d) { d.Edits = {{"n_copper_layers: 2", "n_copper_layers: 40"}}; },
     "parameter 1 of n_copper_layers: is 40"},
    {"RepeatedAtExport", false, [](Drawing& d) { d.Edits = {{"cam_n_y: 1", "cam_n_y: 2"}}; },
     "cam_n_y: 2 repeats the panel at export; 1 is due"},
    {"SpacedAtExport", false, [](Drawing& d) { d.Edits = {{"cam_n_y: 1", "cam_n_y: 1\ncam_space_x: 1000"}}; },
     "cam_space_x: 1000 repeats the panel at export; 0 is due"},
    {"SecondOuterOutline", false, [](Drawing& d) { d.Rings.push_back(Box(70, 0, 80, 10)); },
     "the edge has 2 outer outlines where one is due"},
    {"PanelOfAnotherSize", false, [](Drawing& d) { d.Expect.Width = Mm(61); },
     "spans (0.000, 0.000) mm to (60.000, 30.000) mm where (0, 0) to (61.000, 30.000) mm is due"},
    {"OutlineCrossingItself", false, [](Drawing& d) { std::swap(d.Rings[0][1], d.Rings[0][2]); },
     "line 47: the outline crosses itself"},
    {"OutlinesCrossing", false, [](Drawing& d) { d.Rings[2][0] = {Mm(5), Mm(-1)}; },
     "the edge's outlines cross each other"},
    {"LoosePiece", false, [](Drawing& d) { d.Rings.push_back(Box(10, 23.5, 11, 24.5)); },
     "the outline lies in a routed hole: a piece that nothing holds"},
    {"BoardOutOfThePanel", false, [](Drawing& d) { d.Expect.Boards[1].MaxX = Mm(61); },
     "board B_ reaches out of the panel's outer outline"},
    {"BoardRoutedInto", false,
     [](Drawing& d) {
         // Inserted between (7, 23) and (27, 23): a notch 15..17 x 20..23 mm bites into A_'s top
         // from the hole.
         d.Rings[1].insert(d.Rings[1].begin() + 3, {{Mm(15), Mm(23)}, {Mm(15), Mm(20)},
                                                    {Mm(17), Mm(20)}, {Mm(17), Mm(23)}});
     },
     "board A_: 5.998 mm² of it is routed away"},
    {"BoardHeldByOneTab", false,
     [](Drawing& d) {
         // One hole ring now runs up A_'s left side from (7, 7) to (7, 23), routing away its tab
         // to the frame and leaving only the one at 27..29 mm to B_.
         d.Rings[2] = Ring({{5, 5}, {55, 5}, {55, 13}, {53, 13}, {53, 7}, {29, 7}, {29, 13}, {27, 13},
                            {27, 7}, {7, 7}, {7, 23}, {27, 23}, {27, 17}, {29, 17}, {29, 23}, {53, 23},
                            {53, 17}, {55, 17}, {55, 25}, {5, 25}});
         // Ring 2 is assigned first and the old ring 1 erased after, so the index used above still
         // names the right ring.
         d.Rings.erase(d.Rings.begin() + 1);
     },
     "board A_ is held by 1 tabs where at least 2 are due"},
    // A_'s tab to the frame taken away, a second one to B_ instead: it hangs on B_ alone.
    {"BoardHeldByItsNeighbourAlone", false,
     [](Drawing& d) {
         // Read even-odd, this ring leaves x 27..29 mm material from y 8 to 17 and routes A_'s
         // left tab away; the box below cuts that strip into tabs at 8..10 and 13..17 mm, both to
         // B_.
         d.Rings[1] = Ring({{5, 5}, {55, 5}, {55, 13}, {53, 13}, {53, 7}, {29, 7}, {29, 8}, {27, 8},
                            {27, 7}, {7, 7}, {7, 23}, {27, 23}, {27, 17}, {29, 17}, {29, 23}, {53, 23},
                            {53, 17}, {55, 17}, {55, 25}, {5, 25}});
         d.Rings[2] = Box(27, 10, 29, 13);
     },
     "board A_ faces the frame but no tab holds it from there"},
    {"BoardsWithinTheGap", false, [](Drawing& d) { d.Expect.HorizontalGap = Mm(3); },
     "boards A_ and B_ are 2.000 mm apart in x and -16.000 mm in y, within the gap of 3.000 x 2.000 mm"},
    {"HoleNarrowerThanTheGap", false,
     [](Drawing& d) { d.Rings[1][10].Y = d.Rings[1][11].Y = Mm(24); },
     "line 52: the routed hole narrows below the gap of 2.000 mm: it falls apart into 3 pieces"},
    {"RidgeWithinTheGap", false, [](Drawing& d) { PitchedTop(d, 23.1); },
     "line 52: the routed hole narrows below the gap of 2.000 mm: it falls apart into 2 pieces"},
    // A round router reaches a little into the slot's mouth.
    {"NarrowSlotInAHole", false,
     [](Drawing& d) {
         // Inserted between (55, 25) and (5, 25): a slot 1 mm wide from x 30 to 31 reaching 3 mm
         // up into the frame.
         d.Rings[1].insert(d.Rings[1].begin() + 11, {{Mm(31), Mm(25)}, {Mm(31), Mm(28)},
                                                     {Mm(30), Mm(28)}, {Mm(30), Mm(25)}});
     },
     "line 52: 2.857 mm² of the routed hole are narrower than the gap of 2.000 mm"},
    {"BiteOffTheEdge", false, [](Drawing& d) { PartOf(d, "PNL-MB1").X = 6.5; },
     "mouse bite PNL-MB1 pin 1 at (6.500, 14.000) mm is on no board's edge"},
    {"BiteOutsideATab", false, [](Drawing& d) { PartOf(d, "PNL-MB1").Y = 10; },
     "mouse bite PNL-MB1 pin 1 at (7.000, 9.000) mm is in no tab of board A_"},
    {"BiteTurnedTheOtherWay", false, [](Drawing& d) { PartOf(d, "PNL-MB4").Angle = 90; },
     "mouse bite PNL-MB4 pin 3 at (53.000, 12.000) mm is in no tab of board B_"},
    // Half its hole in the gap beside the tab.
    {"BiteAtTheEndOfATab", false, [](Drawing& d) { PartOf(d, "PNL-MB1").Y = 14.1; },
     "mouse bite PNL-MB1 pin 1 at (7.000, 13.100) mm breaks into the routed gap: 0.100 mm from its edge, within its radius of 0.305 mm"},
    {"BiteOnTheBoxOffTheOutline", false,
     [](Drawing& d) {
         // MB5's pins land at y 22, 23 and 24 mm at x 49; pin 2 lies on B_'s box edge but in the
         // notch LShaped routes away.
         LShaped(d);
         d.Parts.push_back({"PNL-MB5", "PNL-MB-24MIL-3", 49, 23});
     },
     "mouse bite PNL-MB5 pin 2 at (49.000, 23.000) mm is on no board's edge"},
    {"BiteNotSetIn", false, [](Drawing& d) { d.Expect.BiteInset = Mm(0.25); },
     "mouse bite PNL-MB1 pin 1 at (7.000, 14.000) mm is not 0.250 mm inside a board's edge (0.000 mm from board A_)"},
    {"BitesOffThePitch", false, [](Drawing& d) { d.Expect.BitePitch = Mm(1.4); },
     "line 88: mouse bite PNL-MB1 pin 1 at (7.000, 14.000) mm is 1.000 mm from the nearest bite of its tab where the pitch is 1.400 mm"},
    {"BiteNearACopysPad", false,
     [](Drawing& d) {
         // A_R1 at x 8.6 puts its pad 1 at 8.6 - 1.016 = 7.584 mm; less its 0.5 mm radius, that is
         // 0.084 mm from MB1's pin 2 at (7, 15).
         d.Expect.Clearance = Mm(1);
         PartOf(d, "A_R1").X = 8.6;
     },
     "mouse bite PNL-MB1 pin 2 at (7.000, 15.000) mm is 0.084 mm from the pad of A_R1.1, within the clearance of 1.000 mm"},
    {"TabNearAPartsBody", false,
     [](Drawing& d) {
         d.Expect.Clearance = Mm(1);
         // The box 3..6.5 x 16.5..20 mm overlaps the left tab's corner at 5..6.5 x 16.5..17 mm.
         d.Expect.KeepClear = {{"J1's body", Mm(3), Mm(16.5), Mm(6.5), Mm(20)}};
     },
     "is within the clearance of 1.000 mm of J1's body"},
    {"TabWiderThanItsEdge", false, [](Drawing& d) { d.Expect.TabWidth = Mm(2); },
     "mm of its edge: it fills a notch or wraps a corner where 2.878 mm at most are due"},
    {"TabWithoutBites", false, [](Drawing& d) { Remove(d, "PNL-MB2"); },
     "the tab of board A_ at"},
    {"BitesWhereNoneAreDue", false, [](Drawing& d) { d.Expect.Bites = false; },
     "12 mouse bites where none are due"},
    {"BiteWithCopper", false,
     [](Drawing& d) { d.Edits = {{"609600 0 0 0\n    top_pad: 0", "609600 0 0 0\n    top_pad: 1"}}; },
     "part PNL-MB1: pin 2 of \"PNL-MB-24MIL-3\" is no hole without copper"},
    {"ToolingHoleOnABoard", false, [](Drawing& d) { PartOf(d, "PNL-TH1") = {"PNL-TH1", "PNL-NPTH-79MIL", 15, 15}; },
     "tooling hole PNL-TH1 at (15.000, 15.000) mm reaches onto board A_"},
    {"ToolingHoleNearTheEdge", false, [](Drawing& d) { PartOf(d, "PNL-TH1").X = 0.9; },
     "tooling hole PNL-TH1 at (0.900, 2.600) mm is 0.900 mm from a routed edge, within its radius of 1.003 mm"},
    {"ToolingHoleUnderTheClamps", false, [](Drawing& d) { PartOf(d, "PNL-TH2").Y = 2.4; },
     "tooling hole PNL-TH2 at (53.900, 2.400) mm: its edge is 1.397 mm from the panel's edge; 1.500 mm is due"},
    // Where a frame of today put it: 2.5 mm from both sides of the corner.
    {"ToolingHoleInTheCorner", false, [](Drawing& d) { PartOf(d, "PNL-TH3").X = 2.6; },
     "tooling hole PNL-TH3 at (2.600, 27.400) mm: its edge is 1.597 mm along the rail from the panel's corner; 5.000 mm is due"},
    {"ToolingHoleOffThePanel", false, [](Drawing& d) { PartOf(d, "PNL-TH1").X = -5; },
     "tooling hole PNL-TH1 at (-5.000, 2.600) mm is not on the panel's material"},
    {"ToolingHoleAtTheUpperRight", false, [](Drawing& d) { PartOf(d, "PNL-TH3").X = 57.5; },
     "the tooling holes stand at the lower left, lower right, upper right where the lower left, lower right and upper left are due"},
    {"ToolingHoleMissing", false, [](Drawing& d) { Remove(d, "PNL-TH3"); },
     "2 tooling holes where 3 are due"},
    // Nearer than the mask opening's radius, clear of the copper's.
    {"FiducialNearTheEdge", false, [](Drawing& d) { PartOf(d, "PNL-FID3").X = 55.7; },
     "fiducial PNL-FID3 at (55.700, 20.000) mm is 0.700 mm from a routed edge, within its radius of 1.000 mm"},
    {"FiducialUnderTheClamps", false, [](Drawing& d) { PartOf(d, "PNL-FID2B").Y = 27.5; },
     "fiducial PNL-FID2B at (50.000, 27.500) mm: its copper is 2.000 mm from the panel's edge, under the clamps; 3.000 mm is due"},
    {"MaskOfNoShape", false, [](Drawing& d) { d.Edits = {{"top_mask: 1", "top_mask: 9"}}; },
     "parameter 1 of top_mask: is 9, not 0 to 6"},
    {"FiducialWithPaste", false, [](Drawing& d) { d.Edits = {{"top_paste: 0", "top_paste: 1"}}; },
     "is no fiducial"},
    {"BottomFiducialMissing", false, [](Drawing& d) { Remove(d, "PNL-FID2B"); },
     "2 fiducials on the bottom where 3 are due"},
    {"PanelPartOfACopysFootprint", false, [](Drawing& d) { PartOf(d, "PNL-TH3").Footprint = "A_R0805"; },
     "part PNL-TH3 of the panel has a copy's footprint \"A_R0805\""},
    {"CopyPartOfThePanelsFootprint", false, [](Drawing& d) { PartOf(d, "A_R1").Footprint = "PNL-FIDUCIAL"; },
     "part A_R1 of a copy has the panel's footprint \"PNL-FIDUCIAL\""},
    {"PartWithoutAPrefix", false, [](Drawing& d) { PartOf(d, "A_R1").Name = "R1"; },
     "part R1 carries no board's prefix"},
    {"UnknownPanelPart", false, [](Drawing& d) { PartOf(d, "PNL-TH3").Name = "PNL-X1"; },
     "part PNL-X1 is none of the panel's items"},
    {"ShapeThatIsNoFootprint", false, [](Drawing& d) { PartOf(d, "A_R1").Footprint = "A_R0603"; },
     "part A_R1: shape \"A_R0603\" is no footprint"},
    {"PartNamedTwice", false, [](Drawing& d) { PartOf(d, "B_R1").Name = "A_R1"; },
     "a second part: \"A_R1\""},
    {"OlderPastItsPartLimit", false, [](Drawing& d) { AddParts(d, 4990); },
     "the file holds 5005 parts; the older version reads 5000 at most"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, BrokenPanelTest, ::testing::ValuesIn(BrokenCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Line fields as the checker reads them: corner count, then layer and width in nanometres; the
// default layer 6 is the scribing layer and 0.1 mm gives width 100000.
std::string ScoreLine(double x0, double y0, double x1, double y1, double width = 0.1,
                      int layer = 6) {
    return Cat("line: 2 0 ", layer, " ", Mm(width), " -1\n  corner: 1 ", Mm(x0), " ", Mm(y0),
               " 0 0\n  corner: 2 ", Mm(x1), " ", Mm(y1), " 0 0\n");
}

// The same 60 x 30 mm panel scored: A_ (5..30 x 5..25 mm) and B_ (30..55 x 5..25 mm) edge to
// edge and against the 5 mm frame, one ring round the whole, a scoring line at every edge of
// theirs, no bites, the holes and marks where they were.
Drawing Scored() {
    // Newer, since only that version writes the graphics section the scoring lines live in.
    Drawing d = Base(true);
    d.Rings = {Box(0, 0, 60, 30)};
    std::erase_if(d.Parts, [](const PanelPart& p) { return p.Name.starts_with("PNL-MB"); });
    // 0x80000f holds bit 23, 0x800000, which puts the scribing layer in the CAM files.
    d.Edits = {{"cam_n_y: 1", "cam_n_y: 1\ncam_layers: 0x80000f"}};
    for (const double x : {5, 30, 55})
        d.Graphics += ScoreLine(x, 0, x, 30);
    for (const double y : {5, 25})
        d.Graphics += ScoreLine(0, y, 60, y);
    // Zero gaps, since the boards meet each other and the frame.
    d.Expect = {Mm(60),
                Mm(30),
                0,
                0,
                {{"A_", Mm(5), Mm(5), Mm(30), Mm(25)}, {"B_", Mm(30), Mm(5), Mm(55), Mm(25)}}};
    d.Expect.Bites = false;
    d.Expect.Scored = true;
    d.Expect.ScoreWidth = Mm(0.1);
    return d;
}

// An ASSERT in this helper returns only from the helper; the test then goes on and fails on the
// fault text.
void Replace(std::string& text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

TEST(ScoredPanelCheckTest, ReadsTheScoredPanelWithoutAFault) {
    const Drawing d = Scored();
    EXPECT_EQ(FabFaultText(CheckFabPanel(Write(d), d.Expect)), "");
    // Without a frame the grid is the panel, its outer edges routed and not scored.
    Drawing bare = Scored();
    // Boards 0..25 and 25..50 mm fill the 50 x 20 mm panel, so the only edge inside it is x 25.
    bare.Rings = {Box(0, 0, 50, 20)};
    bare.Graphics = ScoreLine(25, 0, 25, 20);
    std::erase_if(bare.Parts, [](const PanelPart& p) { return p.Name.starts_with("PNL-"); });
    bare.Expect.Width = Mm(50);
    bare.Expect.Height = Mm(20);
    bare.Expect.Boards = {{"A_", 0, 0, Mm(25), Mm(20)}, {"B_", Mm(25), 0, Mm(50), Mm(20)}};
    bare.Expect.ToolingHoles = bare.Expect.Fiducials = false;
    EXPECT_EQ(FabFaultText(CheckFabPanel(Write(bare), bare.Expect)), "");
}

struct ScoredCase {
    const char* Name;
    void (*Change)(Drawing&);
    const char* Fault;
};

void PrintTo(const ScoredCase& c, std::ostream* out) {
    *out << c.Name;
}

class BrokenScoredPanelTest : public ::testing::TestWithParam<ScoredCase> {};

// Every scored case changes the scored drawing and looks for its text among the faults.
TEST_P(BrokenScoredPanelTest, NamesTheFault) {
    Drawing d = Scored();
    GetParam().Change(d);
    const std::string faults = FabFaultText(CheckFabPanel(Write(d), d.Expect));
    EXPECT_NE(faults.find(GetParam().Fault), std::string::npos) << faults;
}

// clang-format off
const ScoredCase BrokenScoredCases[] = {
    {"SharedEdgeNotScored", [](Drawing& d) { Replace(d.Graphics, ScoreLine(30, 0, 30, 30), ""); },
     "board A_'s right edge at x 30.000 mm is not scored"},
    {"EdgeTowardTheFrameNotScored", [](Drawing& d) { Replace(d.Graphics, ScoreLine(0, 25, 60, 25), ""); },
     "board A_'s top edge at y 25.000 mm is not scored"},
    {"ScoreOnAnotherLayer", [](Drawing& d) { Replace(d.Graphics, ScoreLine(5, 0, 5, 30), ScoreLine(5, 0, 5, 30, 0.1, 7)); },
     "board A_'s left edge at x 5.000 mm is not scored"},
    {"ScoreStoppingAtTheBoards", [](Drawing& d) { Replace(d.Graphics, ScoreLine(30, 0, 30, 30), ScoreLine(30, 5, 30, 25)); },
     "the scoring line at x 30.000 mm runs from 5.000 to 25.000 mm, not across the panel from 0.000 to 30.000 mm"},
    {"ScoreThroughABoard", [](Drawing& d) { d.Graphics += ScoreLine(20, 0, 20, 30); },
     "the scoring line at x 20.000 mm runs through board A_"},
    {"ScoreWhereNoBoardEnds", [](Drawing& d) { d.Graphics += ScoreLine(0, 2, 60, 2); },
     "the scoring line at y 2.000 mm bounds no board"},
    {"SlantedScore", [](Drawing& d) { d.Graphics += ScoreLine(0, 0, 60, 30); },
     "the scoring line from (0.000, 0.000) mm to (60.000, 30.000) mm is neither upright nor level"},
    {"ScoreOfThreeCorners", [](Drawing& d) { Replace(d.Graphics, "line: 2 0 6 100000 -1\n", "line: 3 0 6 100000 -1\n  corner: 0 0 0 0 0\n"); },
     "the scoring line has 3 corners where 2 are due"},
    {"ScoreOfAnotherWidth", [](Drawing& d) { d.Expect.ScoreWidth = Mm(0.2); },
     "the scoring line is drawn 0.100 mm wide where 0.200 mm is due"},
    {"RoutedGapBetweenTheBoards", [](Drawing& d) { d.Rings.push_back(Box(29, 10, 31, 20)); },
     "a routed hole in a scored panel, whose boards touch each other and the frame"},
    {"FrameNotTouching", [](Drawing& d) { d.Rings.push_back(Box(4, 5, 5, 25)); },
     "a routed hole in a scored panel"},
    {"BoardsOverlapping", [](Drawing& d) { d.Expect.Boards[1].MinX = Mm(29); },
     "boards A_ and B_ are -1.000 mm apart in x"},
    {"ToolingHoleOnAScore", [](Drawing& d) { PartOf(d, "PNL-TH1").X = 5.5; },
     "tooling hole PNL-TH1 at (5.500, 2.600) mm lies on the scoring line at x 5.000 mm"},
    {"CamFilesWithoutTheScribingLayer", [](Drawing& d) { d.Edits = {{"cam_n_y: 1", "cam_n_y: 1\ncam_layers: 15"}}; },
     "cam_layers: 15 leaves the scribing layer out of the CAM files (bit 23)"},
    {"MouseBites", [](Drawing& d) { d.Parts.push_back({"PNL-MB1", "PNL-MB-24MIL-3", 30, 15}); },
     "3 mouse bites where none are due"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, BrokenScoredPanelTest, ::testing::ValuesIn(BrokenScoredCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// The drawn rings must come back as written and in order: the older file ends each ring at its
// flagged last corner, the newer one at each new outline line.
TEST(BoardOutlinesTest, ReadEachRingOfEitherVersion) {
    for (const bool newer : {false, true}) {
        Drawing d = Base(newer);
        LShaped(d);
        const std::vector<FabRing> rings = BoardOutlines(Write(d));
        EXPECT_EQ(rings, d.Rings) << (newer ? "newer" : "older");
    }
    // One outline with two contours, given in plain nanometres: each corner's last field numbers
    // its contour, and its change from 0 to 1 at corner 5 must start the second ring.
    const std::string contours =
        "[options]\nfile_version: 2.032\n[board]\noutline: 8 0 0 0 -1\n"
        "  corner: 1 0 0 0 0\n  corner: 2 0 9 0 0\n  corner: 3 9 9 0 0\n  corner: 4 9 0 0 0\n"
        "  corner: 5 3 3 0 1\n  corner: 6 3 6 0 1\n  corner: 7 6 6 0 1\n  corner: 8 6 3 0 1\n";
    EXPECT_EQ(BoardOutlines(contours), (std::vector<FabRing>{{{0, 0}, {0, 9}, {9, 9}, {9, 0}},
                                                             {{3, 3}, {3, 6}, {6, 6}, {6, 3}}}));
}

}  // namespace
}  // namespace zb::test
