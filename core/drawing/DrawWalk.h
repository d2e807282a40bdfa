#pragma once

// One walk over a project's lines that draws every section but the board outline: shapes whose
// corners follow their line, parts from their footprints, traces and vias, texts. What a line
// starts (a shape, a part, a trace, a text) is drawn when the lines that belong to it end.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/DrawFields.h"
#include "drawing/DrawnItems.h"
#include "drawing/Footprints.h"
#include "format/LineKinds.h"

namespace zb::drawing {

enum class ShapeKind : std::uint8_t { None, Mask, Area, Polyline, Line };

class DrawWalk {
  public:
    DrawWalk(BoardDrawing& out, bool newer) : out_(out), newer_(newer) {}

    void Line(std::string_view line);
    // Draws what the last lines left open.
    void Finish() { EndBlocks(); }
    // Whether the board's corners number their contours, as the options' file version says;
    // nullopt where they give none that reads.
    std::optional<bool> ContourNumbers() const { return contourNumbers_; }

  private:
    void EndBlocks();
    void Options(std::string_view line, const Keyword& keyword);
    void Board(std::string_view line, const Keyword& keyword);
    void Cutouts(std::string_view line, const Keyword& keyword);
    void Graphics(std::string_view line, const Keyword& keyword);
    void Parts(std::string_view line, const Keyword& keyword);
    void Nets(std::string_view line, const Keyword& keyword);
    void Texts(std::string_view line, const Keyword& keyword);

    void StartShape(ShapeKind kind, DrawLayer layer, Length width, bool filled,
                    std::int32_t corners);
    void ShapeCorner(std::string_view line, long long xToken);
    void EndShape();

    void Shape(std::string_view line, const Keyword& keyword);
    void Position(std::string_view line, const Keyword& keyword);
    void EndPart();

    void Vertex(std::string_view line, const Keyword& keyword);
    void Segment(std::string_view line, const Keyword& keyword);
    void EndChain();

    void Text(std::string_view line, const Keyword& keyword);
    void TextStroke(std::string_view line, const Keyword& keyword);
    void EndText();

    void Skip() { ++out_.SkippedLines; }
    DrawLayer Layer(std::int32_t number) const { return LayerOf(number, newer_); }

    BoardDrawing& out_;
    bool newer_;
    std::optional<bool> contourNumbers_;
    SectionKind section_ = SectionKind::Dropped;
    FootprintLibrary footprints_;

    struct {
        ShapeKind Kind = ShapeKind::None;
        DrawLayer Layer = DrawLayer::Other;
        Length Width = 0;
        bool Filled = false;
        std::int32_t Left = 0;  // corners still due
        std::vector<zb::Vertex> Corners;
    } shape_;

    struct {
        bool Open = false;
        bool Broken = false;  // one of its lines could not be read: counted there
        bool Shaped = false;
        bool Placed = false;
        std::string Shape;
        Point At;
        bool Bottom = false;
        std::int32_t Angle = 0;
    } part_;

    // A trace: a segment runs from the vertex before it to the one after it.
    struct {
        bool HasVertex = false;
        Point Last;
        bool SegmentDue = false;
        DrawLayer Layer = DrawLayer::Other;
        Length Width = 0;
    } chain_;

    struct {
        bool Open = false;
        bool Stroked = false;
        Length Width = 0;
        DrawnText Drawn;
    } text_;
};

}  // namespace zb::drawing
