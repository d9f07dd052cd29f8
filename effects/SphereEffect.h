// Wraps a surface around a ball centred on the surface's origin: the point
// (X, Z) becomes the lowest point and every other vertex is carried along a
// great circle by an angle proportional to its distance from it. Enablement
// blends between the incoming surface (0) and the ball (1). Moves all three
// coordinates; it has no Method.
#pragma once

#include "scene/Effect.h"

#include <cstdint>

// Parameter indices of a Sphere.
enum SphereParameter : int {
    SphereX = 0,
    // The height scale: a vertex already raised by y lies at radius
    // Radius * (1 - y / Y).
    SphereY = 1,
    SphereZ = 2,
    SphereRadius = 3,
    // The wrap angle in degrees, about the angle reached at distance sqrt 2.
    SphereAngle = 4,
    // 0 the incoming surface, 1 the ball.
    SphereEnablement = 5,
};
inline constexpr std::uint8_t SphereParameterCount = 6;

class SphereEffect : public Effect {
  public:
    SphereEffect();

    // Steps the base work, then moves every vertex towards its place on the
    // ball. 0 when Angle, Radius or Y Position is 0 (the surface then stays
    // as it came), else 1.
    int Apply(Surface& surface) override;
    const char* ParameterName(std::uint8_t index) const override;
    platform::LResult PageProc(platform::WindowHandle page, platform::Message message,
                               platform::WParam wParam, platform::LParam lParam) override;
};
