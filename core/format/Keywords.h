#pragma once

// The keywords of the lines that the system reads by keyword (leading blanks ignored) or writes:
// those of the line table's kinds taken from its leads, so that each is spelt once.

#include <string_view>

#include "format/LineKinds.h"

namespace zb::keywords {

// Polygons: their heads and their corners.
inline constexpr std::string_view Outline = detail::KeywordOfLead(kinds::OutlineStart);
inline constexpr std::string_view Corner = detail::KeywordOfLead(kinds::OutlineCorner);
static_assert(Corner == detail::KeywordOfLead(KindNamed("area corner").Lead));
inline constexpr std::string_view Polyline =
    detail::KeywordOfLead(KindNamed("graphic polyline").Lead);
inline constexpr std::string_view GraphicLine =
    detail::KeywordOfLead(KindNamed("graphic line").Lead);
inline constexpr std::string_view MaskCutout =
    detail::KeywordOfLead(KindNamed("mask cut-out").Lead);
inline constexpr std::string_view Area = detail::KeywordOfLead(KindNamed("area").Lead);

// Footprints and parts.
inline constexpr std::string_view FootprintName =
    detail::KeywordOfLead(KindNamed("footprint name").Lead);
inline constexpr std::string_view Units = "units:";
inline constexpr std::string_view SelectionBox = "sel_rect:";
inline constexpr std::string_view PinCount = "n_pins:";
inline constexpr std::string_view OutlinePolygon = "outline_polygon:";
inline constexpr std::string_view NextCorner = "next_corner:";
inline constexpr std::string_view ClosePolygon = "close_polygon:";
// A footprint's pin; a net's pin line has the same keyword.
inline constexpr std::string_view Pin = detail::KeywordOfLead(KindNamed("pin").Lead);
inline constexpr std::string_view TopPad = "top_pad:";
inline constexpr std::string_view InnerPad = "inner_pad:";
inline constexpr std::string_view BottomPad = "bottom_pad:";
inline constexpr std::string_view TopMask = "top_mask:";
inline constexpr std::string_view TopPaste = "top_paste:";

inline constexpr std::string_view Part = detail::KeywordOfLead(KindNamed("part").Lead);
inline constexpr std::string_view ReferenceText = "ref_text:";
inline constexpr std::string_view Package = "package:";
inline constexpr std::string_view Value = "value:";
inline constexpr std::string_view Shape = detail::KeywordOfLead(KindNamed("shape").Lead);
inline constexpr std::string_view Position = detail::KeywordOfLead(KindNamed("part position").Lead);

// Traces, areas' nets, texts and options.
inline constexpr std::string_view Net = detail::KeywordOfLead(KindNamed("net").Lead);
inline constexpr std::string_view Connection = detail::KeywordOfLead(KindNamed("connection").Lead);
inline constexpr std::string_view Vertex = detail::KeywordOfLead(KindNamed("vertex").Lead);
inline constexpr std::string_view Segment = "seg:";
inline constexpr std::string_view Text = detail::KeywordOfLead(KindNamed("text").Lead);
inline constexpr std::string_view TextStroke = detail::KeywordOfLead(KindNamed("text stroke").Lead);
inline constexpr std::string_view TextBox = detail::KeywordOfLead(KindNamed("text box").Lead);
inline constexpr std::string_view CopperLayers = detail::KeywordOfLead(kinds::CopperLayers);
inline constexpr std::string_view FileVersion = detail::KeywordOfLead(kinds::FileVersion);
// The options that repeat the board in the CAM files, and the layers that go to them.
inline constexpr std::string_view RepeatX = detail::KeywordOfLead(kinds::RepeatX);
inline constexpr std::string_view RepeatY = detail::KeywordOfLead(kinds::RepeatY);
inline constexpr std::string_view RepeatSpaceX = "cam_space_x:";
inline constexpr std::string_view RepeatSpaceY = "cam_space_y:";
inline constexpr std::string_view CamLayers = "cam_layers:";

}  // namespace zb::keywords
