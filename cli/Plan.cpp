#include "Plan.h"

#include <algorithm>
#include <array>

namespace zb::cli {

namespace {

std::string Plural(std::size_t count, const std::string& word) {
    return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

constexpr std::size_t ColumnCount = 12;
using TableRow = std::array<std::string, ColumnCount>;

}  // namespace

std::string FormatPlan(const PanelPlan& plan) {
    std::vector<TableRow> table;
    table.push_back({"Instance", "Column", "Rotation", "X mils", "Y mils", "Width mils",
                     "Height mils", "X mm", "Y mm", "Width mm", "Height mm", "File"});
    for (const PlannedBoard& b : plan.Boards) {
        // The board's orientation: a rotation of 450 stands as 90.
        const std::string rotation = std::to_string((b.Turns % 4) * 90);
        // Packed copies stand in no column; an extra copy is marked after its prefix.
        table.push_back(
            {b.Extra ? b.Prefix + " extra" : b.Prefix, plan.Packed ? "-" : std::to_string(b.Column),
             rotation, MilsText(b.Bounds.MinX), MilsText(b.Bounds.MinY), MilsText(b.Bounds.Width()),
             MilsText(b.Bounds.Height()), MillimetresText(b.Bounds.MinX),
             MillimetresText(b.Bounds.MinY), MillimetresText(b.Bounds.Width()),
             MillimetresText(b.Bounds.Height()), b.Path});
    }

    std::array<std::size_t, ColumnCount> widths{};
    for (const TableRow& row : table) {
        for (std::size_t c = 0; c < ColumnCount; ++c)
            widths[c] = std::max(widths[c], row[c].size());
    }
    std::string text;
    for (const TableRow& row : table) {
        // The instance left-aligned, the numbers right-aligned, the file last and unpadded so
        // that a long path does not widen the other columns.
        text += row[0] + std::string(widths[0] - row[0].size(), ' ');
        for (std::size_t c = 1; c + 1 < ColumnCount; ++c) {
            text += "  " + std::string(widths[c] - row[c].size(), ' ') + row[c];
        }
        text += "  " + row[ColumnCount - 1] + "\n";
    }

    for (const LeftOverBoard& b : plan.Left) {
        text += "Does not fit: " + b.Prefix + "  " + std::to_string((b.Turns % 4) * 90) + "  " +
                MilsText(b.Board.Width) + " x " + MilsText(b.Board.Height) + " mils (" +
                MillimetresText(b.Board.Width) + " x " + MillimetresText(b.Board.Height) +
                " mm)  " + b.Path + "\n";
    }
    text += "Panel: " + PanelSizeText(plan) + ", " + Plural(plan.Boards.size(), "instance");
    if (plan.Packed) {
        text += ", " + CoveredText(plan) + " % covered\n";
    } else {
        const std::size_t columns = plan.Boards.empty() ? 0 : plan.Boards.back().Column;
        text += " in " + Plural(columns, "column") + "\n";
    }
    return text;
}

}  // namespace zb::cli
