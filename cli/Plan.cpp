/*
 * Writes a panel plan as text: a table of the placed boards, a line for each board that did not
 * fit, a description of the fab panel when one is passed, and a summary line. Every piece goes to
 * the TextSink it is given; FormatPlan collects the pieces into one string. The table is padded by
 * measuring every row before any row is printed. The fab part has one form for scored panels and
 * one for routed panels, and both share the fiducial and label lines.
 */
#include "cli/Plan.h"

#include <algorithm>
#include <array>

#include "base/Errors.h"
#include "geometry/LengthText.h"

namespace zb::cli {

namespace {

std::string Plural(std::size_t count, const std::string& word) {
    // Only a count of exactly one stays singular: "1 tab", but "0 tabs" and "2 tabs".
    return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

constexpr std::size_t ColumnCount = 12;
using TableRow = std::array<std::string, ColumnCount>;

std::string LengthText(Length length) {
    return MillimetresText(length) + " mm";
}

std::string DrillText(Length drill) {
    return ShortMilsText(drill) + " mil (" + LengthText(drill) + ")";
}

std::string FrameText(const FabSettings& fab) {
    switch (fab.Frame) {
        case FrameKind::Full:
            return "full frame of " + LengthText(fab.FrameWidth);
        case FrameKind::RailsTopBottom:
            return "rails of " + LengthText(fab.FrameWidth) + " at the top and bottom";
        case FrameKind::RailsLeftRight:
            return "rails of " + LengthText(fab.FrameWidth) + " at the left and right";
        // None breaks out of the switch, so the return after it also covers any value the switch
        // does not list.
        case FrameKind::None:
            break;
    }
    return "no frame";
}

// Each line by where it runs, x for the upright ones and y for the level ones.
std::string ScoreList(const std::string& head, const std::vector<Length>& at) {
    std::string text = head;
    for (std::size_t i = 0; i < at.size(); ++i)
        text += (i == 0 ? " " : ", ") + MillimetresText(at[i]);
    // An empty list reads "Scores at x: none". Otherwise the values are joined by commas, with a
    // single "mm" after the last one.
    return text + (at.empty() ? " none\n" : " mm\n");
}

// The fiducials and the label, as both kinds of fab panel list them.
std::string MarkLines(const FabPanel& fab) {
    const FabSettings& s = fab.Settings;
    std::string text;
    if (!fab.Fiducials.empty())
        text += "Fiducials: " + std::to_string(fab.Fiducials.size()) + " on the top and " +
                std::to_string(fab.Fiducials.size()) + " on the bottom, " +
                LengthText(s.Fiducials->Copper) + " copper in a " +
                LengthText(s.Fiducials->Opening) + " mask opening\n";
    if (fab.Label)
        text += "Label: \"" + fab.Label->Text + "\" on the top silkscreen\n";
    return text;
}

std::string ScoredText(const FabPanel& fab) {
    const FabSettings& s = fab.Settings;
    std::string text = "Fab panel: " + FrameText(s) + ", boards scored apart with no gap, " +
                       Plural(fab.ScoresX.size() + fab.ScoresY.size(), "scoring line") + " drawn " +
                       LengthText(s.ScoreWidth) + " wide across the panel\n";
    text += ScoreList("Scores at x:", fab.ScoresX) + ScoreList("Scores at y:", fab.ScoresY);
    if (!fab.ToolingHoles.empty())
        text += "Holes: " + Plural(fab.ToolingHoles.size(), "tooling hole") + " of " +
                DrillText(fab.ToolingHoles.front().Drill) +
                "; without copper, to be made non-plated\n";
    text += MarkLines(fab);
    return text;
}

void WriteFab(const PanelPlan& plan, const FabPanel& fab, const TextSink& write) {
    const FabSettings& s = fab.Settings;
    // Scored panels are written whole by ScoredText; they have no tabs, bites, keep-outs or
    // slivers to list.
    if (s.Cuts == CutKind::VScore) {
        write(ScoredText(fab));
        return;
    }
    std::string text = "Fab panel: " + FrameText(s) + ", routed gap " +
                       LengthText(fab.HorizontalGap) + " across and " +
                       LengthText(fab.VerticalGap) + " up, " + Plural(fab.Tabs.size(), "tab") +
                       " " + LengthText(s.TabWidth) + " wide, " + LengthText(s.TabClearance) +
                       " clear of the boards' copper, holes and parts\n";
    // One count per board, indexed like plan.Boards.
    const std::vector<std::size_t> tabs = fab.TabsPerBoard(plan.Boards.size());
    // Wrapped, so that a large panel's list stays readable in a terminal; every line of it
    // begins with "Tabs:", so that no reader takes one for a row of the table.
    std::string line = "Tabs:";
    for (std::size_t b = 0; b < plan.Boards.size(); ++b) {
        const std::string entry = plan.Boards[b].Prefix() + " " + std::to_string(tabs[b]);
        // The 2 allows for the ", " around an entry. With a 95-character line and a 5-character
        // entry, 95 + 5 + 2 > 100, so the line is written and a new "Tabs:" line is begun with no
        // comma before its first entry.
        if (line.size() + entry.size() + 2 > 100) {
            // The header text is written and cleared before the first full tab line, so it keeps
            // its place above the tab lines.
            write(text);
            text.clear();
            write(line + ",\n");
            line = "Tabs:";
        } else if (b > 0) {
            line += ",";
        }
        line += " " + entry;
    }
    // The last tab line is not written here; it goes out with the rest of the text in the final
    // write.
    text += line + "\nHoles: ";
    // Without bites the tabs are plain, and the line says so in place of a count.
    text += s.Bites ? Plural(fab.Bites.size(), "mouse bite") + " of " + DrillText(s.Bites->Drill) +
                          " at " + LengthText(s.Bites->Pitch) + " along the edge, " +
                          LengthText(s.BiteInset) + " inside it"
                    : std::string("plain tabs");
    if (!fab.ToolingHoles.empty())
        text += ", " + Plural(fab.ToolingHoles.size(), "tooling hole") + " of " +
                DrillText(fab.ToolingHoles.front().Drill);
    text += "; without copper, to be made non-plated\n";
    // Settings that ask for tooling holes or fiducials on a frameless panel get this note.
    if (s.Frame == FrameKind::None && (s.ToolingHole || s.Fiducials))
        text += "No frame: no tooling holes and no fiducials\n";
    text += MarkLines(fab);
    // Each tab that a keep-out moved or removed is listed with that zone's corners in millimetres
    // and the clearance that was used.
    for (const MovedTab& moved : fab.Moved) {
        const Box& z = moved.Zone;
        text += "Keep-out: " + plan.Boards.at(moved.Board).Prefix() + " " + moved.Side + " side, " +
                KeepOutName(moved.Kind) + " (" + MillimetresText(z.MinX) + ", " +
                MillimetresText(z.MinY) + ") to (" + MillimetresText(z.MaxX) + ", " +
                MillimetresText(z.MaxY) + ") mm with the clearance of " +
                LengthText(s.TabClearance) +
                (moved.Dropped ? ": a tab left out\n" : ": a tab moved\n");
    }
    for (const SliverTab& sliver : fab.Slivers) {
        const Box& z = sliver.Place;
        text += "Sliver: " + plan.Boards.at(sliver.Board).Prefix() + " " + sliver.Side +
                " side, a tab at (" + MillimetresText(z.MinX) + ", " + MillimetresText(z.MinY) +
                ") to (" + MillimetresText(z.MaxX) + ", " + MillimetresText(z.MaxY) +
                ") mm left out: it left the routed hole beside it narrower than the routed gap\n";
    }
    write(text);
}

// The cells follow the order of WritePlan's header: position and size in mils, then the same four
// in millimetres, then the path.
TableRow RowOf(const PanelPlan& plan, const PlannedBoard& b) {
    // The board's orientation: a rotation of 450 stands as 90.
    const std::string rotation = std::to_string((b.Turns % 4) * 90);
    // Packed copies stand in no column; an extra copy is marked after its prefix.
    return {b.Extra ? b.Prefix() + " extra" : b.Prefix(),
            plan.Packed ? "-" : std::to_string(b.Column),
            rotation,
            MilsText(b.Bounds.MinX),
            MilsText(b.Bounds.MinY),
            MilsText(b.Bounds.Width()),
            MilsText(b.Bounds.Height()),
            MillimetresText(b.Bounds.MinX),
            MillimetresText(b.Bounds.MinY),
            MillimetresText(b.Bounds.Width()),
            MillimetresText(b.Bounds.Height()),
            PrintedPath(b.Path)};
}

}  // namespace

void WritePlan(const PanelPlan& plan, const FabPanel* fab, const TextSink& write) {
    const TableRow head{"Instance",    "Column", "Rotation", "X mils",   "Y mils",    "Width mils",
                        "Height mils", "X mm",   "Y mm",     "Width mm", "Height mm", "File"};
    // The rows are made twice, once for the widths and once to write, rather than kept: a
    // padded table of many copies is far larger than the plan.
    std::array<std::size_t, ColumnCount> widths{};
    // widths starts at zero; after measuring it holds the longest cell of each column, header
    // included.
    const auto measure = [&](const TableRow& row) {
        for (std::size_t c = 0; c < ColumnCount; ++c)
            widths[c] = std::max(widths[c], row[c].size());
    };
    measure(head);
    for (const PlannedBoard& b : plan.Boards)
        measure(RowOf(plan, b));
    const auto print = [&](const TableRow& row) {
        // The instance left-aligned, the numbers right-aligned, the file last and unpadded so
        // that a long path does not widen the other columns.
        std::string line = row[0] + std::string(widths[0] - row[0].size(), ' ');
        // Columns 1 to 10 are right-aligned by padding on the left; the loop stops before the file
        // column.
        for (std::size_t c = 1; c + 1 < ColumnCount; ++c) {
            line += "  " + std::string(widths[c] - row[c].size(), ' ') + row[c];
        }
        line += "  " + row[ColumnCount - 1] + "\n";
        write(line);
    };
    print(head);
    for (const PlannedBoard& b : plan.Boards)
        print(RowOf(plan, b));

    for (const LeftOverBoard& b : plan.Left) {
        // Boards that did not fit have no position, so they are listed after the table instead of
        // as rows.
        write("Does not fit: " + b.Prefix() + "  " + std::to_string((b.Turns % 4) * 90) + "  " +
              MilsText(b.Board.Width) + " x " + MilsText(b.Board.Height) + " mils (" +
              MillimetresText(b.Board.Width) + " x " + MillimetresText(b.Board.Height) + " mm)  " +
              PrintedPath(b.Path) + "\n");
    }
    // The fab description comes between the boards that did not fit and the panel summary.
    if (fab)
        WriteFab(plan, *fab, write);
    std::string text =
        "Panel: " + PanelSizeText(plan) + ", " + Plural(plan.Boards.size(), "instance");
    if (plan.Packed) {
        text += ", " + CoveredText(plan) + " % covered\n";
    } else {
        // The last board's column number is taken as the column count; an empty plan reports 0
        // columns.
        const std::size_t columns = plan.Boards.empty() ? 0 : plan.Boards.back().Column;
        text += " in " + Plural(columns, "column") + "\n";
    }
    write(text);
}

std::string FormatPlan(const PanelPlan& plan, const FabPanel* fab) {
    std::string text;
    // The sink appends each piece, so the string holds exactly the text that WritePlan streams.
    WritePlan(plan, fab, [&](std::string_view piece) { text += piece; });
    return text;
}

}  // namespace zb::cli
