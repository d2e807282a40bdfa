#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/LargeBuffer.h"
#include "format/LineRewrite.h"

namespace zb::detail {

// How each line of a span of a copy merged, kept so that further copies of the same lines and
// turns, which differ only in prefix, offsets and group shift, are written from it without
// reading their lines again. Unchanged lines that follow each other in the file with CR LF
// between them are kept as one run of bytes, and so are empty lines of any line end by their
// count: a file of empty lines would otherwise take a step of 24 bytes for each byte.
struct RecordedSpan {
    enum class Kind : std::uint8_t {
        Run,     // Lines whole lines, bytes [First, Last) of the text, line ends included
        Recipe,  // one line at First of the text, its pieces Pieces[Piece, Piece + Count)
        Afresh,  // one line merged as any other copy's, whatever it gives
        Blank,   // Lines empty lines, each written as CR LF whatever its own line end
    };
    struct Step {
        std::uint32_t Line;  // the first, counted from the span's first
        std::uint32_t Lines;
        std::uint32_t First;
        std::uint32_t Last;  // of a run: its end; of a line with a recipe: its last piece's end
        std::uint32_t Piece;
        std::uint8_t Count;
        Kind What;
    };
    using Piece = RecipePiece<std::uint32_t, std::int32_t>;

    // Offsets are kept in 32 bits, runs short enough to copy in one go.
    static constexpr std::size_t Largest = 0xFFFFFFFFu;
    static constexpr std::size_t LongestRun = 1 << 16;

    SectionKind Section = SectionKind::Dropped;
    std::size_t Begin = 0;  // the span's lines
    std::size_t End = 0;
    const char* Text = nullptr;  // the first line's first byte, which the offsets count from
    LargeVector<Step> Steps;
    LargeVector<Piece> Pieces;
    // The smallest and largest x and y of the recipes' points, 0 among them: when these stay
    // within 32 bits when moved, so does every such point, and no line needs checking on its own.
    std::int32_t LeastX = 0, MostX = 0, LeastY = 0, MostY = 0;

    void Note(const Piece& piece) {
        if (piece.What == Insert::X) {
            LeastX = std::min(LeastX, piece.Value);
            MostX = std::max(MostX, piece.Value);
        } else if (piece.What == Insert::Y) {
            LeastY = std::min(LeastY, piece.Value);
            MostY = std::max(MostY, piece.Value);
        }
    }
    bool AllFit(const MergeContext& context) const {
        const Piece bounds[4] = {{0, 0, LeastX, Insert::X},
                                 {0, 0, MostX, Insert::X},
                                 {0, 0, LeastY, Insert::Y},
                                 {0, 0, MostY, Insert::Y}};
        return RecipeFits(bounds, 4, context);
    }
};

}  // namespace zb::detail
