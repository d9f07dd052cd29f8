#include "platform/Check.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

void CheckFailed(const char* message, std::source_location where) {
    std::fprintf(stderr, "vondrel: %s:%u: %s\n", where.file_name(),
                 static_cast<unsigned>(where.line()), message);
    std::fflush(stderr);
    std::abort();
}

} // namespace platform
