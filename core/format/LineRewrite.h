#pragma once

// What is done to one line of a kind: turned a quarter turn, turned several quarter turns and
// moved in one step, and merged into the combined project. Every walk over a project (the
// quarter turn, the merge, the combine run) rewrites its lines through these.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "base/LineList.h"
#include "format/LineFields.h"
#include "format/LineKinds.h"
#include "format/LineTurn.h"
#include "format/TokenLine.h"
#include "geometry/Length.h"

namespace zb {

// The numbers that run on across the copies of a panel.
struct PanelNumbers {
    std::int64_t Outlines = 0;      // board outlines merged so far
    std::int64_t Groups = 0;        // merge groups merged so far
    std::int32_t CopperLayers = 0;  // the most copper layers of a copy so far
};

// What the merge of one copy gives its lines.
struct MergeContext {
    std::string_view Prefix;
    Offsets Move;
    // The groups of the copies before this one, which its group numbers are shifted past.
    std::int64_t GroupShift = 0;
    // Counted on as outlines and groups are merged; nullptr: nothing is counted.
    PanelNumbers* Numbers = nullptr;
};

// How the merge writes a line, worked out from the line alone (its recipe): pieces of the line as
// read and, between them, what a copy gives it (its prefix, its points moved by its offsets, its
// group numbers shifted past the copies before) or numbers written as they are (a turned angle).
// Copies of one project differ in nothing else, so a recipe serves copy after copy.
enum class Insert : std::uint8_t { X, Y, Group, Prefix, Fixed };

// One insert of a recipe: the piece of the line before it ends at Cut, the next begins at Resume.
template <typename Offset, typename Number>
struct RecipePiece {
    Offset Cut;
    Offset Resume;
    Number Value;  // of X, Y and Group before the move or shift
    Insert What;
};

template <typename Piece>
bool RecipeFits(const Piece* pieces, std::size_t count, const MergeContext& context) {
    for (std::size_t k = 0; k < count; ++k) {
        // An offset may be anything a caller gives, so the sum is taken wider than both.
        const std::int64_t offset = pieces[k].What == Insert::X   ? context.Move.X
                                    : pieces[k].What == Insert::Y ? context.Move.Y
                                                                  : 0;
        const __int128 moved = static_cast<__int128>(pieces[k].Value) + offset;
        if (!FitsFileInteger(moved))
            return false;
    }
    return true;
}

// Writes a line by its recipe from `line`'s bytes, ending its last piece at `end`; there must be
// RecipeRoom() bytes.
template <typename Piece>
char* WriteRecipe(char* out, const char* line, const Piece* pieces, std::size_t count,
                  std::size_t end, const MergeContext& context) {
    std::size_t at = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const Piece& piece = pieces[k];
        out = detail::WriteBytes(out, {line + at, piece.Cut - at});
        switch (piece.What) {
            case Insert::X:
                out = detail::WriteInt(out, piece.Value + context.Move.X);
                break;
            case Insert::Y:
                out = detail::WriteInt(out, piece.Value + context.Move.Y);
                break;
            case Insert::Group:
                out = detail::WriteInt(out, piece.Value + context.GroupShift);
                break;
            case Insert::Prefix:
                out = detail::WriteBytes(out, context.Prefix);
                break;
            case Insert::Fixed:
                out = detail::WriteInt(out, piece.Value);
                break;
        }
        at = piece.Resume;
    }
    return detail::WriteBytes(out, {line + at, end - at});
}

// Room for a line written by a recipe whose last piece ends at `end`: the pieces, and for each
// insert the larger of a number and the prefix.
inline std::size_t RecipeRoom(std::size_t end, std::size_t count, std::string_view prefix) {
    return end + count * std::max(detail::IntRoom, prefix.size());
}

struct LineRecipe {
    static constexpr std::size_t Most = AtOnce::Most + 1;  // and a merge group
    using Piece = RecipePiece<std::size_t, std::int64_t>;
    std::size_t Count = 0;
    Piece Pieces[Most];
    std::size_t End = 0;  // of the last piece

    static LineRecipe Unchanged(std::string_view line) {
        LineRecipe recipe;
        recipe.End = line.size();
        return recipe;
    }
    // The line turned and moved in one step, from TurnAtOnce's fields without a move, and its
    // merge group shifted.
    static LineRecipe Turned(std::string_view line, const AtOnce& turned, const LineKind& kind);

    // True when every moved point stays within 32 bits, which the file format holds.
    bool Fits(const MergeContext& context) const { return RecipeFits(Pieces, Count, context); }
    void AppendTo(LineList& list, std::string_view line, const MergeContext& context) const {
        char* out = list.BeginLine(RecipeRoom(End, Count, context.Prefix));
        list.EndLine(WriteRecipe(out, line.data(), Pieces, Count, End, context));
    }
};

namespace detail {

// Adds to a recipe the shift of the line's merge group, where its kind names one and the line has
// a group there (a number from 0).
void AddGroupShift(std::string_view line, const LineKind& kind, LineRecipe& recipe);

}  // namespace detail

// The recipe of MergeLineOf for a line of `kind` (nullptr: none). False for the lines whose merge
// needs more than the copy's prefix, offsets and group shift (outlines, which count on across
// the panel) and for the lines whose merge raises; it never raises itself.
bool RecipeOf(const LineKind* kind, std::string_view line, LineRecipe& recipe);

// Appends a line of `section` as the merge writes it: a naming kind with the prefix, a moved
// kind with its points moved, a numbered kind renumbered, any other line unchanged. Everything
// is read and checked before the list is touched, so a failing line leaves no trace.
void MergeLine(LineList& list, SectionKind section, std::string_view line,
               const MergeContext& context);
// The same for a line whose kind in the section is already known (nullptr: none).
void MergeLineOf(LineList& list, const LineKind* kind, std::string_view line,
                 const MergeContext& context);

}  // namespace zb
