// Shapes a surface after a picture: every vertex takes the red of the texture
// pixel under it as a height, scaled by Y Position, joined to its height by
// the effect's Method. The picture's top-left corner lies at (X, Z) and it
// repeats every 2 surface units in x and z.
#pragma once

#include "scene/Effect.h"
#include "scene/SceneFields.h"

#include <cstdint>

struct Texture;

// Parameter indices of a Height Map.
enum HeightMapParameter : int {
    // The picture's left edge.
    HeightMapX = 0,
    // The height given to full red (255).
    HeightMapY = 1,
    // The picture's top edge.
    HeightMapZ = 2,
};
inline constexpr std::uint8_t HeightMapParameterCount = 3;

class HeightMapEffect : public Effect {
  public:
    HeightMapEffect();

    // Steps the base work, then, unless Disabled or without a texture with
    // pixels, joins every vertex height with the picture's red under it. 0
    // when it did not deform, else 1.
    int Apply(Surface& surface) override;
    const char* ParameterName(std::uint8_t index) const override;
    platform::LResult PageProc(platform::WindowHandle page, platform::Message message,
                               platform::WParam wParam, platform::LParam lParam) override;

    // The scene file's fields of its own (HeightMapFields.cpp).
    void WriteFields(SceneFieldWriter& fields) const;
    void ReadFields(SceneFieldReader& fields);

    // Not owned; checked against TextureList before each use and dropped once
    // unloaded. Not a parameter, nor is Method: presets leave them alone.
    Texture* HeightTexture = nullptr;
    std::uint8_t Method = MethodAddition;
};
