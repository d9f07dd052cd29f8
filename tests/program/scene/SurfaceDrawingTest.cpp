#include "SceneProgram.h"

#include "effects/RippleEffect.h"
#include "effects/SineCurveEffect.h"
#include "effects/TwirlEffect.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "scene/FrameClock.h"
#include "textures/Texture.h"
#include "textures/TextureLoading.h"

#include <string>

namespace {

using namespace scenetest;
using formats::DecodedBitmap;

DecodedBitmap SolidPicture(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    DecodedBitmap bitmap;
    bitmap.Width = 4;
    bitmap.Height = 4;
    for (int i = 0; i < 16; ++i)
        bitmap.Rgba.insert(bitmap.Rgba.end(), {red, green, blue, 255});
    return bitmap;
}

Texture* LoadedTexture(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    auto* texture = new Texture;
    const DecodedBitmap picture = SolidPicture(red, green, blue);
    EXPECT_TRUE(SetPixelsFromBitmap(*texture, &picture));
    return texture;
}

// Counts the refresh messages a property page would receive.
int Refreshes = 0;
platform::LResult CountingPageProc(platform::WindowHandle window, platform::Message message,
                                   platform::WParam wParam, platform::LParam lParam) {
    if (message == platform::WM_INITDIALOG && wParam == 0 && lParam == 0)
        ++Refreshes;
    return platform::DefaultWindowProc(window, message, wParam, lParam);
}
platform::WindowHandle CountingPage() {
    platform::RegisterWindowClass({.Name = "CountingPage", .Proc = CountingPageProc});
    platform::WindowCreateInfo info;
    info.ClassName = "CountingPage";
    info.Width = 50;
    info.Height = 50;
    return platform::CreateWindowObject(info);
}

class SurfaceDrawing : public SceneProgramTest {
  protected:
    void SetUp() override {
        Refreshes = 0;
        SceneProgramTest::SetUp();
    }
};

TEST_F(SurfaceDrawing, EmptySceneIsBlack) {
    EXPECT_TRUE(IsBlack(Render()));
}

// The top faces the viewer at the default angle A of 30 degrees, the
// underside at 210, both turned the same way to the light: lit alike, white,
// far above what the ambient light alone gives.
TEST_F(SurfaceDrawing, DefaultSurfaceIsWhiteAndLitOnBothSides) {
    auto* surface = new Surface;
    const Pixel top = Centre(Render());
    surface->CurrentValues[SurfaceAngleA] = 210;
    const Pixel underside = Centre(Render());
    for (const Pixel& p : {top, underside}) {
        EXPECT_TRUE(IsGrey(p)) << int(p[0]) << " " << int(p[1]) << " " << int(p[2]);
        EXPECT_GT(p[0], 200);
        EXPECT_EQ(p[3], 255);
    }
    EXPECT_NEAR(top[0], underside[0], 2);
}

TEST_F(SurfaceDrawing, FullyTransparentSurfaceIsNotDrawnYetItsTransitionRuns) {
    auto* surface = new Surface;
    surface->CurrentValues[SurfaceTransparency] = 1.0;
    surface->CurrentValues[SurfaceX] = 0.5;
    surface->StorePreset(2);
    surface->CurrentValues[SurfaceX] = 0.0;
    surface->PageWindow = CountingPage();
    surface->BeginTransition(2);
    TransitionProgress = 0.0;
    TransitionActive = true;

    EXPECT_TRUE(IsBlack(Render()));
    EXPECT_GE(Refreshes, 2);
    EXPECT_TRUE(testsupport::PumpUntilFor([] { return !TransitionActive; }, 10.0));
    EXPECT_EQ(surface->CurrentValues[SurfaceX], 0.5);
    EXPECT_TRUE(IsBlack(testsupport::MainFrame()));
}

TEST_F(SurfaceDrawing, HalfTransparentSurfaceBlendsOverTheBackground) {
    auto* surface = new Surface;
    const Pixel opaque = Centre(Render());
    surface->CurrentValues[SurfaceTransparency] = 0.5;
    const Pixel blended = Centre(Render());
    EXPECT_NEAR(blended[0], opaque[0] / 2.0, 1.5);
    EXPECT_TRUE(IsGrey(blended));
    surface->CurrentValues[SurfaceTransparency] = 0.0;
    EXPECT_EQ(Centre(Render()), opaque) << "transparency 0 turns blending off again";
}

// A typed transparency is stored as typed: 1 or more draws nothing, so a
// surface behind it, drawn after it, still shows (a negative alpha would have
// written its depth and hidden it).
TEST_F(SurfaceDrawing, TransparencyOfOneOrMoreHidesNothingBehind) {
    auto* front = new Surface;
    front->CurrentValues[SurfaceZ] = 0.5;
    front->CurrentValues[SurfaceX] = 0.3;
    front->FrontTexture = LoadedTexture(120, 120, 120);
    auto* back = new Surface;
    back->FrontTexture = LoadedTexture(40, 200, 90);

    front->CurrentValues[SurfaceTransparency] = 1.0;
    const DecodedBitmap hidden = Render();
    front->CurrentValues[SurfaceTransparency] = 0.0;
    ASSERT_NE(Render().Rgba, hidden.Rgba) << "the front surface covers part of the back one";
    for (double above : {1.5, 1e300}) {
        front->CurrentValues[SurfaceTransparency] = above;
        EXPECT_EQ(Render().Rgba, hidden.Rgba) << "transparency " << above;
    }
}

// A half-transparent wave seen at a grazing angle covers itself: near crests
// lie over far troughs, and only strips drawn from the far edge towards the
// viewer blend both. The same wave seen with the surface turned by 90, 180
// and 270 degrees (the wave turned back with it, so the scene is the same)
// starts from another edge each time, and must give the same picture.
TEST_F(SurfaceDrawing, BlendedStripsAreDrawnFromTheFarEdgeWhicheverItIs) {
    auto* surface = new Surface;
    surface->RequestedDetailLevel = 48;
    // Flat below the eye: seen at a grazing angle, and turning it about y
    // turns it within its own plane.
    surface->CurrentValues[SurfaceAngleA] = 0;
    surface->CurrentValues[SurfaceY] = -0.6;
    surface->CurrentValues[SurfaceTransparency] = 0.5;
    auto* wave = new SineCurveEffect;
    surface->AddEffect(wave); // owned by the surface
    wave->CurrentValues[SineCurveRate] = 0;
    wave->CurrentValues[SineCurveY] = 0.35;
    wave->CurrentValues[SineCurveWavelength] = 0.45;

    // Turning the surface by 90 degrees about y maps its (x, z) to (z, -x):
    // the wave keeps its place when its angle turns by 90 degrees and its
    // reference point (X, Z) becomes (-Z, X).
    double angle = 10, x = 0.1, z = 0.2;
    DecodedBitmap first;
    const int farEdges[] = {1, 2, 3, 0};
    for (int quarter = 0; quarter < 4; ++quarter) {
        surface->CurrentValues[SurfaceAngleB] = 90.0 * quarter;
        wave->CurrentValues[SineCurveAngle] = angle;
        wave->CurrentValues[SineCurveX] = x;
        wave->CurrentValues[SineCurveZ] = z;
        const DecodedBitmap frame = Render();
        EXPECT_EQ(surface->FarEdge, farEdges[quarter]) << "B " << 90 * quarter;
        if (quarter == 0) {
            first = frame;
        } else {
            // The quads split into triangles along other diagonals when
            // turned, so shading may differ slightly; drawing order does not.
            int differing = 0;
            for (std::size_t i = 0; i < frame.Rgba.size(); i += 4)
                for (std::size_t c = 0; c < 3; ++c)
                    if (std::abs(frame.Rgba[i + c] - first.Rgba[i + c]) > 12) {
                        ++differing;
                        break;
                    }
            EXPECT_LT(differing, frame.Width * frame.Height / 200) << "B " << 90 * quarter;
        }
        angle += 90;
        const double turnedX = -z;
        z = x;
        x = turnedX;
    }
}

TEST_F(SurfaceDrawing, FrontTextureOnlyTexturesTheTopAndLeavesTheUndersideWhite) {
    auto* surface = new Surface;
    surface->FrontTexture = LoadedTexture(255, 0, 0);
    const Pixel top = Centre(Render());
    EXPECT_GT(top[0], 60);
    EXPECT_EQ(top[1], 0);
    EXPECT_EQ(top[2], 0);
    surface->CurrentValues[SurfaceAngleA] = 210;
    const Pixel underside = Centre(Render());
    EXPECT_TRUE(IsGrey(underside));
    EXPECT_GT(underside[0], 200);
}

TEST_F(SurfaceDrawing, SameTextureOnBothSidesTexturesBoth) {
    auto* surface = new Surface;
    Texture* green = LoadedTexture(0, 255, 0);
    surface->FrontTexture = green;
    surface->BackTexture = green;
    const Pixel top = Centre(Render());
    surface->CurrentValues[SurfaceAngleA] = 210;
    const Pixel underside = Centre(Render());
    for (const Pixel& p : {top, underside}) {
        EXPECT_EQ(p[0], 0);
        EXPECT_GT(p[1], 60);
        EXPECT_EQ(p[2], 0);
    }
}

// A picture one pixel wide gets a texture two pixels wide, whose rows of 6
// bytes are not a multiple of 4: each row must still be read where it lies.
// The picture's top row (red) covers the far half of the surface, its bottom
// row (green) the near half, lower on the screen.
TEST_F(SurfaceDrawing, OnePixelWidePictureKeepsItsRows) {
    auto* surface = new Surface;
    auto* texture = new Texture;
    DecodedBitmap picture;
    picture.Width = 1;
    picture.Height = 2;
    picture.Rgba = {255, 0, 0, 255, 0, 255, 0, 255};
    ASSERT_TRUE(SetPixelsFromBitmap(*texture, &picture));
    ASSERT_EQ(texture->TextureWidth, 2);
    surface->FrontTexture = texture;
    const DecodedBitmap frame = Render();
    const Pixel far = testsupport::PixelAt(frame, frame.Width / 2, frame.Height * 2 / 5);
    const Pixel near = testsupport::PixelAt(frame, frame.Width / 2, frame.Height * 3 / 5);
    EXPECT_GT(far[0], 60);
    EXPECT_EQ(far[1], 0);
    EXPECT_EQ(near[0], 0);
    EXPECT_GT(near[1], 60) << int(near[0]) << " " << int(near[1]) << " " << int(near[2]);
    EXPECT_EQ(near[2], 0);
}

TEST_F(SurfaceDrawing, TextureUnloadedWhileInUseIsDroppedAtTheNextFrame) {
    auto* surface = new Surface;
    Texture* red = LoadedTexture(255, 0, 0);
    surface->FrontTexture = red;
    surface->BackTexture = red;
    EXPECT_EQ(Centre(Render())[1], 0);
    EXPECT_NE(red->GlTexture, 0u) << "uploaded on first use";

    UnloadTexture(red);
    delete red;
    const Pixel after = Centre(Render());
    EXPECT_TRUE(IsGrey(after));
    EXPECT_EQ(surface->FrontTexture, nullptr);
    EXPECT_EQ(surface->BackTexture, nullptr);

    LoadedTexture(255, 0, 0);
    EXPECT_TRUE(IsGrey(Centre(Render())));
    EXPECT_EQ(surface->FrontTexture, nullptr);
}

// The user unloads a texture and loads another before a frame is drawn: the
// new texture must not be taken for the one the surface referred to, even
// where it is given the old one's memory.
TEST_F(SurfaceDrawing, TextureLoadedRightAfterAnUnloadDoesNotInheritItsReferences) {
    auto* surface = new Surface;
    Texture* red = LoadedTexture(255, 0, 0);
    surface->FrontTexture = red;
    surface->BackTexture = red;
    EXPECT_EQ(Centre(Render())[1], 0);

    const DecodedBitmap green = SolidPicture(0, 255, 0);
    UnloadTexture(red);
    delete red;
    auto* replacement = new Texture;
    ASSERT_TRUE(SetPixelsFromBitmap(*replacement, &green));
    const Pixel after = Centre(Render());
    EXPECT_TRUE(IsGrey(after)) << int(after[0]) << " " << int(after[1]) << " " << int(after[2]);
    EXPECT_EQ(surface->FrontTexture, nullptr);
    EXPECT_EQ(surface->BackTexture, nullptr);
}

TEST_F(SurfaceDrawing, FarEdgeNamesTheEdgeFarthestFromTheViewer) {
    auto* surface = new Surface;
    Render();
    EXPECT_EQ(surface->FarEdge, 1);
    surface->CurrentValues[SurfaceAngleB] = 180;
    Render();
    EXPECT_EQ(surface->FarEdge, 3);
    surface->CurrentValues[SurfaceAngleB] = 90;
    Render();
    EXPECT_EQ(surface->FarEdge, 2);
}

// A flat surface covers the same pixels whatever its grid; with N = 1 it is
// one quad.
TEST_F(SurfaceDrawing, DetailOneDrawsTheSameSquareAsAFineGrid) {
    auto* surface = new Surface;
    surface->RequestedDetailLevel = 1;
    const DecodedBitmap coarse = Render();
    ASSERT_EQ(surface->Vertices.size(), 4u);
    surface->RequestedDetailLevel = 16;
    const DecodedBitmap fine = Render();
    int covered = 0;
    int differing = 0;
    for (std::size_t i = 0; i < coarse.Rgba.size(); i += 4) {
        const bool inCoarse = coarse.Rgba[i] != 0;
        covered += inCoarse;
        differing += inCoarse != (fine.Rgba[i] != 0);
    }
    EXPECT_GT(covered, coarse.Width * coarse.Height / 8);
    EXPECT_LT(differing, coarse.Width) << "only edge pixels may differ";
}

// The vertex-array path draws the same strips, each quad's vertices in the
// same order, as the immediate-mode reference: every byte of a busy scene is
// the same. A vertex order changed only inside a triangle moves a pixel's
// colour by a unit in a few places, so the scene needs many small, slanted
// triangles (a fine grid, curved and twisted), lit, textured with a picture
// that changes across each triangle, see-through and overlapping, and both
// strip directions of the far-edge plan in both orders.
TEST_F(SurfaceDrawing, VertexArraysGiveTheSamePixelsAsImmediateMode) {
    // A checker board, so texture coordinates vary across every triangle.
    DecodedBitmap checker;
    checker.Width = checker.Height = 16;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool dark = (x / 4 + y / 4) % 2 == 0;
            checker.Rgba.insert(checker.Rgba.end(),
                                {std::uint8_t(dark ? 60 : 230), std::uint8_t(dark ? 90 : 200),
                                 std::uint8_t(dark ? 160 : 120), 255});
        }
    auto* texture = new Texture;
    ASSERT_TRUE(SetPixelsFromBitmap(*texture, &checker));
    Texture* orange = LoadedTexture(200, 120, 40);

