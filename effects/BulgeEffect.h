// A smooth circular hump on a surface: every vertex gets the height
// Y * Radius^2 / (Radius^2 + distance^2), full at the centre and half at
// distance Radius, joined to its height by the effect's Method. Modifiers
// animate it; it has no motion of its own.
#pragma once

#include "scene/Effect.h"
#include "scene/SceneFields.h"

#include <cstdint>

// Parameter indices of a Bulge.
enum BulgeParameter : int {
    BulgeX = 0,
    // The height at the centre.
    BulgeY = 1,
    BulgeZ = 2,
    // The distance at which the height is half of Y; only its square counts.
    BulgeRadius = 3,
};
inline constexpr std::uint8_t BulgeParameterCount = 4;

class BulgeEffect : public Effect {
  public:
    BulgeEffect();

    // Steps the base work, then, unless Disabled, joins every vertex height
    // with the hump. 0 when Disabled, else 1.
    int Apply(Surface& surface) override;
    const char* ParameterName(std::uint8_t index) const override;
    platform::LResult PageProc(platform::WindowHandle page, platform::Message message,
                               platform::WParam wParam, platform::LParam lParam) override;

    // The scene file's fields of its own (BulgeFields.cpp).
    void WriteFields(SceneFieldWriter& fields) const;
    void ReadFields(SceneFieldReader& fields);

    // Not a parameter: presets leave it alone.
    std::uint8_t Method = MethodAddition;
};
