#pragma once

#include "base/Errors.h"

namespace zb::cli {

// A command line that does not follow the usage (exit status 2).
class UsageError : public Error {
  public:
    using Error::Error;
};

}  // namespace zb::cli
