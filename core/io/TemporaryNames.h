#pragma once

#include <string>

namespace zb::detail {

// Names of temporary files that a signal must not leave behind. The first registration installs
// a handler for every catchable signal that would end the program (only where the program has
// set none of its own); it removes each registered file and then lets the signal end the
// program as it would have.
//
// The file is `name` in the folder open as `folder`, so that it is found even when the folder
// has moved. Gives a ticket for Forget(), -1 when every slot is taken (the file is then not
// covered).
int RememberTemporary(int folder, const std::string& name);
void ForgetTemporary(int ticket) noexcept;

// The name of a temporary file beside the file `name`: ".NAME.tmp-PID-RANDOM", short enough for
// a folder whatever NAME's length, so that a later run can tell whether its maker still runs.
std::string TemporaryNameFor(const std::string& name);

// Removes the temporary files of `name` in `folder` made by runs that have ended, of this user.
void RemoveStaleTemporaries(const std::string& folder, const std::string& name) noexcept;

}  // namespace zb::detail
