// The picture's layers: one group for each, every distinct board drawn once as a symbol and used
// where each copy stands, so that a pad of a turned copy lies where the layout program puts it.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "MiniXml.h"
#include "TestSupport.h"
#include "combine/PanelPlan.h"
#include "picture/PanelSvg.h"

namespace zb {
namespace {

test::RowTable DemoJob() {
    test::RowTable rows;
    for (const auto& [file, rotation, count] :
         {std::tuple{"led-blinker.zbd", "0", "2"}, std::tuple{"sensor-breakout.zbd", "90", "3"},
          std::tuple{"usb-power.zbd", "180", "1"}})
        rows.rows.push_back({std::string(ZB_EXAMPLES) + "/" + file, rotation, count});
    return rows;
}

// "translate(12.5 -3)" as its two numbers.
std::pair<double, double> Translation(const std::string& transform) {
    std::istringstream in(transform.substr(transform.find('(') + 1));
    double x = 0, y = 0;
    in >> x >> y;
    return {x, y};
}

const test::XmlElement* GroupOfClass(const test::XmlElement& svg, const std::string& cls) {
    for (const test::XmlElement* g : svg.FindAll("g"))
        if (g->Attributes.count("class") && g->Attributes.at("class") == cls)
            return g;
    return nullptr;
}

TEST(BoardSvgTest, DrawsEachLayerOnceAndAPadOfATurnedCopyWhereItStands) {
    const PanelPlan plan = MakePanelPlan(DemoJob(), CombineSettings{}, {}, DrawShared);
    ASSERT_EQ(plan.Boards.size(), 6u);
    // The copies of one project and turn share one drawing.
    EXPECT_EQ(plan.Boards[2].Drawing, plan.Boards[4].Drawing);
    EXPECT_NE(plan.Boards[0].Drawing, plan.Boards[2].Drawing);

    const SvgLayers layers = *SvgLayersNamed("outline,top,bottom,silk,holes");
    const test::XmlElement svg = test::MiniXmlParser(PanelSvg(plan, nullptr, &layers)).Parse();
    for (const char* cls : {"layer outline", "layer bottom-copper", "layer top-copper",
                            "layer bottom-silk", "layer top-silk", "layer holes"}) {
        const test::XmlElement* group = GroupOfClass(svg, cls);
        ASSERT_NE(group, nullptr) << cls;
        EXPECT_EQ(group->FindAll("use").size(), 6u) << cls;
    }
    EXPECT_EQ(GroupOfClass(svg, "layer inner-copper"), nullptr);
    EXPECT_EQ(GroupOfClass(svg, "layer mask"), nullptr);
    // Three distinct drawings: a symbol each for the outline and the five layers shown.
    EXPECT_EQ(svg.FindAll("defs").front()->FindAll("g").size(), 3u * 6);

    // Pin 2 of J1 of sensor-breakout: a round pad of 1727200 at (0, 1270000) of the part at
    // (29464000, 58420000). C_ turns it a quarter turn clockwise, (x, y) to (y, -x), and moves it
    // by its offset; the picture is in mils, 50 from the panel's left and top, y down.
    const PlannedBoard& c = plan.Boards[2];
    ASSERT_EQ(c.Prefix(), "C_");
    const double mil = static_cast<double>(LayoutUnitsPerMil);
    const double expectX = static_cast<double>(c.Offset.X + 59690000 - plan.Panel.MinX) / mil + 50;
    const double expectY =
        static_cast<double>(plan.Panel.MaxY - (c.Offset.Y - 29464000)) / mil + 50;
    const test::XmlElement* top = GroupOfClass(svg, "layer top-copper");
    const std::string href = top->FindAll("use")[2]->Attributes.at("href");
    const auto [tx, ty] = Translation(top->FindAll("use")[2]->Attributes.at("transform"));
    bool found = false;
    for (const test::XmlElement* g : svg.FindAll("g")) {
        if (!g->Attributes.count("id") || "#" + g->Attributes.at("id") != href)
            continue;
        for (const test::XmlElement* circle : g->FindAll("circle")) {
            const double x = tx + std::stod(circle->Attributes.at("cx"));
            const double y = ty + std::stod(circle->Attributes.at("cy"));
            found = found || (std::abs(x - expectX) < 0.01 && std::abs(y - expectY) < 0.01 &&
                              circle->Attributes.at("r") == "34");
        }
    }
    EXPECT_TRUE(found) << "no pad of 34 mils at " << expectX << ", " << expectY << " in " << href;
}

TEST(BoardSvgTest, NamesItsLayers) {
    EXPECT_EQ(SvgLayersNamed("all"), (SvgLayers{true, true, true, true, true, true, true}));
    EXPECT_EQ(SvgLayersNamed("top,holes"),
              (SvgLayers{false, true, false, false, false, true, false}));
    for (const char* bad : {"", "top,", "copper", "top,,holes"})
        EXPECT_EQ(SvgLayersNamed(bad), std::nullopt) << bad;
}

}  // namespace
}  // namespace zb
