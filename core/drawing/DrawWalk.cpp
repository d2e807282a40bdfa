/*
 * Builds a BoardDrawing's strokes, areas, pads, holes and texts from a project's lines, fed one at
 * a time to Line. The walk keeps the section of the last header and four open blocks: a shape
 * waiting for its corners, a trace chain of vertices and segments, a text waiting for its strokes,
 * and a part waiting for its shape and position. A line that does not belong to an open block ends
 * it, and a section header ends them all, so each block is drawn only after its last line has been
 * seen. Lines that cannot be drawn are handed to Skip.
 */
#include "drawing/DrawWalk.h"

#include <algorithm>
#include <optional>

#include "format/FileVersions.h"
#include "format/Keywords.h"
#include "format/LineFields.h"
#include "format/OutlineLines.h"
#include "format/PartLines.h"

namespace zb::drawing {

namespace {

// Where a line matches one of these kinds, its fields are read at the table's tokens, the ones the
// turn and merge rewrite.
constexpr const LineKind& OutlineCorner = KindNamed("outline corner");
constexpr const LineKind& AreaCorner = KindNamed("area corner");
constexpr const LineKind& PartPosition = KindNamed("part position");
constexpr const LineKind& VertexKind = KindNamed("vertex");
constexpr const LineKind& TextKind = KindNamed("text");
constexpr const LineKind& TextStrokeKind = KindNamed("text stroke");

// The byte after a keyword and its blank: where its first field begins.
std::size_t AfterKeyword(const Keyword& keyword) {
    // Token is also the keyword's byte offset (see KeywordOf), so this sum is a byte position, not
    // a token number.
    return static_cast<std::size_t>(keyword.Token) + keyword.Text.size() + 1;
}

}  // namespace

void DrawWalk::Line(std::string_view line) {
    if (OpensSection(line)) {
        EndBlocks();
        section_ = SectionOf(TrimmedEnd(line));
        return;
    }
    const Keyword keyword = KeywordOf(line);
    if (keyword.Text.empty())
        return;  // a blank line ends nothing
    // Corners belong to the shape before them, vertices and segments to their trace, strokes
    // and boxes to their text; any other line ends them.
    if (keyword.Text != keywords::Corner)
        EndShape();
    if (keyword.Text != keywords::Vertex && keyword.Text != keywords::Segment)
        EndChain();
    if (keyword.Text != keywords::TextStroke && keyword.Text != keywords::TextBox)
        EndText();
    switch (section_) {
        case SectionKind::Options:
            return Options(line, keyword);
        case SectionKind::Footprints:
            if (!footprints_.Read(line, keyword))
                Skip();
            return;
        case SectionKind::Board:
            return Board(line, keyword);
        case SectionKind::Cutouts:
            return Cutouts(line, keyword);
        case SectionKind::Graphics:
            return Graphics(line, keyword);
        case SectionKind::Parts:
            return Parts(line, keyword);
        case SectionKind::Nets:
            return Nets(line, keyword);
        case SectionKind::Texts:
            return Texts(line, keyword);
        case SectionKind::Merges:
        case SectionKind::End:
        case SectionKind::Dropped:
            return;
    }
}

void DrawWalk::EndBlocks() {
    footprints_.Finish();
    EndShape();
    EndChain();
    EndText();
    EndPart();
}

void DrawWalk::Options(std::string_view line, const Keyword& keyword) {
    if (keyword.Text == keywords::FileVersion) {
        const std::string_view version = line.substr(std::min(line.size(), AfterKeyword(keyword)));
        // The version decides whether corners number their contours, which DrawBoard passes on to
        // the outline reading.
        contourNumbers_ = ReadsBy(VersionRule::ContourNumbers, TrimmedEnd(version));
        return;
    }
    std::int32_t layers[1];
    if (keyword.Text == keywords::CopperLayers && ReadInts(line, keyword.Token + 1, 1, 1, layers))
        out_.CopperLayers = layers[0];
}

// The outlines are read as the combine reads them (BoardContours); here only the corners that
// it leaves out are counted.
void DrawWalk::Board(std::string_view line, const Keyword& keyword) {
    if (keyword.Text != keywords::Corner)
        return;
    const LineKind* kind = MeasuredKind(SectionKind::Board, line);
    std::int32_t at[2];
    // Only whether the corner's point can be read matters here; the outline itself comes from
    // BoardContours.
    if (!kind || !kind->Coordinates.HasPoint() || !ReadInts(line, kind->Coordinates.X, 2, 2, at))
        Skip();
}

void DrawWalk::Cutouts(std::string_view line, const Keyword& keyword) {
    if (keyword.Text == keywords::Corner)
        return ShapeCorner(line, FirstField(line, OutlineCorner, keyword, 2));
    std::int32_t fields[1];  // corners
    if (keyword.Text != keywords::MaskCutout)
        return;
    // The cut-out's corner count follows its keyword; the corner lines after it fill it as an area
    // on the mask layer.
    if (!ReadInts(line, keyword.Token + 1, 1, 1, fields))
        return Skip();
    StartShape(ShapeKind::Mask, DrawLayer::Mask, 0, true, fields[0]);
}

void DrawWalk::Graphics(std::string_view line, const Keyword& keyword) {
    if (keyword.Text == keywords::Corner)
        return ShapeCorner(line, FirstField(line, OutlineCorner, keyword, 2));
    const bool polyline = keyword.Text == keywords::Polyline;
    if (!polyline && keyword.Text != keywords::GraphicLine)
        return;
    const std::optional<GraphicHead> head = ReadGraphicHead(line, keyword.Token + 1, polyline);
    if (!head)
        return Skip();
    StartShape(polyline ? ShapeKind::Polyline : ShapeKind::Line, Layer(head->Layer), head->Width,
               head->Filled, head->Corners);
}

void DrawWalk::StartShape(ShapeKind kind, DrawLayer layer, Length width, bool filled,
                          std::int32_t corners) {
    shape_.Kind = kind;
    shape_.Layer = layer;
    shape_.Width = width;
    shape_.Filled = filled;
    shape_.Left = corners;
    shape_.Corners.clear();
    // With no corners to wait for, the shape ends at once, so corner lines after it find no open
    // shape and are skipped.
    if (corners <= 0)
        EndShape();
}

void DrawWalk::ShapeCorner(std::string_view line, long long xToken) {
    const std::optional<CornerFields> corner = ReadCorner(line, xToken);
    // A corner with no open shape (none started, or its count already reached) or with an
    // unreadable style is skipped, and an open shape still waits for its remaining corners.
    if (shape_.Kind == ShapeKind::None || !corner || !corner->StyleRead)
        return Skip();
    shape_.Corners.push_back({corner->At, ArcOf(corner->Style)});
    // A shape of 3 corners ends on its third corner line; if another line comes first, the shape
    // ends there and is drawn with the corners it got.
    if (--shape_.Left == 0)
        EndShape();
}

void DrawWalk::EndShape() {
    const ShapeKind kind = shape_.Kind;
    if (kind == ShapeKind::None)
        return;
    // Clearing the kind first makes any later EndShape do nothing, so every ending path can call
    // it.
    shape_.Kind = ShapeKind::None;
    const std::vector<zb::Vertex>& corners = shape_.Corners;
    if (kind == ShapeKind::Polyline || kind == ShapeKind::Line)
        AddStrokes(corners, kind == ShapeKind::Polyline, shape_.Layer, shape_.Width, out_.Strokes);
    // Lines give only strokes, polylines add an area when filled, and areas and mask cut-outs give
    // only an area; fewer than 3 corners enclose none.
    if ((kind != ShapeKind::Line && (kind != ShapeKind::Polyline || shape_.Filled)) &&
        corners.size() >= 3)
        out_.Areas.push_back({shape_.Layer, Contour{corners}});
}

void DrawWalk::Parts(std::string_view line, const Keyword& keyword) {
    if (keyword.Text == keywords::Part) {
        EndPart();
        part_.Open = true;
        part_.Broken = part_.Shaped = part_.Placed = false;
        return;
    }
    if (keyword.Text == keywords::Shape)
        return Shape(line, keyword);
    if (keyword.Text == keywords::Position)
        return Position(line, keyword);
}

void DrawWalk::Shape(std::string_view line, const Keyword& keyword) {
    std::string_view name;
    if (!part_.Open || NameAt(line, AfterKeyword(keyword), name) < 0) {
        // Broken is set only for an open part; its line is skipped here, so EndPart does not skip
        // the part again.
        part_.Broken = part_.Open;
        return Skip();
    }
    part_.Shape.assign(name);
    part_.Shaped = true;
}

void DrawWalk::Position(std::string_view line, const Keyword& keyword) {
    // x, y and the side from the table's x on, and the angle where the table has it.
    const long long x = FirstField(line, PartPosition, keyword, 1);
    // Without a table match, the angle is three tokens after x, past x, y and the side.
    const long long angle =
        MatchesKind(PartPosition, line) ? NumbersOf(line, PartPosition).Angle : x + 3;
    const std::optional<PositionFields> position = ReadPosition(line, x, angle);
    if (!part_.Open || !position) {
        part_.Broken = part_.Open;
        return Skip();
    }
    part_.At = position->At;
    part_.Bottom = position->Bottom;
    part_.Angle = position->Angle;
    part_.Placed = true;
}

void DrawWalk::EndPart() {
    if (!part_.Open)
        return;
    part_.Open = false;
    if (part_.Broken)
        return;
    const Footprint* footprint = part_.Shaped ? footprints_.Find(part_.Shape) : nullptr;
    // A part that cannot be placed: counted once, for its part line.
    if (!footprint || !part_.Placed)
        return Skip();
    DrawPart(*footprint, PartPlacement(part_.At, part_.Bottom, part_.Angle), out_);
}

void DrawWalk::Nets(std::string_view line, const Keyword& keyword) {
    const std::string_view k = keyword.Text;
    if (k == keywords::Vertex)
        return Vertex(line, keyword);
    if (k == keywords::Segment)
        return Segment(line, keyword);
    if (k == keywords::Corner)
        return ShapeCorner(line, FirstField(line, AreaCorner, keyword, 2));
    if (k == keywords::Connection || k == keywords::Net)
        chain_.HasVertex = false;
    if (k != keywords::Area)
        return;
    std::int32_t fields[3];  // index, corners, layer
    if (!ReadInts(line, keyword.Token + 1, 3, 3, fields))
        return Skip();
    StartShape(ShapeKind::Area, Layer(fields[2]), 0, true, fields[1]);
}

void DrawWalk::Vertex(std::string_view line, const Keyword& keyword) {
    // x, y, layer, whether it is a via, the via's pad width and its hole.
    std::int32_t fields[6];
    // Only x, y and layer are needed; a missing via flag, pad width or hole reads as 0, so a plain
    // vertex draws no via.
    if (!ReadInts(line, FirstField(line, VertexKind, keyword, 2), 6, 3, fields)) {
        // The segment before it has no end to run to: it goes with this line.
        chain_.HasVertex = chain_.SegmentDue = false;
        return Skip();
    }
    const Point at{fields[0], fields[1]};
    // Vertex, segment, vertex draws one stroke, in the segment's layer and width, from the first
    // vertex to the second.
    if (chain_.SegmentDue && chain_.HasVertex)
        out_.Strokes.push_back({chain_.Layer, chain_.Last, at, chain_.Width});
    chain_.SegmentDue = false;
    chain_.HasVertex = true;
    chain_.Last = at;
    if (fields[3] == 0)
        return;
    const Length width = fields[4];
    // A via's round pad goes on every copper layer, and its hole only where the hole's size is
    // positive.
    if (width > 0)
        for (const DrawLayer layer :
             {DrawLayer::TopCopper, DrawLayer::InnerCopper, DrawLayer::BottomCopper})
            out_.Pads.push_back({layer, PadShape::Round, at, 0, width, width / 2, width / 2, 0});
    if (fields[5] > 0)
        out_.Holes.push_back({at, fields[5]});
}

void DrawWalk::Segment(std::string_view line, const Keyword& keyword) {
    std::int32_t fields[2];  // layer, width
    // A segment with no vertex before it, or following a segment still waiting for its end, breaks
    // the chain: the line is skipped and a fresh vertex is needed.
    if (!chain_.HasVertex || chain_.SegmentDue ||
        !ReadInts(line, keyword.Token + 2, 2, 2, fields)) {
        chain_.HasVertex = chain_.SegmentDue = false;
        return Skip();
    }
    chain_.SegmentDue = true;
    chain_.Layer = Layer(fields[0]);
    chain_.Width = fields[1];
}

void DrawWalk::EndChain() {
    if (chain_.SegmentDue)
        Skip();  // a segment with no vertex after it
    chain_.SegmentDue = false;
}

void DrawWalk::Texts(std::string_view line, const Keyword& keyword) {
    if (keyword.Text == keywords::Text)
        return Text(line, keyword);
    if (keyword.Text == keywords::TextStroke)
        return TextStroke(line, keyword);
}

void DrawWalk::Text(std::string_view line, const Keyword& keyword) {
    // After the string: x, y, layer, angle, mirror, height, stroke width.
    std::string_view string;
    long long last = NameAt(line, AfterKeyword(keyword), string);
    long long tokens[7];
    // Without a table match, x follows the name's last token and the angle is three tokens after
    // x; mirror, height and stroke width follow the angle.
    tokens[0] = last + 1;
    if (MatchesKind(TextKind, line)) {
        tokens[0] = NumbersOf(line, TextKind).X;
        tokens[3] = NumbersOf(line, TextKind).Angle;
    } else {
        tokens[3] = tokens[0] + 3;
    }
    tokens[1] = tokens[0] + 1;
    tokens[2] = tokens[0] + 2;
    for (std::size_t k = 4; k < 7; ++k)
        tokens[k] = tokens[3] + static_cast<long long>(k) - 3;
    std::int32_t fields[7];
    // An open quote makes NameAt give -1, which skips the line whatever the computed tokens read.
    if (last < 0 || !ReadIntsAt(line, tokens, 7, 7, fields))
        return Skip();
    // The text is held open rather than drawn, since stroke lines after it may draw it instead.
    text_.Open = true;
    text_.Stroked = false;
    text_.Width = fields[6];
    text_.Drawn.Layer = Layer(fields[2]);
    text_.Drawn.Text.assign(string);
    text_.Drawn.At = {fields[0], fields[1]};
    text_.Drawn.Height = fields[5];
    text_.Drawn.Angle = CounterClockwise(fields[3]);
    text_.Drawn.Mirrored = fields[4] != 0;
}

void DrawWalk::TextStroke(std::string_view line, const Keyword& keyword) {
    std::int32_t fields[4];
    if (!text_.Open || !ReadInts(line, FirstField(line, TextStrokeKind, keyword, 1), 4, 4, fields))
        return Skip();
    text_.Stroked = true;
    out_.Strokes.push_back(
        {text_.Drawn.Layer, {fields[0], fields[1]}, {fields[2], fields[3]}, text_.Width});
}

void DrawWalk::EndText() {
    // Only a text with no strokes is drawn as text, so a stroked text is not drawn both ways.
    if (text_.Open && !text_.Stroked)
        out_.Texts.push_back(text_.Drawn);
    text_.Open = false;
}

}  // namespace zb::drawing
