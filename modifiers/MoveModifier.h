// Animates one parameter of its effect over time: a phase runs through one
// cycle at a set rate and adds a value between Minimum and Maximum taken from
// it, as a rising ramp or, with Oscillate, a cosine swing that starts at
// Maximum.
#pragma once

#include "scene/Modifier.h"

#include <cstdint>

// Parameter indices of a Move.
enum MoveParameter : int {
    // Added at the top of the cycle.
    MoveMaximum = 0,
    // Added at the bottom of the cycle.
    MoveMinimum = 1,
    // Cycles a second; negative runs the cycle backwards.
    MoveRate = 2,
};
inline constexpr std::uint8_t MoveParameterCount = 3;

class MoveModifier : public Modifier {
  public:
    MoveModifier();

    // Steps a running transition (and refreshes the page); unless Disabled,
    // advances Phase by Rate and adds the cycle's value to the target.
    int Apply(ParameterSet& effectParameters) override;
    const char* ParameterName(std::uint8_t index) const override;
    platform::LResult PageProc(platform::WindowHandle page, platform::Message message,
                               platform::WParam wParam, platform::LParam lParam) override;

    // The value added at a phase, from the values in CurrentValues.
    double ContributionAt(double phase) const;

    // 0: ramp; 1: cosine swing.
    std::int32_t Oscillate = 0;
    // In cycles, kept in [0, 1). Not a parameter: presets leave it alone.
    double Phase = 0;
    std::uint8_t TargetParameter = NoTargetParameter;
};

// Phase plus step, brought back into [0, 1) by whole cycles in one step
// however large it is. A step that is not finite leaves the phase.
double AdvancePhase(double phase, double step);
