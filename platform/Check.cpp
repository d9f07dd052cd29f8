/*
 * Prints the failed check's place and message to stderr, then aborts the program.
 */
#include "platform/Check.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

void CheckFailed(const char* message, const char* file, int line) {
    std::fprintf(stderr, "vondrel: %s:%d: %s\n", file, line, message);
    std::fflush(stderr);
    std::abort();
}

} // namespace platform
