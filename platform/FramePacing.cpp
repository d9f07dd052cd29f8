/*
 * Turns VONDREL_FRAME_RATE into the pacing setting kept in the lasting platform state. Reading
 * resets the stored setting to the display's pace and overwrites it only when the text parses, so
 * a wrong value never leaves an earlier setting behind.
 */
#include "platform/FramePacing.h"

#include "platform/PlatformState.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace platform {

std::optional<FrameRateSetting> ParseFrameRate(std::string_view text) {
    std::string lower;
    for (char c : text)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "unlimited")
        return FrameRateSetting{FrameRateSetting::Kind::Unlimited, 0};
    double rate = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, rate);
    // The number must use up the whole text: "59.94" passes, "60fps" gives none. The range is
    // written as a negated test so that NaN, which from_chars accepts and which fails both
    // comparisons, is refused too.
    if (error != std::errc() || stop != end || !(rate >= 1 && rate <= 1000))
        return std::nullopt;
    return FrameRateSetting{FrameRateSetting::Kind::Fixed, rate};
}

namespace detail {

// Read by InitializePlatform on the UI thread, before any backend starts.
FrameRateSetting& FrameRate() {
    return Lasting().FrameRate;
}

void ReadFrameRateSetting() {
    FrameRate() = FrameRateSetting{};
    const char* text = std::getenv("VONDREL_FRAME_RATE");
    if (!text)
        return;
    if (std::optional<FrameRateSetting> setting = ParseFrameRate(text)) {
        FrameRate() = *setting;
        return;
    }
    std::fprintf(stderr,
                 "vondrel: VONDREL_FRAME_RATE=%s is neither \"unlimited\" nor a number from 1 to "
                 "1000; the display paces the frames\n",
                 text);
}

} // namespace detail

FrameRateSetting CurrentFrameRateSetting() {
    return detail::FrameRate();
}

} // namespace platform
