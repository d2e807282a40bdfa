#include "Plan.h"

#include <algorithm>
#include <array>

#include "Placement.h"

namespace zb::cli {

namespace {

constexpr std::int64_t LayoutUnitsPerMm = 1000000;

std::string Scaled(std::int64_t units, std::int64_t unitsPerWhole, int places) {
    __int128 scale = 1;
    for (int i = 0; i < places; ++i)
        scale *= 10;
    const __int128 numerator = static_cast<__int128>(units) * scale;
    __int128 quotient = numerator / unitsPerWhole;
    const __int128 remainder = numerator % unitsPerWhole;
    if (2 * (remainder < 0 ? -remainder : remainder) >= unitsPerWhole) {
        quotient += numerator < 0 ? -1 : 1;
    }
    const bool negative = quotient < 0;
    const __int128 magnitude = negative ? -quotient : quotient;
    std::string fraction = std::to_string(static_cast<std::int64_t>(magnitude % scale));
    fraction.insert(0, static_cast<std::size_t>(places) - fraction.size(), '0');
    return (negative ? "-" : "") + std::to_string(static_cast<std::int64_t>(magnitude / scale)) +
           "." + fraction;
}

std::string Plural(std::size_t count, const std::string& word) {
    return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

constexpr std::size_t ColumnCount = 12;
using TableRow = std::array<std::string, ColumnCount>;

}  // namespace

std::string Mils(std::int64_t units) {
    return Scaled(units, LayoutUnitsPerMil, 2);
}
std::string Millimetres(std::int64_t units) {
    return Scaled(units, LayoutUnitsPerMm, 3);
}

bool CollectPlan(const JobRows& rows, const CombineSettings& settings,
                 std::vector<PlanEntry>& entries, const ProgressCallback& progress) {
    return WalkJob(
        rows, settings,
        [&](const PlacedInstance& instance) {
            PlanEntry entry;
            entry.Prefix = instance.Prefix;
            entry.File = rows.Cell(JobRows::PathColumn, instance.Row);
            entry.Rotation = static_cast<int>(instance.Turns % 4) * 90;
            if (!entries.empty()) {
                entry.Column = entries.back().Column + (instance.Position.StartedColumn ? 1 : 0);
            }
            entry.X = instance.Position.X;
            entry.Y = instance.Position.Y;
            entry.Width = std::int64_t{instance.Extents.MaxX} - instance.Extents.MinX;
            entry.Height = std::int64_t{instance.Extents.MaxY} - instance.Extents.MinY;
            entries.push_back(std::move(entry));
        },
        progress);
}

std::string FormatPlan(const std::vector<PlanEntry>& entries) {
    std::vector<TableRow> table;
    table.push_back({"Instance", "Column", "Rotation", "X mils", "Y mils", "Width mils",
                     "Height mils", "X mm", "Y mm", "Width mm", "Height mm", "File"});
    std::int64_t panelWidth = 0;
    std::int64_t panelHeight = 0;
    for (const PlanEntry& e : entries) {
        table.push_back({e.Prefix, std::to_string(e.Column), std::to_string(e.Rotation), Mils(e.X),
                         Mils(e.Y), Mils(e.Width), Mils(e.Height), Millimetres(e.X),
                         Millimetres(e.Y), Millimetres(e.Width), Millimetres(e.Height), e.File});
        // Boards are placed from (0, 0) toward larger X and Y.
        panelWidth = std::max(panelWidth, e.X + e.Width);
        panelHeight = std::max(panelHeight, e.Y + e.Height);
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

    const std::size_t columns = entries.empty() ? 0 : entries.back().Column;
    text += "Panel: " + Mils(panelWidth) + " x " + Mils(panelHeight) + " mils (" +
            Millimetres(panelWidth) + " x " + Millimetres(panelHeight) + " mm), " +
            Plural(entries.size(), "instance") + " in " + Plural(columns, "column") + "\n";
    return text;
}

}  // namespace zb::cli
