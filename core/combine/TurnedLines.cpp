#include "combine/TurnedLines.h"

#include <exception>

#include "base/Errors.h"
#include "format/LineRewrite.h"

namespace zb::detail {

TurnedLines::TurnedLines(ProjectLines lines) : lines_(lines) {
    for (std::size_t i = 1; i < lines_.size(); ++i)
        if (OpensSection(lines_[i]))
            headers_.push_back(i);
}

TurnedLines::TurnedLines(ProjectLines lines, std::span<const std::size_t> headers)
    : lines_(lines), headers_(headers.begin(), headers.end()) {}

void TurnedLines::Turn(std::int64_t turns) {
    turns_ = turns > 0 ? turns : 0;
    atOnceTurns_ = AppliedTurns(turns);
    missingHeader_ = false;
    if (turns_ == 0)
        return;
    // The turn's walk: the "[board]" line from line 0 on, then each range's end header after
    // it, all compared as whole lines.
    const std::size_t count = lines_.size();
    std::size_t at = 0;
    if (count == 0 || lines_[0] != TurnStartHeader) {
        auto found = headers_.begin();
        while (found != headers_.end() && lines_[*found] != TurnStartHeader)
            ++found;
        if (found == headers_.end())
            throw ListIndexError(static_cast<long long>(count));
        at = *found;
    }
    rangeStarts_[0] = at;
    auto next = headers_.begin();
    for (std::size_t range = 0; range < TurnRangeCount; ++range) {
        while (next != headers_.end() && (*next <= at || lines_[*next] != TurnRangeEnds[range]))
            ++next;
        if (next == headers_.end()) {
            for (std::size_t rest = range + 1; rest <= TurnRangeCount; ++rest)
                rangeStarts_[rest] = count;
            missingHeader_ = true;
            // The turn raises at the end of the text, or at a line before it.
            RaiseTurnError();
            throw ListIndexError(static_cast<long long>(count));
        }
        at = *next;
        rangeStarts_[range + 1] = at;
    }
}

namespace {

// `turns` quarter turns of a line of `range`, one at a time, each by the kind the line has then;
// `done` counts the turns that went through, so that on an error it is the failing one. Once the
// line is what it was four turns before, it repeats with period four, and whole periods are
// skipped: a line may take more than eight turns to get there (a final blank is dropped by
// each turn).
void TurnStepwise(std::string& line, std::size_t range, std::int64_t turns, std::int64_t& done) {
    constexpr std::int64_t Period = 4;
    std::string before[Period];
    for (done = 0; done < turns; ++done) {
        const LineKind* kind = TurnedKind(range, line);
        if (!kind)
            return;
        std::string& fourBefore = before[done % Period];
        if (done >= Period && fourBefore == line) {
            // The turns left come round to the line of turn done + (turns - done) % Period.
            const std::int64_t rest = (turns - done) % Period;
            line = before[(done + rest) % Period];
            done = turns;
            return;
        }
        fourBefore = line;
        TurnOnce(line, *kind);
    }
}
}  // namespace

void TurnedLines::RaiseTurnError() {
    if (turns_ == 0)
        return;
    // Single turns raise at the first turn that fails, and within it at the first line.
    std::int64_t firstTurn = turns_;
    std::exception_ptr first;
    for (std::size_t range = 0; range < TurnRangeCount && firstTurn > 0; ++range) {
        for (std::size_t i = rangeStarts_[range]; i < rangeStarts_[range + 1]; ++i) {
            const LineKind* kind = TurnedKind(range, lines_[i]);
            AtOnce atOnce;
            if (!kind || TurnAtOnce(lines_[i], *kind, atOnceTurns_, nullptr, atOnce))
                continue;
            std::string line(lines_[i]);
            std::int64_t done = 0;
            try {
                TurnStepwise(line, range, firstTurn, done);
            } catch (Error& error) {
                error.PlaceAtIndex(i);
                firstTurn = done;
                first = std::current_exception();
            }
            if (firstTurn == 0)
                break;
        }
    }
    if (missingHeader_ && firstTurn > 0)
        throw ListIndexError(static_cast<long long>(lines_.size()));
    if (first)
        std::rethrow_exception(first);
}

std::string_view TurnedLines::TurnedText(std::size_t i, const LineKind& kind) {
    const std::string_view line = lines_[i];
    AtOnce atOnce;
    if (TurnAtOnce(line, kind, atOnceTurns_, nullptr, atOnce)) {
        atOnce.WriteTo(scratch_, line);
        return scratch_;
    }
    scratch_.assign(line);
    try {
        std::int64_t done = 0;
        TurnStepwise(scratch_, RangeAt(i), turns_, done);
    } catch (const Error&) {
        RaiseTurnError();
        throw;
    }
    return scratch_;
}

}  // namespace zb::detail
