// The whole program on the headless backend with a scene built in code (what
// the hierarchy window's New would build), rendered by real OpenGL and read
// back as pixels.
#pragma once

#include "support/ProgramFixture.h"

#include "app/MainWindow.h"
#include "formats/Picture.h"
#include "scene/Effect.h"
#include "scene/Surface.h"
#include "scene/SurfaceDrawing.h"
#include "textures/TextureList.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>

namespace scenetest {

using Pixel = std::array<std::uint8_t, 4>;

class SceneProgramTest : public testsupport::ProgramTest {
  protected:
    // Runs two frames (the first one builds the grids) and reads the second.
    static formats::DecodedBitmap Render() {
        EXPECT_TRUE(testsupport::PumpFrames(2));
        return testsupport::MainFrame();
    }
    static Pixel Centre(const formats::DecodedBitmap& frame) {
        return testsupport::PixelAt(frame, frame.Width / 2, frame.Height / 2);
    }
    static bool IsBlack(const formats::DecodedBitmap& frame) {
        for (std::size_t i = 0; i < frame.Rgba.size(); i += 4) {
            if (frame.Rgba[i] != 0 || frame.Rgba[i + 1] != 0 || frame.Rgba[i + 2] != 0)
                return false;
        }
        return true;
    }
    static bool IsGrey(Pixel p) { return p[0] == p[1] && p[1] == p[2]; }
};

} // namespace scenetest
