// Sounds the tests make in the capture format (unsigned 8-bit, 128 silence,
// 16384 samples a second): tones at a given level, click tracks at a given
// tempo, noise. Levels are in dBFS of the peak, so a tone at -6 dBFS swings
// half of full scale either way.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace testsupport {

inline constexpr int CaptureRate = 16384;
inline constexpr double Pi = 3.14159265358979323846;

// Samples of f(t) (t in seconds from 0, values within -1 to 1), rounded.
template <typename Wave> std::vector<std::uint8_t> MakeSound(double seconds, Wave wave) {
    std::vector<std::uint8_t> sound(static_cast<std::size_t>(seconds * CaptureRate));
    for (std::size_t n = 0; n < sound.size(); ++n) {
        const double value = std::lround(wave(double(n) / CaptureRate) * 127.0) + 128.0;
        sound[n] = static_cast<std::uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
    }
    return sound;
}

inline std::vector<std::uint8_t> Tone(double hz, double dbfs, double seconds) {
    const double peak = std::pow(10.0, dbfs / 20.0);
    return MakeSound(seconds, [=](double t) { return peak * std::sin(2 * Pi * hz * t); });
}

// A short burst of 1 kHz, fading out over 10 ms, at every beat from t = 0.
inline double ClickAt(double t, double bpm) {
    const double since = std::fmod(t, 60.0 / bpm);
    return since < 0.01 ? 0.8 * std::sin(2 * Pi * 1000 * t) * (1 - since / 0.01) : 0.0;
}
inline std::vector<std::uint8_t> Clicks(double bpm, double seconds) {
    return MakeSound(seconds, [=](double t) { return ClickAt(t, bpm); });
}

// White noise at a third of full scale, the same every run.
inline std::vector<std::uint8_t> Noise(double seconds) {
    std::uint32_t state = 12345;
    return MakeSound(seconds, [&](double) {
        state = state * 1664525u + 1013904223u;
        return (double(state >> 8) / double(1u << 24) * 2 - 1) / 3;
    });
}

} // namespace testsupport
