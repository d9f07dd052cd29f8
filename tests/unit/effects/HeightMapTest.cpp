// The Height Map's heights from a texture's red.
#include "effects/HeightMapEffect.h"

#include "EffectSurface.h"
#include "textures/Texture.h"

#include <cstdint>

namespace effecttest {
namespace {

// A picture 5 pixels wide and 3 high in a texture of 8 x 4, the red of
// column c, row r being 10 c + 60 r + 5 (row 0 at the top).
constexpr int Columns = 5, Rows = 3;
constexpr int RedOf(int column, int row) {
    return 10 * column + 60 * row + 5;
}

class HeightMapTest : public EffectSurfaceTest {
  protected:
    void SetUp() override {
        EffectSurfaceTest::SetUp();
        map = Add<HeightMapEffect>();
        texture = new Texture; // owned by TextureList
        texture->TextureWidth = 8;
        texture->TextureHeight = 4;
        texture->BitmapWidth = Columns;
        texture->BitmapHeight = Rows;
        texture->Pixels = std::make_unique<std::uint8_t[]>(8 * 4 * 3);
        for (int row = 0; row < Rows; ++row)
            for (int column = 0; column < Columns; ++column) {
                std::uint8_t* pixel = &texture->Pixels[3 * (row * 8 + column)];
                pixel[0] = static_cast<std::uint8_t>(RedOf(column, row));
                pixel[1] = 250; // green and blue count for nothing
                pixel[2] = 250;
            }
        map->HeightTexture = texture;
    }
    HeightMapEffect* map = nullptr;
    Texture* texture = nullptr;
};

// Column truncate(4 u), row truncate(2 v), with u = (x - X) / 2 and
// v = (z - Z) / 2 wrapped into 0..1.
TEST_F(HeightMapTest, EachVertexTakesTheRedOfThePixelUnderIt) {
    struct Case {
        const char* Name;
        double X, Y, Z;
        double VertexX, VertexZ;
        int Column, Row;
        double Scale;
    };
    const Case cases[] = {
        {"top-left corner", -1, 1, -1, -1, -1, 0, 0, 1},
        {"bottom-right corner", -1, 1, -1, 1, 1, 4, 2, 1},
        {"top-right corner", -1, 1, -1, 1, -1, 4, 0, 1},
        {"bottom-left corner", -1, 1, -1, -1, 1, 0, 2, 1},
        {"middle", -1, 1, -1, 0, 0, 2, 1, 1},
        {"just left of the middle", -1, 1, -1, -0.125, 0.875, 1, 1, 1},
        {"X 0: the left edge reads the middle column", 0, 1, -1, -1, -1, 2, 0, 1},
        {"X 0: the middle reads the left column", 0, 1, -1, 0, -1, 0, 0, 1},
        {"X 0: x 0.5 reads column 1", 0, 1, -1, 0.5, -1, 1, 0, 1},
        {"X 0: the right edge reads the middle column", 0, 1, -1, 1, -1, 2, 0, 1},
        {"Z 0: the top edge reads the middle row", -1, 1, 0, -1, -1, 0, 1, 1},
        {"Y 2 doubles", -1, 2, -1, 1, 1, 4, 2, 2},
        {"Y -0.5 dents", -1, -0.5, -1, 1, 1, 4, 2, -0.5},
    };
    for (const Case& c : cases) {
        map->CurrentValues = {c.X, c.Y, c.Z};
        Frame();
        EXPECT_NEAR(HeightAt(c.VertexX, c.VertexZ), RedOf(c.Column, c.Row) * c.Scale / 255.0, 1e-6)
            << c.Name;
    }
}

TEST_F(HeightMapTest, FullRedWithYPositionTwoGivesHeightTwo) {
    texture->Pixels[0] = 255;
    map->CurrentValues[HeightMapY] = 2;
    Frame();
    EXPECT_FLOAT_EQ(HeightAt(-1, -1), 2.0f);
}

// "< none >", an unloaded texture or one without pixels: no deformation from
// that frame on, and a stale reference is dropped.
TEST_F(HeightMapTest, WithoutAUsableTextureTheSurfaceStaysFlat) {
    auto expectFlat = [&](const char* name) {
        Frame();
        for (const GridVector& v : surface->Vertices)
            ASSERT_EQ(v.y, 0.0f) << name;
        EXPECT_EQ(map->Apply(*surface), 0) << name;
    };
    Frame();
    EXPECT_NE(HeightAt(0, 0), 0.0f);

    map->HeightTexture = nullptr;
    expectFlat("no texture");

    auto* empty = new Texture; // owned by TextureList; no pixels
    map->HeightTexture = empty;
    expectFlat("no pixels");
    EXPECT_EQ(map->HeightTexture, empty);

    map->HeightTexture = texture;
    Frame();
    EXPECT_NE(HeightAt(0, 0), 0.0f);
    UnloadTexture(texture);
    // Disabled does not look the texture up, so the stale reference stays.
    map->Method = MethodDisabled;
    expectFlat("unloaded, disabled");
    EXPECT_EQ(map->HeightTexture, texture);
    map->Method = MethodAddition;
    expectFlat("unloaded");
    EXPECT_EQ(map->HeightTexture, nullptr);
    delete texture; // unlinked, so the test owns the record
}

} // namespace
} // namespace effecttest
