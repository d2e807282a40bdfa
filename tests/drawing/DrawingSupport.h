/*
 * These are helpers for the drawing tests: paths under the configured example and fixture
 * directories, a way to draw a project's lines turned as the combine turns them, filters for pads
 * and holes at a point, and the equality and printing overloads that gtest uses to compare and
 * report drawn items. Draw goes through TurnedProject, which keeps string views into the caller's
 * lines, so those lines must outlive it.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "combine/PanelOptions.h"
#include "combine/TurnedLines.h"
#include "drawing/BoardDrawing.h"
#include "io/ProjectBytes.h"

namespace zb::test {

inline std::string ExampleFile(const std::string& name) {
    return std::string(ZB_EXAMPLES) + "/" + name;
}
inline std::string FixtureFile(const std::string& name) {
    return std::string(ZB_TEST_FIXTURES) + "/" + name;
}
inline std::string DrawingFixture(const std::string& name) {
    return std::string(ZB_DRAWING_FIXTURES) + "/" + name;
}

inline std::vector<std::string> ProjectLines(const std::string& path) {
    return ReadProjectFile(path).Lines();
}

// The project's lines after `turns` quarter turns, as the combine turns a copy, and whether its
// file version is the newer one, as the combine decides it.
struct TurnedProject {
    // views is declared before copy, so it is filled before copy is built from it. The version is
    // read before Turn, from the unturned lines, and a version that cannot be read counts as the
    // older one.
    explicit TurnedProject(const std::vector<std::string>& lines, std::int64_t turns = 0)
        : views(lines.begin(), lines.end()), copy(views) {
        Newer = IsNewerVersion(ReadCopyOptions(copy).Version).value_or(false);
        copy.Turn(turns);
    }
    std::vector<std::string_view> views;
    detail::TurnedLines copy;
    bool Newer = false;
};

// The drawing of the lines as the combine hands them over: each line turned when asked for.
inline BoardDrawing Draw(const std::vector<std::string>& lines, std::int64_t turns = 0) {
    TurnedProject project(lines, turns);
    // DrawBoard asks for lines by index, and each request goes through copy.Line, so the turn is
    // applied to each line when it is read. The lambda holds project by reference, so it is only
    // valid during this call.
    return DrawBoard(
        project.views.size(), [&](std::size_t i) { return project.copy.Line(i); }, project.Newer);
}

// The file names of the examples, in order.
inline std::vector<std::string> ExampleNames() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(ZB_EXAMPLES))
        if (entry.path().extension() == ".zbd")
            names.push_back(entry.path().filename().string());
    // Sorted because directory_iterator gives no fixed order, so tests over all examples run in
    // the same order every time.
    std::sort(names.begin(), names.end());
    return names;
}

// A test name from a file name: letters and digits only.
inline std::string TestNameOf(std::string name) {
    // Drops the text from the last dot; a name without a dot stays whole, since rfind then gives
    // npos. For example, "led-blinker.zbd" becomes "led_blinker".
    name = name.substr(0, name.rfind('.'));
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

template <typename Item, typename Match>
std::vector<Item> Where(const std::vector<Item>& items, Match match) {
    std::vector<Item> found;
    // Matching items are copied out in their original order.
    std::copy_if(items.begin(), items.end(), std::back_inserter(found), match);
    return found;
}

inline std::vector<DrawnPad> PadsAt(const BoardDrawing& drawing, Point at) {
    return Where(drawing.Pads, [&](const DrawnPad& pad) { return pad.At == at; });
}

inline std::vector<DrawnHole> HolesAt(const BoardDrawing& drawing, Point at) {
    return Where(drawing.Holes, [&](const DrawnHole& hole) { return hole.At == at; });
}

inline const char* LayerName(DrawLayer layer) {
    // Indexed by the layer's enum value, so this order must follow DrawLayer's.
    static const char* const names[DrawLayerCount] = {"Outline",      "TopCopper", "InnerCopper",
                                                      "BottomCopper", "TopSilk",   "BottomSilk",
                                                      "Holes",        "Mask",      "Other"};
    return names[static_cast<std::size_t>(layer)];
}

}  // namespace zb::test

namespace zb {

// These overloads live in zb so gtest finds them by argument-dependent lookup when it prints a
// failed expectation.
inline void PrintTo(DrawLayer layer, std::ostream* out) {
    *out << test::LayerName(layer);
}
inline void PrintTo(const Point& p, std::ostream* out) {
    *out << "(" << p.X << ", " << p.Y << ")";
}
inline bool operator==(const DrawnPad& a, const DrawnPad& b) {
    // Every field is compared, so expected items must give exact values, down to Radius.
    return a.Layer == b.Layer && a.Shape == b.Shape && a.At == b.At && a.Angle == b.Angle &&
           a.Width == b.Width && a.Front == b.Front && a.Back == b.Back && a.Radius == b.Radius;
}
inline void PrintTo(const DrawnPad& pad, std::ostream* out) {
    *out << test::LayerName(pad.Layer) << " shape " << static_cast<int>(pad.Shape) << " at (" << pad.At.X << ", "
         << pad.At.Y << ") angle " << pad.Angle << " width " << pad.Width << " front " << pad.Front
         << " back " << pad.Back << " radius " << pad.Radius;
}
inline bool operator==(const DrawnStroke& a, const DrawnStroke& b) {
    return a.Layer == b.Layer && a.From == b.From && a.To == b.To && a.Width == b.Width;
}
inline void PrintTo(const DrawnStroke& stroke, std::ostream* out) {
    *out << test::LayerName(stroke.Layer) << " (" << stroke.From.X << ", " << stroke.From.Y
         << ") to (" << stroke.To.X << ", " << stroke.To.Y << ") width " << stroke.Width;
}
inline bool operator==(const DrawnHole& a, const DrawnHole& b) {
    return a.At == b.At && a.Diameter == b.Diameter;
}
inline void PrintTo(const DrawnHole& hole, std::ostream* out) {
    *out << "hole (" << hole.At.X << ", " << hole.At.Y << ") " << hole.Diameter;
}
inline bool operator==(const DrawnArea& a, const DrawnArea& b) {
    return a.Layer == b.Layer && a.Ring == b.Ring;
}
inline bool operator==(const DrawnText& a, const DrawnText& b) {
    return a.Layer == b.Layer && a.Text == b.Text && a.At == b.At && a.Height == b.Height &&
           a.Angle == b.Angle && a.Mirrored == b.Mirrored;
}
inline void PrintTo(const DrawnText& text, std::ostream* out) {
    *out << test::LayerName(text.Layer) << " \"" << text.Text << "\" at (" << text.At.X << ", "
         << text.At.Y << ") height " << text.Height << " angle " << text.Angle
         << (text.Mirrored ? " mirrored" : "");
}

}  // namespace zb