    constexpr int count = 12;
    Surface* surfaces[count];
    for (int s = 0; s < count; ++s) {
        auto* surface = surfaces[s] = new Surface;
        surface->RequestedDetailLevel = 64;
        surface->CurrentValues[SurfaceX] = 0.35 * (s % 4) - 0.5;
        surface->CurrentValues[SurfaceY] = 0.4 * (s / 4) - 0.4;
        surface->CurrentValues[SurfaceZ] = -0.12 * s;
        surface->CurrentValues[SurfaceTransparency] = s % 3 == 2 ? 0.4 : 0.0;
        if (s % 2)
            surface->FrontTexture = texture;
        if (s % 4 == 1)
            surface->BackTexture = orange;
        // Still waves, so both paths draw the same grid.
        auto* wave = new SineCurveEffect;
        wave->CurrentValues[SineCurveRate] = 0;
        wave->CurrentValues[SineCurveY] = 0.3;
        wave->CurrentValues[SineCurveWavelength] = 0.7;
        wave->CurrentValues[SineCurveAngle] = 37.0 * s;
        surface->AddEffect(wave);
        auto* ripple = new RippleEffect;
        ripple->CurrentValues[RippleRate] = 0;
        ripple->CurrentValues[RippleY] = 0.25;
        ripple->CurrentValues[RippleWavelength] = 0.5;
        surface->AddEffect(ripple);
        surface->AddEffect(new TwirlEffect);
    }

