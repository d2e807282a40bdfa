// The reads of the walks: each project and turn measured and its options read once, in a walk and
// in the next, and every copy given those of its own project and turn however the copies
// interleave.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "combine/CopyReads.h"
#include "combine/JobCopies.h"

namespace zb {
namespace {

using test::RowTable;

const std::string Examples = ZB_EXAMPLES;

TEST(CopyReadsTest, EachCopyHasTheBoxAndOptionsOfItsOwnProjectAndTurn) {
    const std::string led = Examples + "/led-blinker.zbd";
    const std::string usb = Examples + "/usb-power.zbd";
    RowTable rows;
    rows.rows = {{led, "0", "1"}, {usb, "90", "1"},  {led, "90", "1"},
                 {led, "0", "1"}, {usb, "180", "1"}, {usb, "90", "1"}};
    // Whether the copy's project and turn came before, in this walk or the one before.
    const std::vector<bool> seenInFirstWalk = {false, false, false, true, false, true};
    detail::CopyReads reads;
    reads.Bytes.KeepLineIndexes(1 << 20);
    for (int walk = 0; walk < 2; ++walk) {
        for (std::size_t row = 0; row < rows.RowCount(); ++row) {
            const std::string name =
                "walk " + std::to_string(walk) + ", row " + std::to_string(row);
            detail::JobCopy copy = detail::ReadJobCopy(rows, row, reads);
            EXPECT_EQ(copy.Facts->Options.has_value(), walk == 1 || seenInFirstWalk[row]) << name;
            const CopyOptions& options = detail::OptionsOf(copy);

            detail::CopyReads fresh;
            detail::JobCopy alone = detail::ReadJobCopy(rows, row, fresh);
            const CopyOptions& own = detail::OptionsOf(alone);
            EXPECT_EQ(copy.Extents, alone.Extents) << name;
            EXPECT_EQ(options.Version, own.Version) << name;
            EXPECT_EQ(options.CopperLayers, own.CopperLayers) << name;
            EXPECT_EQ(options.RepeatX, own.RepeatX) << name;
        }
    }
}

}  // namespace
}  // namespace zb
