// The combine run turns and moves each line of a copy in one step from its numbers where it can,
// and one quarter turn at a time where it cannot; several quarter turns are done in one pass.
// These tests hold it to the outcome of the plain way (read, turn one quarter turn at a time,
// measure, merge): the same bytes, the same stop, the same error, and the same lines merged or
// turned before an error, on awkward projects, rotations and height limits. The streamed combine,
// which merges the nets and texts in a second walk, must give the same stop and error, and the
// same bytes when it completes.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "Fixtures.h"
#include "PlainWalk.h"
#include "TestFiles.h"
#include "TestSupport.h"
#include "base/Errors.h"
#include "combine/CombineJob.h"
#include "combine/CombinedProject.h"
#include "combine/ProjectTurns.h"
#include "combine/StreamedCombine.h"

namespace zb {
namespace {

using Lines = std::vector<std::string>;

using test::RowTable;

struct Outcome {
    bool Completed = false;
    std::string Error;
    std::string Bytes;  // the combined project as written, also after an error
    friend bool operator==(const Outcome&, const Outcome&) = default;
};

std::string Written(const TCombinedProject& project) {
    std::string bytes;
    WriteCombinedProject(project, [&](std::string_view piece) { bytes.append(piece); });
    return bytes;
}

Outcome Run(const std::function<bool(TCombinedProject&)>& run) {
    TCombinedProject project;
    Outcome outcome;
    try {
        outcome.Completed = run(project);
    } catch (const Error& e) {
        outcome.Error = e.what();
    }
    outcome.Bytes = Written(project);
    return outcome;
}

Outcome Fast(const RowTable& rows, std::int32_t maxHeight) {
    return Run([&](TCombinedProject& p) { return CombineJob(rows, 100, 100, maxHeight, p); });
}

Outcome Plain(const RowTable& rows, std::int32_t maxHeight) {
    return Run([&](TCombinedProject& p) {
        return test::PlainCombine(rows, {100, 100, maxHeight}, p);
    });
}

// Into a sink: a failed run hands it nothing.
Outcome Streamed(const RowTable& rows, std::int32_t maxHeight, const std::string& spillFolder) {
    Outcome outcome;
    std::string bytes;
    try {
        StreamedCombine streamed([&](std::string_view piece) { bytes.append(piece); }, spillFolder);
        outcome.Completed = streamed.Run(rows, {100, 100, maxHeight}, false).AllFit();
        if (outcome.Completed)
            streamed.Commit();
    } catch (const Error& e) {
        outcome.Error = e.what();
    }
    outcome.Bytes = bytes;
    return outcome;
}

Lines Sample() {
    Lines lines = test::SampleProjectLines();
    // The newer version's strokes, and one graphics section.
    lines.insert(lines.end() - 2, "text_line: 1000 2000 3000 4000");
    const auto parts = std::find(lines.begin(), lines.end(), "[parts]");
    lines.insert(parts, {"[graphics]", "  corner: 1 7000000 8000000 0 0", ""});
    return lines;
}

void Replace(Lines& lines, const std::string& from, const std::string& to) {
    for (std::string& line : lines)
        if (line == from)
            line = to;
}

void InsertBefore(Lines& lines, const std::string& at, const Lines& inserted) {
    lines.insert(std::find(lines.begin(), lines.end(), at), inserted.begin(), inserted.end());
}

struct Case {
    const char* Name;
    std::function<void(Lines&)> Change;
    const char* LineEnd = "\r\n";
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.Name;
}

const Case Cases[] = {
    {"Sample", [](Lines&) {}},
    {"TrailingBlanks",
     [](Lines& l) {
         Replace(l, "    vtx: 0 10000000 8000000 1 0 0", "    vtx: 0 10000000 8000000 1 0 0 ");
         Replace(l, "    corner: 1 3000000 4000000 0", "    corner: 1 3000000 4000000 0  ");
         Replace(l, "  pos: 10000000 8000000 0 90 0 0", "  pos: 10000000 8000000 0 90 0 0 ");
         Replace(l, "  corner: 2 5500000 6500000 0 1", "  corner: 2 5500000 6500000 ");
         l.insert(l.end() - 2, "text: \"A\" 1 2 3 4 5 6 7 ");
     }},
    // Each turn drops one of the twenty final blanks: the line repeats only after twenty turns,
    // not after eight as a line without them does.
    {"ManyTrailingBlanks",
     [](Lines& l) {
         Replace(l, "  pos: 10000000 8000000 0 90 0 0",
                 "  pos: 10000000 8000000 0 90 0 0" + std::string(20, ' '));
     }},
    {"OtherNumberForms",
     [](Lines& l) {
         Replace(l, "    vtx: 1 12000000 8000000 1 0 0", "    vtx: 1 $10 +5 1 0 0");
         Replace(l, "  pos: 10000000 8000000 0 90 0 0", "  pos: 0x20 007 0 -1000 0 0");
         l.insert(l.end() - 2, "text: \"B\" -0 +7 7 $3E8 0 1 1");
     }},
    {"SmallestX", [](Lines& l) { l.insert(l.end() - 12, "    vtx: 2 -2147483648 5 1 0 0"); }},
    {"SmallestY", [](Lines& l) { l.insert(l.end() - 12, "    vtx: 2 5 -2147483648 1 0 0"); }},
    // Turned twice, a board below the x axis gets a negative Y offset, which would bring the
    // negated smallest y back into range.
    {"SmallestYOnABoardBelowTheAxis",
     [](Lines& l) {
         for (std::string& line : l)
             if (line.starts_with("  corner: "))
                 line.replace(line.rfind(' ', line.rfind(' ', line.rfind(' ') - 1) - 1) + 1, 0,
                              "-");
         l.insert(l.end() - 12, "    vtx: 2 5 -2147483648 1 0 0");
     }},
    {"BadFieldsEarlyAndLate",
     [](Lines& l) {
         l.insert(l.end() - 12, "    vtx: 2 5 y 1 0 0");
         l.insert(l.end() - 2, "text: \"C\" x 1 7 0 0 1 1");
     }},
    {"NoEnd", [](Lines& l) { l.pop_back(); }},
    {"OptionsInsideTheTurn",
     [](Lines& l) {
         InsertBefore(l, "[solder_mask_cutouts]", {"[options]", "  corner: 1 5 6 0 0"});
     }},
    // Not merged, but within the turn's ranges: the turn still fails on its line.
    {"EndInsideTheTurn",
     [](Lines& l) {
         InsertBefore(l, "[nets]", {"[end]", "  pos: 7620000 10160000 7 "});
     }},
    {"UnknownSectionInsideTheTurn",
     [](Lines& l) {
         InsertBefore(l, "[texts]", {"[mystery]", "    vtx: 0 1 2 3 4 5", "    vtx: 0 x 2"});
     }},
    {"BoardHeaderWithABlank", [](Lines& l) { Replace(l, "[board]", "[board] "); }},
    {"ShortTextLines",
     [](Lines& l) {
         l.insert(l.end() - 2, {"text: a b c d e f", "text: 1 2", "   "});
     }},
    {"ShortStroke", [](Lines& l) { l.insert(l.end() - 2, "text_line: 1 2 3"); }},
    {"EmptyToken", [](Lines& l) { l.insert(l.end() - 12, "    vtx: 2 5  6 1 0 0"); }},
    {"OutOfRangeAfterTheMove",
     [](Lines& l) { l.insert(l.end() - 2, "text: \"D\" -2147483000 2147483000 7 0 0 1 1"); }},
    {"SectionsTwice",
     [](Lines& l) {
         InsertBefore(l, "[texts]", {"[nets]", "    vtx: 5 1 2 0 0 0", "[parts]"});
     }},
    {"NoOutline",
     [](Lines& l) {
         std::erase_if(l, [](const std::string& s) {
             return s.starts_with("  corner: ") && s.size() > 20 && s[11] != '1';
         });
         std::erase_if(l,
                       [](const std::string& s) { return s == "  corner: 1 1000000 2000000 0 0"; });
     }},
    {"PinWithoutToken4",
     [](Lines& l) {
         InsertBefore(l, "  connect: 1 1 0", {"  pin: 1", "  pin:  x"});
     }},
    {"OneLine", [](Lines& l) { l = {"[board]"}; }},
    {"Empty", [](Lines& l) { l.clear(); }},
    {"LineFeeds", [](Lines&) {}, "\n"},
    {"CarriageReturns", [](Lines&) {}, "\r"},
    {"MixedEndsAndNul", [](Lines& l) { l.back() += std::string("\0tail", 5); }, "\n\r"},
};

std::string Bytes(const Lines& lines, const std::string& lineEnd) {
    std::string bytes;
    for (const std::string& line : lines)
        bytes += line + lineEnd;
    return bytes;
}

const char* const Rotations[] = {"0", "90", "180", "270", "450", "810", "-90", "2147483647"};

// The project alone, after a sample, and before a file that is missing. The streamed combine's
// first walk reaches the missing file before the second reaches a fault in the project's nets or
// texts; the combine in memory meets the project's fault first. The sample unturned is wider
// than the project turned an odd number of times: under a limit of 1400 mils the project's
// second copy opens a column that must clear the sample, not the narrower copy before it.
enum class Neighbour { None, SampleBefore, WideSampleBefore, MissingAfter };

void ExpectSameOutcome(const std::string& bytes, const std::string& what) {
    test::TempDir dir;
    const std::string sample = dir.Path("sample.zbd");
    const std::string project = dir.Path("case.zbd");
    test::WriteBytes(sample, test::CrLf(Sample()));
    test::WriteBytes(project, bytes);
    for (const char* rotation : Rotations) {
        for (const Neighbour neighbour : {Neighbour::None, Neighbour::SampleBefore,
                                          Neighbour::WideSampleBefore, Neighbour::MissingAfter}) {
            RowTable rows;
            if (neighbour == Neighbour::SampleBefore)
                rows.rows.push_back({sample, "90", "1"});
            if (neighbour == Neighbour::WideSampleBefore)
                rows.rows.push_back({sample, "0", "1"});
            rows.rows.push_back({project, rotation, "2"});
            if (neighbour == Neighbour::MissingAfter)
                rows.rows.push_back({dir.Path("missing.zbd"), "0", "1"});
            const char* const where =
                neighbour == Neighbour::SampleBefore       ? " after a sample"
                : neighbour == Neighbour::WideSampleBefore ? " after a wide sample"
                : neighbour == Neighbour::MissingAfter     ? " before a missing file"
                                                           : "";
            // No limit, one lower than the board (only the first copy can stop the run), and one
            // that breaks the column after the sample and a copy of 800 mils.
            for (const std::int32_t maxHeight : {0, 100, 1400}) {
                const Outcome fast = Fast(rows, maxHeight);
                EXPECT_EQ(fast, Plain(rows, maxHeight))
                    << what << ", rotation " << rotation << where << ", max height " << maxHeight;
                const Outcome streamed = Streamed(rows, maxHeight, dir.Root());
                EXPECT_EQ(streamed.Completed, fast.Completed)
                    << what << ", rotation " << rotation << where << ", max height " << maxHeight;
                EXPECT_EQ(streamed.Error, fast.Error)
                    << what << ", rotation " << rotation << where << ", max height " << maxHeight;
                EXPECT_EQ(streamed.Bytes, fast.Completed ? fast.Bytes : "")
                    << what << ", rotation " << rotation << where << ", max height " << maxHeight;
            }
        }
    }
}

class FastCombineTest : public ::testing::TestWithParam<Case> {};

TEST_P(FastCombineTest, AgreesWithThePlainWalk) {
    const Case& c = GetParam();
    Lines lines = Sample();
    c.Change(lines);
    ExpectSameOutcome(Bytes(lines, c.LineEnd), c.Name);
}

struct Turned {
    std::vector<std::string> Lines;
    std::string Error;
    friend bool operator==(const Turned&, const Turned&) = default;
};

// RotateProjectTurns does several turns in one pass where it can: it must leave the very text,
// or raise the very error with the very lines turned before it, that single turns do.
TEST_P(FastCombineTest, TurnsAtOnceAsOneAtATime) {
    const Case& c = GetParam();
    Lines lines = Sample();
    c.Change(lines);
    const TProjectText text = ParseProjectText(Bytes(lines, c.LineEnd));
    for (std::int64_t turns = 2; turns <= 11; ++turns) {
        auto turned = [&](const std::function<void(TProjectText&)>& turn) {
            TProjectText t = text;
            try {
                turn(t);
            } catch (const Error& e) {
                return Turned{t.Lines(), e.what()};
            }
            return Turned{t.Lines(), ""};
        };
        EXPECT_EQ(turned([&](TProjectText& t) { RotateProjectTurns(t, turns); }),
                  turned([&](TProjectText& t) {
                      for (std::int64_t i = 0; i < turns; ++i)
                          RotateProject90(t);
                  }))
            << c.Name << ", " << turns << " turns";
    }
}

INSTANTIATE_TEST_SUITE_P(Projects, FastCombineTest, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Past Z the letters run on (AA ... AZ, AAA ...), and a limit breaks column after column, one
// of them after a wide copy followed by narrow ones.
TEST(FastCombineManyCopiesTest, AgreesWithThePlainWalkPastTheLastLetter) {
    test::TempDir dir;
    const std::string sample = dir.Path("sample.zbd");
    test::WriteBytes(sample, test::CrLf(Sample()));
    RowTable rows;
    rows.rows = {{sample, "0", "25"}, {sample, "90", "30"}};
    for (const std::int32_t maxHeight : {0, 5000}) {
        const Outcome fast = Fast(rows, maxHeight);
        EXPECT_TRUE(fast.Completed) << "max height " << maxHeight;
        // Copy 53 of 55.
        EXPECT_NE(fast.Bytes.find("part: AAA_U1\r\n"), std::string::npos);
        EXPECT_EQ(fast, Plain(rows, maxHeight)) << "max height " << maxHeight;
    }
}

// Random damage to the sample: fields swapped for awkward numbers, blanks added, lines dropped,
// doubled or swapped. Seeded, so a failure repeats.
TEST(FastCombineMutationTest, AgreesWithThePlainWalkOnDamagedProjects) {
    const std::vector<std::string> fields = {"",   "x",   "-2147483648", "2147483647", "$10",
                                             "+5", "007", "-0",          "99999999999"};
    std::mt19937 random(20241216);
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    for (int round = 0; round < 150; ++round) {
        Lines lines = Sample();
        const std::size_t changes = 1 + pick(3);
        for (std::size_t c = 0; c < changes && !lines.empty(); ++c) {
            std::string& line = lines[pick(lines.size())];
            switch (pick(5)) {
                case 0: {  // a field: the k-th blank-separated token
                    std::vector<std::size_t> starts{0};
                    for (std::size_t i = 0; i < line.size(); ++i)
                        if (line[i] == ' ')
                            starts.push_back(i + 1);
                    const std::size_t at = starts[pick(starts.size())];
                    const std::size_t end = std::min(line.find(' ', at), line.size());
                    line.replace(at, end - at, fields[pick(fields.size())]);
                    break;
                }
                case 1:
                    line += pick(2) ? " " : "  ";
                    break;
                case 2:
                    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(pick(lines.size())));
                    break;
                case 3:
                    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(pick(lines.size())),
                                 line);
                    break;
                default:
                    std::swap(line, lines[pick(lines.size())]);
                    break;
            }
        }
        ExpectSameOutcome(test::CrLf(lines), "round " + std::to_string(round));
        if (HasFailure())
            break;
    }
}

}  // namespace
}  // namespace zb
