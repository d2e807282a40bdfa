#pragma once

#include <array>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "combine/JobRows.h"

namespace zb::test {

// Job rows as a plain table, for runs that need no job list.
struct RowTable : JobRows {
    std::vector<std::array<std::string, 3>> rows;
    std::size_t RowCount() const override { return rows.size(); }
    const std::string& Cell(int column, std::size_t row) const override {
        return rows.at(row).at(static_cast<std::size_t>(column));
    }
};

// Each piece found after the one before it; gives the first one that is not, or "".
inline std::string MissingInOrder(const std::string& text,
                                  std::initializer_list<std::string> pieces) {
    std::size_t at = 0;
    for (const std::string& piece : pieces) {
        at = text.find(piece, at);
        if (at == std::string::npos)
            return piece;
        at += piece.size();
    }
    return "";
}

// The message of the error that the call raises, or "(no error)".
template <typename Call>
std::string ErrorOf(Call call) {
    try {
        call();
    } catch (const Error& e) {
        return e.what();
    }
    return "(no error)";
}

#ifdef ZB_BENCH_GEN
// Writes a project made by the benchmark's generator to `path`, with its `options` ("--size N
// --seed S ..."). Gives nothing when it succeeds, else the command that failed.
inline std::string GenerateProject(const std::string& options, const std::string& path) {
    const std::string command = std::string(ZB_BENCH_GEN) + " " + options + " " + path;
    return std::system(command.c_str()) == 0 ? std::string() : command;
}
#endif

}  // namespace zb::test
