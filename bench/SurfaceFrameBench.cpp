// Frames per second of the scene part of one frame (every surface deformed,
// its normals computed and drawn), on the headless backend's offscreen
// context, for both drawing paths in the same run.
#include "app/GlSetup.h"
#include "platform/Gl.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "scene/Effect.h"
#include "scene/Surface.h"
#include "scene/SurfaceDrawing.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>

namespace {

// Gentle waves, so every normal differs as it would under a real effect.
class WaveEffect : public Effect {
  public:
    WaveEffect() {
        CreateValueArrays(1);
        CurrentValues[0] = 0.1;
    }
    int Apply(Surface& surface) override {
        Effect::Apply(surface);
        const float height = static_cast<float>(WorkingValues[0]);
        CombineWithVertices(surface, MethodAddition, [&](float x, float z) {
            return height * std::sin(6.0f * x + 4.0f * z);
        });
        return 1;
    }
};

platform::LResult BenchWindowProc(platform::WindowHandle window, platform::Message message,
                                  platform::WParam wParam, platform::LParam lParam) {
    return platform::DefaultWindowProc(window, message, wParam, lParam);
}

// A 300 x 300 window like the program's, with its GL state.
bool StartGl() {
    static bool started = false;
    if (started)
        return true;
    if (!platform::InitializePlatform())
        return false;
    platform::RegisterWindowClass({.Name = "BenchGL", .Proc = BenchWindowProc});
    platform::WindowCreateInfo info;
    info.ClassName = "BenchGL";
    info.Style = platform::WS_OVERLAPPEDWINDOW | platform::WS_VISIBLE;
    info.Width = 300;
    info.Height = 300;
    const platform::WindowHandle window = platform::CreateWindowObject(info);
    SetupPixelFormat(window);
    const platform::GlContextHandle context = platform::CreateGlContext(window);
    if (!context || !platform::MakeGlContextCurrent(window, context))
        return false;
    InitGlState();
    const platform::Rect client = platform::GetClientRect(window);
    glViewport(0, 0, client.Right, client.Bottom);
    started = true;
    return true;
}

void BuildScene(int surfaces, std::uint16_t detail) {
    DeleteAllSurfaces();
    for (int s = 0; s < surfaces; ++s) {
        auto* surface = new Surface;
        surface->RequestedDetailLevel = detail;
        // Spread over the view, overlapping, some of them see-through.
        surface->CurrentValues[SurfaceX] = 0.3 * (s % 4) - 0.45;
        surface->CurrentValues[SurfaceY] = 0.3 * (s / 4) - 0.45;
        surface->CurrentValues[SurfaceZ] = -0.1 * s;
        surface->CurrentValues[SurfaceAngleB] = 15.0 * s;
        surface->CurrentValues[SurfaceTransparency] = s % 3 == 2 ? 0.4 : 0.0;
        surface->AddEffect(new WaveEffect);
    }
}

void Frame() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (Surface* surface = SurfaceList; surface; surface = surface->Next) {
        surface->DeformSurface();
        surface->DrawSurface();
    }
    // The buffer swap would wait for the frame too.
    glFinish();
}

void SurfaceFrame(benchmark::State& state) {
    if (!StartGl()) {
        state.SkipWithError("no offscreen OpenGL");
        return;
    }
    ActiveSurfaceDrawPath =
        state.range(2) == 0 ? SurfaceDrawPath::ImmediateMode : SurfaceDrawPath::VertexArrays;
    BuildScene(static_cast<int>(state.range(0)), static_cast<std::uint16_t>(state.range(1)));
    Frame(); // builds the grids
    for (auto _ : state)
        Frame();
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(state.range(2) == 0 ? "immediate mode" : "vertex arrays");
    DeleteAllSurfaces();
}

// Arguments: surfaces, detail level, path (0 immediate mode, 1 vertex arrays).
BENCHMARK(SurfaceFrame)
    ->ArgNames({"surfaces", "detail", "arrays"})
    ->ArgsProduct({{1, 4, 16}, {16, 64}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
