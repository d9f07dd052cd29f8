// Any text at all read as a number: the result is always a finite number; it
// is the C library's reading of the same text wherever the two grammars
// agree (a decimal number, blanks and a sign before it), with the largest
// double for one beyond the range; and what FormatNumber shows of it reads
// back as the same number to its three digits.
#include "pagekit/NumberText.h"

#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

namespace {

// strtod's reading, when the text it took is a plain decimal number (it also
// reads hexadecimal numbers, infinities and NaNs, which ParseNumber does not).
bool LibraryReading(const std::string& text, double& value) {
    char* end = nullptr;
    errno = 0;
    value = std::strtod(text.c_str(), &end);
    const std::string_view taken(text.c_str(), static_cast<std::size_t>(end - text.c_str()));
    if (taken.find_first_of("xXpPiInN") != std::string_view::npos)
        return false;
    if (errno == ERANGE && std::isinf(value))
        value = std::copysign(std::numeric_limits<double>::max(), value);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const double value = ParseNumber(text);
    if (!std::isfinite(value))
        std::abort();

    // strtod stops at a NUL; ParseNumber reads the whole view, but no number
    // goes on past one.
    double expected = 0;
    if (LibraryReading(text, expected) && value != expected)
        std::abort();

    const double shown = ParseNumber(FormatNumber(value));
    const double tolerance = 0.005 * std::fabs(value) + 1e-323;
    if (!(std::fabs(shown - value) <= tolerance))
        std::abort();
    return 0;
}
