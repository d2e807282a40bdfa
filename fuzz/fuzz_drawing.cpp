// A project file drawn for the preview: whatever its bytes, the drawing skips and counts what it
// cannot read and never throws, in either version's numbering.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "drawing/BoardDrawing.h"
#include "format/ZBDFunctions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const zb::TProjectText text = zb::ParseProjectText(bytes);
    const auto& lines = text.Lines();
    for (const bool newer : {false, true}) {
        const zb::BoardDrawing drawing = zb::DrawBoard(
            lines.size(), [&](std::size_t i) { return std::string_view(lines[i]); }, newer);
        // Each line is skipped at most once, and a part or a pad for its own line.
        if (drawing.SkippedLines > lines.size())
            std::abort();
        for (const zb::DrawnStroke& stroke : drawing.Strokes)
            if (!drawing.Bounds.Contains(stroke.From) || !drawing.Bounds.Contains(stroke.To))
                std::abort();
        for (const zb::DrawnPad& pad : drawing.Pads)
            if (!drawing.Bounds.Contains(pad.At))
                std::abort();
    }
    return 0;
}
