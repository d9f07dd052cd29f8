// A travelling sine wave over a surface: every vertex gets the height of a
// sine of its signed distance along a direction, moving with time, joined to
// its height by the effect's Method.
#pragma once

#include "effects/SineCurveFormula.h"
#include "scene/Effect.h"
#include "scene/SceneFields.h"

#include <cstdint>

// Parameter indices of a Sine Curve.
enum SineCurveParameter : int {
    SineCurveX = 0,
    // The amplitude: the wave's peak height.
    SineCurveY = 1,
    SineCurveZ = 2,
    SineCurveWavelength = 3,
    // The wave's direction in degrees.
    SineCurveAngle = 4,
    // Wave cycles per second.
    SineCurveRate = 5,
};
inline constexpr std::uint8_t SineCurveParameterCount = 6;

class SineCurveEffect : public Effect {
  public:
    SineCurveEffect();

    // Steps the base work, advances the phase by Rate, then, unless Disabled,
    // joins every vertex height with the wave. 0 when Disabled, else 1.
    int Apply(Surface& surface) override;
    const char* ParameterName(std::uint8_t index) const override;
    platform::LResult PageProc(platform::WindowHandle page, platform::Message message,
                               platform::WParam wParam, platform::LParam lParam) override;

    // The scene file's fields of its own (SineCurveFields.cpp).
    void WriteFields(SceneFieldWriter& fields) const;
    void ReadFields(SceneFieldReader& fields);

  private:
    void ApplySplitPhase(Surface& surface, const SineCurveWave& wave);

  public:
    // In wave cycles; wraps below 1 but falls without limit for a negative
    // Rate. Not a parameter: presets leave it alone.
    double Phase = 0;
    std::uint8_t Method = MethodAddition;
};
