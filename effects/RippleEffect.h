// Circular waves over a surface: every vertex gets a height that is a sine of
// its distance from a centre, damped with distance, the rings travelling
// outward with time; joined to its height by the effect's Method.
#pragma once

#include "scene/Effect.h"
#include "scene/SceneFields.h"

#include <cstdint>

// Parameter indices of a Ripple.
enum RippleParameter : int {
    RippleX = 0,
    // The amplitude at the centre.
    RippleY = 1,
    RippleZ = 2,
    RippleWavelength = 3,
    // The amplitude is divided by 1 + Falloff * distance.
    RippleFalloff = 4,
    // Wave cycles per second.
    RippleRate = 5,
};
inline constexpr std::uint8_t RippleParameterCount = 6;

class RippleEffect : public Effect {
  public:
    RippleEffect();

    // Steps the base work, advances the phase by the page's Rate, then,
    // unless Disabled, joins every vertex height with the rings. 0 when
    // Disabled, else 1.
    int Apply(Surface& surface) override;
    const char* ParameterName(std::uint8_t index) const override;
    platform::LResult PageProc(platform::WindowHandle page, platform::Message message,
                               platform::WParam wParam, platform::LParam lParam) override;

    // The scene file's fields of its own (RippleFields.cpp).
    void WriteFields(SceneFieldWriter& fields) const;
    void ReadFields(SceneFieldReader& fields);

    // In wave cycles, never wrapped. It follows the Rate in CurrentValues, so
    // a modifier on Rate leaves the speed alone. Not a parameter: presets
    // leave it alone.
    double Phase = 0;
    std::uint8_t Method = MethodAddition;
};