    // Two views: tops turned every way, then undersides turned every other
    // way, so every far edge and so both strip directions in both orders
    // are drawn.
    bool farEdgesSeen[4] = {};
    for (int view = 0; view < 2; ++view) {
        for (int s = 0; s < count; ++s) {
            surfaces[s]->CurrentValues[SurfaceAngleA] = view == 0 ? 30 : 215;
            surfaces[s]->CurrentValues[SurfaceAngleB] = 30.0 * s + 45.0 * view;
        }
        ActiveSurfaceDrawPath = SurfaceDrawPath::ImmediateMode;
        const DecodedBitmap immediate = Render();
        ActiveSurfaceDrawPath = SurfaceDrawPath::VertexArrays;
        const DecodedBitmap arrays = Render();
        for (Surface* surface : surfaces)
            farEdgesSeen[surface->FarEdge] = true;
        ASSERT_EQ(immediate.Width, arrays.Width);
        EXPECT_FALSE(IsBlack(immediate));
        std::size_t differing = 0;
        for (std::size_t i = 0; i < immediate.Rgba.size(); ++i)
            differing += immediate.Rgba[i] != arrays.Rgba[i];
        EXPECT_EQ(differing, 0u) << "view " << view;
    }
    for (int edge = 0; edge < 4; ++edge)
        EXPECT_TRUE(farEdgesSeen[edge]) << "far edge " << edge;
}

} // namespace
