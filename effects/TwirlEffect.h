// Twists a surface about a vertical axis through a centre point: every vertex
// turns about (X, Z) by an angle that is largest at the centre and halves
// with every 1 / Rate of Falloff units of distance. Heights are not touched;
// it has no Method.
#pragma once

#include "scene/Effect.h"

#include <cstdint>

// Parameter indices of a Twirl.
enum TwirlParameter : int {
    TwirlX = 0,
    // Shown and edited, carried by presets and modifiers; the twist does not
    // use it.
    TwirlY = 1,
    TwirlZ = 2,
    // The twist halves every 1 / Rate of Falloff units of distance.
    TwirlFalloff = 3,
    // The twist at the centre, in degrees.
    TwirlAngle = 4,
};
inline constexpr std::uint8_t TwirlParameterCount = 5;

class TwirlEffect : public Effect {
  public:
    TwirlEffect();

    // Steps the base work, then turns every vertex about the centre. Always 1.
    int Apply(Surface& surface) override;
    const char* ParameterName(std::uint8_t index) const override;
    // The "Curl Properties" page. Its fields act only while they have the
    // focus, so values from its trackbars, its pad and refreshes keep their
    // full resolution.
    platform::LResult PageProc(platform::WindowHandle page, platform::Message message,
                               platform::WParam wParam, platform::LParam lParam) override;
};
