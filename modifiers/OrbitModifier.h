// Sends its effect around a closed path in the surface's plane: an angle
// turns at a set speed, and every frame the effect's working X and Z
// (parameters 0 and 2) move away from their values by the cosine and sine of
// that angle times their distances from the Orbit's own point.
#pragma once

#include "scene/Modifier.h"

#include <cstdint>

// Parameter indices of an Orbit.
enum OrbitParameter : int {
    // The reference point.
    OrbitX = 0,
    // Unused by the motion; stored and glided by presets like the others.
    OrbitY = 1,
    OrbitZ = 2,
    // Turns a second; the page calls it "Speed".
    OrbitSpeed = 3,
};
inline constexpr std::uint8_t OrbitParameterCount = 4;

// The effect's parameters the Orbit always drives.
inline constexpr int OrbitDrivenX = 0;
inline constexpr int OrbitDrivenZ = 2;

class OrbitModifier : public Modifier {
  public:
    OrbitModifier();

    // Steps a running transition (and refreshes the page), turns the angle
    // by Speed and moves the effect's working parameters 0 and 2.
    int Apply(ParameterSet& effectParameters) override;
    const char* ParameterName(std::uint8_t index) const override;
    platform::LResult PageProc(platform::WindowHandle page, platform::Message message,
                               platform::WParam wParam, platform::LParam lParam) override;

    // Radians, never wrapped. Not a parameter: presets leave it alone.
    double OrbitAngle = 0;
};
