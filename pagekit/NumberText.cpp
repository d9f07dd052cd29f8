#include "pagekit/NumberText.h"

#include "platform/Dialog.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

using namespace platform;

namespace {

// Drops zeros after the decimal point, keeping the point itself.
void TrimTrailingZeros(std::string& text) {
    if (text.find('.') == std::string::npos)
        return;
    while (!text.empty() && text.back() == '0')
        text.pop_back();
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

std::string FormatNumber(double value) {
    // A negative zero would read "-0."; it is the same number as zero.
    if (value == 0)
        value = 0;
    if (!std::isfinite(value)) {
        char text[16];
        std::snprintf(text, sizeof text, "%g", value);
        return text;
    }
    // The exponent is the one of the value rounded to 3 digits, so 999.7 is
    // shown as 1.e+003 and 0.09996 as 0.1.
    char scientific[32];
    std::snprintf(scientific, sizeof scientific, "%.2e", value);
    const char* mark = std::strchr(scientific, 'e');
    const int exponent = value == 0 ? -1 : std::atoi(mark + 1);

    if (exponent >= -1 && exponent <= 2) {
        char fixed[32];
        std::snprintf(fixed, sizeof fixed, "%.*f", 2 - exponent, value);
        std::string text = fixed;
        TrimTrailingZeros(text);
        return text;
    }
    std::string text(scientific, static_cast<std::size_t>(mark - scientific));
    TrimTrailingZeros(text);
    char tail[16];
    std::snprintf(tail, sizeof tail, "e%c%03d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return text + tail;
}

double ParseNumber(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';

    // The power of ten of the first digit that is not 0, counted while the
    // digits are read; it tells a number beyond the range too large from one
    // too small, however many digits it has.
    const std::size_t start = i;
    std::size_t digits = 0;
    long long leadingPower = 0;
    bool significant = false;
    while (i < n && IsDigit(text[i])) {
        if (significant)
            ++leadingPower;
        else if (text[i] != '0')
            significant = true;
        ++i, ++digits;
    }
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && IsDigit(text[i])) {
            if (!significant) {
                --leadingPower;
                significant = text[i] != '0';
            }
            ++i, ++digits;
        }
    }
    if (digits == 0)
        return 0;

    // An exponent counts only when it has digits: "2e" reads as 2.
    long long exponent = 0;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        bool minus = false;
        if (j < n && (text[j] == '+' || text[j] == '-'))
            minus = text[j++] == '-';
        if (j < n && IsDigit(text[j])) {
            // Held at a bound far beyond any double's, so it cannot overflow.
            while (j < n && IsDigit(text[j])) {
                exponent = std::min(exponent * 10 + (text[j] - '0'), 1000000000LL);
                ++j;
            }
            i = j;
            if (minus)
                exponent = -exponent;
        }
    }

    double value = 0;
    const auto result =
        std::from_chars(text.data() + start, text.data() + i, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // Beyond the range of a double: too small reads as 0, too large as the
        // largest double, so no infinity ever reaches a parameter.
        const bool tooSmall = leadingPower + exponent < 0;
        value = tooSmall ? 0.0 : std::numeric_limits<double>::max();
    } else if (result.ec != std::errc()) {
        return 0;
    }
    return negative ? -value : value;
}

double ReadNumberField(WindowHandle page, int fieldId, std::size_t maxLength) {
    std::string text = GetDialogItemText(page, fieldId);
    if (text.size() > maxLength)
        text.resize(maxLength);
    return ParseNumber(text);
}

void ShowNumber(WindowHandle page, int fieldId, double value) {
    SetDialogItemText(page, fieldId, FormatNumber(value));
}
