// The one count of a job's copies that both front ends take, and the refusal of a job without
// any: both read the counts as the run does and stop where it stops, at a count that is no
// number, leaving that one for the run to report in its place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "combine/JobInputs.h"

namespace zb::test {
namespace {

struct CountCase {
    const char* Name;
    std::vector<std::string> Counts;  // one row each
    std::size_t Copies;
    bool Complete;
    bool Refused;  // "The job has no copies"
};

RowTable RowsOf(const std::vector<std::string>& counts) {
    RowTable rows;
    for (const std::string& count : counts)
        rows.rows.push_back({count.empty() ? "" : "a.zbd", "0", count});
    return rows;
}

TEST(CountCopiesTest, CountsAsTheRunReadsAndStopsWhereItStops) {
    const CountCase cases[] = {
        {"Rows", {"2", "3"}, 5, true, false},
        {"Hexadecimal", {"$10", "0x2"}, 18, true, false},
        {"NoneAtAll", {"0", "0"}, 0, true, true},
        {"NegativeIsNone", {"-2", "1"}, 1, true, false},
        {"OnlyNegative", {"-2"}, 0, true, true},
        {"StopsAtABadCell", {"2", "x", "3"}, 2, false, false},
        // The run's conversion error, not "no copies", tells what to mend.
        {"NoneBeforeABadCell", {"0", "x"}, 0, false, false},
        {"FreeRowAfterNone", {"0", ""}, 0, false, false},
    };
    for (const CountCase& c : cases) {
        const RowTable rows = RowsOf(c.Counts);
        const JobCopyCount count = CountCopies(rows);
        EXPECT_EQ(count.Copies, c.Copies) << c.Name;
        EXPECT_EQ(count.Complete, c.Complete) << c.Name;
        EXPECT_EQ(ErrorOf([&] { RefuseJobWithoutCopies(rows); }),
                  c.Refused ? "The job has no copies" : "(no error)")
            << c.Name;
    }
}

}  // namespace
}  // namespace zb::test
