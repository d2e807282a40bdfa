// The version rules that readers and writers share: versions compare as decimals, each rule from
// its own version on, and a corner's fifth field by the rule.
#include <gtest/gtest.h>

#include <optional>

#include "format/FileVersions.h"

namespace zb {
namespace {

TEST(FileVersionsTest, EachRuleHoldsFromItsOwnVersionOn) {
    const struct {
        const char* Version;
        std::optional<bool> Contours, NewerLayers;
    } cases[] = {
        {"1.414", false, false},
        {"1.9999", false, false},
        {"2", true, false},
        {"2.0", true, false},
        {"02.000", true, false},
        {"2.012", true, false},
        {"2.0198", true, false},
        {"2.0199", true, true},
        {"2.032", true, true},
        {"10.0", true, true},
        {"", std::nullopt, std::nullopt},
        {"2.x", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadsBy(VersionRule::ContourNumbers, c.Version), c.Contours) << c.Version;
        EXPECT_EQ(ReadsBy(VersionRule::NewerLayers, c.Version), c.NewerLayers) << c.Version;
    }
}

TEST(FileVersionsTest, ACornerNumbersItsContourOrFlagsTheContoursEnd) {
    EXPECT_EQ(CornerContourField(false, 0, false), 0);
    EXPECT_EQ(CornerContourField(false, 0, true), 1);
    EXPECT_EQ(CornerContourField(true, 0, true), 0);
    EXPECT_EQ(CornerContourField(true, 2, false), 2);
    EXPECT_EQ(CornerContourField(true, 2, true), 2);
}

}  // namespace
}  // namespace zb
