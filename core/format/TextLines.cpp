/*
 * Writes one "[texts]" line from its fields, in the order the header gives.
 */
#include "format/TextLines.h"

#include "format/FieldText.h"
#include "format/LineKinds.h"

namespace zb {

std::string TextLine(const TextFields& text, bool newer) {
    // Mirrored is written as 1 or 0 with the blanks on both sides built in; only with `newer` does
    // the trailing " 0" field follow, so an older line has one field fewer.
    return std::string(KindNamed("text").Lead) + "\"" + std::string(text.Text) + "\" " +
           FieldText(text.At.X) + " " + FieldText(text.At.Y) + " " + std::to_string(text.Layer) +
           " " + std::to_string(text.Angle) + (text.Mirrored ? " 1 " : " 0 ") +
           FieldText(text.Height) + " " + FieldText(text.Stroke) + (newer ? " 0" : "");
}

}  // namespace zb
