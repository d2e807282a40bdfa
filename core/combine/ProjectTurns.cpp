#include "combine/ProjectTurns.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Errors.h"
#include "combine/TurnedLines.h"

namespace zb {

void RotateProjectTurns(TProjectText& lines, std::int64_t turns) {
    if (turns <= 0)
        return;
    if (turns >= 2) {
        // All turns at once, each line as the combine run turns it; the text is rewritten only
        // when every line went through. On an error the single turns below raise it, with the
        // lines they turned before it.
        std::vector<std::string>& text = lines.Lines();
        std::vector<std::pair<std::size_t, std::string>> turned;
        bool done = false;
        try {
            const std::vector<std::string_view> views(text.begin(), text.end());
            detail::TurnedLines copy(views);
            copy.Turn(turns);
            for (std::size_t i = 0; i < views.size(); ++i)
                if (const std::string_view line = copy.Line(i); line.data() != views[i].data())
                    turned.emplace_back(i, line);
            done = true;
        } catch (const Error&) {
        }
        if (done) {
            for (auto& [i, line] : turned)
                text[i] = std::move(line);
            return;
        }
    }
    // Once the text is what it was four turns before, it repeats with period four.
    constexpr std::int64_t Period = 4;
    std::vector<std::string> before[Period];
    for (std::int64_t done = 0; done < turns; ++done) {
        std::vector<std::string>& fourBefore = before[done % Period];
        if (done >= Period && fourBefore == lines.Lines()) {
            lines.Lines() = std::move(before[(done + (turns - done) % Period) % Period]);
            return;
        }
        fourBefore = lines.Lines();
        RotateProject90(lines);
    }
}

}  // namespace zb
