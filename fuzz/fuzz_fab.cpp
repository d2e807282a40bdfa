// A fab panel around a board of any bytes: in a small fixed job beside a plain board, and scored
// in a grid of its copies, the run makes the panel or refuses with a message, and every panel it
// makes passes the independent fab check (edge, tabs or scores, bites, holes, marks and the
// reading check).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "FabPanelCheck.h"
#include "ProjectReadCheck.h"
#include "WorkFolder.h"
#include "base/Errors.h"
#include "combine/PanelPlan.h"
#include "combine/StreamedCombine.h"
#include "job/JobList.h"
#include "panel/fab/FabPanel.h"
#include "panel/fab/FabLayout.h"
#include "panel/fab/FabLines.h"

namespace {

using zb::fuzz::WorkFolder;

// A 30 x 20 mm board of one part: the neighbour that the fuzzed board gets tabs to. It names no
// file version, layer or contour (its outline gives way to the panel's edge), so that it goes
// with a board of either version, and it comes first, so that the panel takes the fuzzed
// board's options.
constexpr std::string_view PlainBoard =
    "[options]\r\n\r\nunits: MIL\r\nn_copper_layers: 2\r\n\r\n"
    "[footprints]\r\n\r\nname: \"R0805\"\r\nunits: NM\r\n"
    "sel_rect: -1627000 -927000 1627000 927000\r\nn_pins: 2\r\n"
    "  pin: \"1\" 0 -1016000 0 0\r\n    top_pad: 3 1000000 650000 650000 0\r\n"
    "  pin: \"2\" 0 1016000 0 0\r\n    top_pad: 3 1000000 650000 650000 0\r\n\r\n"
    "[board]\r\n\r\noutline: 4 0\r\n  corner: 1 0 0 0 0\r\n  corner: 2 0 20000000 0 0\r\n"
    "  corner: 3 30000000 20000000 0 0\r\n  corner: 4 30000000 0 0 1\r\n\r\n"
    "[solder_mask_cutouts]\r\n\r\n[parts]\r\n\r\npart: R1\r\n  shape: \"R0805\"\r\n"
    "  pos: 15000000 10000000 0 90 0\r\n\r\n[nets]\r\n\r\n[texts]\r\n\r\n[end]\r\n";

double BoxArea(const zb::test::FabRing& ring) {
    if (ring.empty())
        return 0;
    auto [x0, x1] =
        std::minmax_element(ring.begin(), ring.end(), [](auto a, auto b) { return a.X < b.X; });
    auto [y0, y1] =
        std::minmax_element(ring.begin(), ring.end(), [](auto a, auto b) { return a.Y < b.Y; });
    return double(x1->X - x0->X) * double(y1->Y - y0->Y);
}

// The board's outer ring where it is not its box, moved where the plan puts the board.
zb::test::FabRing PlacedOutline(std::string_view project, const zb::PlannedBoard& board) {
    const std::vector<zb::test::FabRing> rings = zb::test::BoardOutlines(project);
    if (rings.empty())
        return {};
    zb::test::FabRing outer =
        *std::max_element(rings.begin(), rings.end(),
                          [](const auto& a, const auto& b) { return BoxArea(a) < BoxArea(b); });
    for (zb::test::FabPoint& p : outer)
        p = {p.X + board.Offset.X, p.Y + board.Offset.Y};
    const bool rectangle = outer.size() == 4 && [&] {
        for (std::size_t k = 0; k < 4; ++k)
            if (outer[k].X != outer[(k + 1) % 4].X && outer[k].Y != outer[(k + 1) % 4].Y)
                return false;
        return true;
    }();
    return rectangle ? zb::test::FabRing{} : outer;
}

// Makes the job's fab panel, or has it refused with a message, and checks the panel made.
void CheckPanel(const zb::TJobList& job, const zb::FabSettings& fab, std::string_view bytes,
                const std::string& boardPath, const WorkFolder& folder) {
    std::string panelText;
    zb::PanelPlan plan;
    zb::FabPanel panel;
    try {
        const zb::CombineSettings settings = zb::FabCombineSettings({}, fab);
        plan = zb::MakePanelPlan(job, settings);
        if (!plan.AllFit())
            return;
        panel = zb::MakeFabPanel(plan, settings, fab);
        zb::StreamedCombine output([&](std::string_view piece) { panelText.append(piece); },
                                   folder.Path(""));
        output.AddToPanel(zb::FabAdditions(plan, panel));
        if (!output.Run(job, settings, false).Completed)
            std::abort();  // the plan placed every copy
        output.Commit();
    } catch (const zb::Error& refusal) {
        if (std::string_view(refusal.what()).empty())
            std::abort();
        return;
    }

    const bool scored = fab.Cuts == zb::CutKind::VScore;
    zb::test::FabExpect expect;
    expect.Width = panel.Outer.Width();
    expect.Height = panel.Outer.Height();
    expect.HorizontalGap = panel.HorizontalGap;
    expect.VerticalGap = panel.VerticalGap;
    // The bites stand inside the boards' edges by the panel's inset.
    expect.BiteInset = scored ? 0 : panel.Settings.BiteInset;
    expect.Bites = !scored;
    expect.Scored = scored;
    expect.ScoreWidth = scored ? fab.ScoreWidth : 0;
    for (const zb::PlannedBoard& board : plan.Boards) {
        zb::test::FabBoard expected{board.Prefix(), board.Bounds.MinX, board.Bounds.MinY,
                                    board.Bounds.MaxX, board.Bounds.MaxY};
        expected.Outline = PlacedOutline(board.Path == boardPath ? bytes : PlainBoard, board);
        expect.Boards.push_back(expected);
    }
    // A board that does not read cleanly may be read otherwise by the combine than by the check,
    // which then knows neither its lines nor its outline: such a board need only give a panel or
    // a refusal.
    if (!zb::test::CheckProjectRead(bytes).empty())
        return;
    const std::vector<zb::test::ReadFault> faults = zb::test::CheckFabPanel(panelText, expect);
    if (!faults.empty()) {
        std::fputs(zb::test::FabFaultText(faults).c_str(), stderr);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const WorkFolder folder;
    static const std::string boardPath = folder.Path("board.zbd");
    static const std::string plainPath = [] {
        const std::string path = folder.Path("plain.zbd");
        zb::fuzz::WriteFile(path, PlainBoard);
        return path;
    }();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    zb::fuzz::WriteFile(boardPath, bytes);

    zb::TJobList job;
    job.SetRow(0, zb::TJobRow{{plainPath, "0", "1"}});
    job.SetRow(job.AppendRow(), zb::TJobRow{{boardPath, "0", "1"}});
    CheckPanel(job, zb::FabSettings{}, bytes, boardPath, folder);

    // Scored: a grid of the board alone, four copies, with no gap and no tab.
    zb::TJobList grid;
    grid.SetRow(0, zb::TJobRow{{boardPath, "0", "4"}});
    zb::FabSettings scored;
    scored.Cuts = zb::CutKind::VScore;
    CheckPanel(grid, scored, bytes, boardPath, folder);
    return 0;
}
