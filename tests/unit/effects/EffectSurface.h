// A surface of 16 cells (vertices at -1, -0.875, ..., 1 in x and z) for the
// effects' tests, with the effects, the scene and the textures put back after
// each test.
#pragma once

#include "effects/EffectsState.h"
#include "scene/Effect.h"
#include "scene/FrameClock.h"
#include "scene/SceneState.h"
#include "scene/Surface.h"
#include "textures/Texture.h"
#include "textures/TextureList.h"
#include "textures/TextureState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace effecttest {

class EffectSurfaceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        surface = new Surface; // owned by SurfaceList
    }
    void TearDown() override {
        ResetEffectsState();
        ResetSceneState();
        ResetTextureState();
    }

    // A 2 x 2 texture in TextureList, which owns it, whose reds differ from
    // pixel to pixel, so a shifted or scaled height map shows.
    static Texture* AddGradedTexture() {
        auto* texture = new Texture;
        texture->TextureWidth = texture->TextureHeight = 2;
        texture->BitmapWidth = texture->BitmapHeight = 2;
        texture->Pixels = std::make_unique<std::uint8_t[]>(2 * 2 * 3);
        for (int k = 0; k < 4; ++k)
            texture->Pixels[3 * k] = static_cast<std::uint8_t>(60 + 50 * k);
        return texture;
    }

    // A new effect at the end of the surface's list, owned by the surface.
    template <typename Kind> Kind* Add() {
        auto* effect = new Kind;
        surface->AddEffect(effect);
        return effect;
    }

    // One deformation pass after a frame of the given length.
    void Frame(double seconds = 0) {
        FrameSeconds = seconds;
        surface->DeformSurface();
    }

    // The grid index of the vertex that lies flat at (x, z), a multiple of
    // 1/8.
    static std::size_t IndexAt(double x, double z) {
        const auto i = static_cast<std::size_t>(std::lround((x + 1) * 8));
        const auto j = static_cast<std::size_t>(std::lround((z + 1) * 8));
        return i + j * 17;
    }
    const GridVector& VertexAt(double x, double z) const {
        return surface->Vertices[IndexAt(x, z)];
    }
    float HeightAt(double x, double z) const { return VertexAt(x, z).y; }

    std::vector<GridVector> Vertices() const { return surface->Vertices; }

    // No NaN or infinity anywhere in the grid or its normals.
    void ExpectFiniteGrid() const {
        ASSERT_EQ(surface->Vertices.size(), 17u * 17u);
        for (std::size_t k = 0; k < surface->Vertices.size(); ++k) {
            for (const GridVector* v : {&surface->Vertices[k], &surface->Normals[k]}) {
                ASSERT_TRUE(std::isfinite(v->x) && std::isfinite(v->y) && std::isfinite(v->z))
                    << (v == &surface->Vertices[k] ? "vertex " : "normal ") << k << ": " << v->x
                    << ", " << v->y << ", " << v->z;
            }
        }
    }

    Surface* surface = nullptr;
};

inline bool SameVertices(const std::vector<GridVector>& a, const std::vector<GridVector>& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t k = 0; k < a.size(); ++k)
        if (a[k].x != b[k].x || a[k].y != b[k].y || a[k].z != b[k].z)
            return false;
    return true;
}

} // namespace effecttest
