#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "base/Errors.h"
#include "format/LineKinds.h"
#include "format/OutlineLines.h"
#include "format/ProjectText.h"
#include "format/TokenLine.h"
#include "geometry/Contour.h"

namespace zb {

namespace detail {

// Hands each line of the board outline's lines to `visit` with its kind there (nullptr for a
// line of none): from the first line after line 0 that begins with "[board]" up to the next line
// that begins with "[solder_mask_cutouts]". A missing start raises the list-index error at once,
// a missing end after every line to the end has been handed on. `lineAt(i)` gives line i.
template <typename LineAt, typename Visit>
void ForEachBoardLine(std::size_t count, LineAt&& lineAt, Visit&& visit) {
    const std::string_view start = HeaderOf(SectionKind::Board);
    const std::string_view end = HeaderOf(SectionKind::Cutouts);
    std::size_t board = 1;
    while (board < count && !lineAt(board).starts_with(start))
        ++board;
    if (board >= count)
        throw ListIndexError(static_cast<long long>(std::max<std::size_t>(count, 1)));
    std::size_t i = board;
    try {
        for (; i < count; ++i) {
            const std::string_view line = lineAt(i);
            if (i > board && line.starts_with(end))
                return;
            visit(line, MeasuredKind(SectionKind::Board, line));
        }
    } catch (Error& error) {
        error.PlaceAtIndex(i);
        throw;
    }
    throw ListIndexError(static_cast<long long>(count));
}

// The (x, y) of a point of the line's kind, read as the measurement reads it: a missing field
// raises the list-index error, an unreadable one the conversion error.
inline void ReadPoint(std::string_view line, const Fields& fields, std::int32_t& x,
                      std::int32_t& y) {
    const long long wanted[2] = {fields.X, fields.X + 1};
    TokenSpan spans[2];
    const std::size_t got = FindTokens(line, wanted, 2, spans);
    x = ReadIntField(line, spans, got, 0, wanted[0]);
    y = ReadIntField(line, spans, got, 1, wanted[1]);
}

}  // namespace detail

// The board's outlines as the layout program draws them: each "outline:" line starts a polygon
// whose corners follow, each a vertex with the arc of its side; with `contourNumbers` (the newer
// version) a polygon's corners of another contour number start a contour of their own. A corner
// whose fields are no integers is left out: the measurement has already refused any such.
template <typename LineAt>
std::vector<Contour> BoardContours(std::size_t count, LineAt&& lineAt, bool contourNumbers) {
    std::vector<Contour> contours;
    bool polygonStarted = false;
    std::int32_t contour = 0;
    detail::ForEachBoardLine(count, lineAt, [&](std::string_view line, const LineKind* kind) {
        if (!kind)
            return;
        if (!kind->Coordinates.HasPoint()) {
            polygonStarted = false;
            return;
        }
        const std::optional<CornerFields> corner = ReadCorner(line, kind->Coordinates.X);
        if (!corner)
            return;
        if (!polygonStarted || contours.empty() || (contourNumbers && corner->Contour != contour))
            contours.emplace_back();
        polygonStarted = true;
        contour = corner->Contour;
        contours.back().Vertices.push_back(corner->Corner());
    });
    return contours;
}

// The bounding box of the board outline's points; the start values when it has none.
template <typename LineAt>
TBoardExtents MeasureBoard(std::size_t count, LineAt&& lineAt) {
    TBoardExtents found;
    detail::ForEachBoardLine(count, lineAt, [&](std::string_view line, const LineKind* kind) {
        if (!kind || !kind->Coordinates.HasPoint())
            return;
        std::int32_t x, y;
        detail::ReadPoint(line, kind->Coordinates, x, y);
        found.MinX = std::min(found.MinX, x);
        found.MaxX = std::max(found.MaxX, x);
        found.MinY = std::min(found.MinY, y);
        found.MaxY = std::max(found.MaxY, y);
    });
    return found;
}

}  // namespace zb
