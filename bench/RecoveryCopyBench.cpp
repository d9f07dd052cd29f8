// What starting a recovery copy costs the frame it starts in, against the
// frame itself, for a show-sized scene: the UI thread only tells whether the
// scene changed and takes its snapshot; the writing happens on the copy's own
// thread. The variants run alternately in one loop, so the machine's drift
// touches both alike; the ratio is the figure to read.
#include "BenchScene.h"
#include "document/RecoveryCopy.h"
#include "document/SceneDocument.h"
#include "document/SceneFile.h"
#include "effects/BulgeEffect.h"
#include "effects/HeightMapEffect.h"
#include "effects/RippleEffect.h"
#include "effects/SineCurveEffect.h"
#include "effects/SphereEffect.h"
#include "effects/TwirlEffect.h"
#include "platform/Gl.h"
#include "scene/Presets.h"
#include "scene/Surface.h"
#include "textures/Texture.h"
#include "textures/TextureLoading.h"
#include "ui/PresetList.h"
#include "ui/SceneCommands.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path BenchFolder() {
    return fs::temp_directory_path() / ("vondrel-recovery-bench-" + std::to_string(getpid()));
}

// Eight surfaces at the default detail level, each with every kind of effect,
// twenty presets stored, and a screen-sized picture from the clipboard that
// two of them show; saved and opened, as a show is.
void BuildShow() {
    auto* picture = new Texture; // owned by TextureList
    formats::DecodedBitmap screen{1920, 1080, std::vector<std::uint8_t>(1920u * 1080u * 4, 90)};
    SetPixelsFromBitmap(*picture, &screen);
    picture->Name = "Clipboard Data";
    for (int s = 0; s < 8; ++s) {
        auto* surface = new Surface; // owned by SurfaceList
        surface->CurrentValues[SurfaceX] = 0.2 * (s % 4) - 0.3;
        surface->CurrentValues[SurfaceZ] = -0.2 * s;
        surface->FrontTexture = s < 2 ? picture : nullptr;
        surface->AddEffect(new SineCurveEffect);
        surface->AddEffect(new RippleEffect);
        surface->AddEffect(new BulgeEffect);
        surface->AddEffect(new TwirlEffect);
        surface->AddEffect(new SphereEffect);
        auto* map = new HeightMapEffect;
        map->HeightTexture = picture;
        surface->AddEffect(map);
    }
    for (int preset = 1; preset <= 20; ++preset) {
        for (Surface* surface = SurfaceList; surface; surface = surface->Next)
            surface->CurrentValues[SurfaceAngleB] = 3.0 * preset;
        CurrentPresetId = preset;
        ApplyPreset();
    }
    const std::string path = (BenchFolder() / "show.vondrel").string();
    std::string problem;
    WriteSceneCapture(CaptureScene(path), path, problem);
    OpenSceneFile(path);
    // A change not saved, so a copy is due.
    SurfaceList->CurrentValues[SurfaceY] = 0.125;
}

void Frame() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (Surface* surface = SurfaceList; surface; surface = surface->Next) {
        surface->DeformSurface();
        surface->DrawSurface();
    }
    glFinish();
}

double Milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

// Argument 0: the copy's picture is already beside it (every copy after the
// first); 1: the picture's pixels are taken along (the first copy after it
// was loaded).
void RecoveryCopyAgainstFrame(benchmark::State& state) {
    if (!bench::StartGl()) {
        state.SkipWithError("no offscreen OpenGL");
        return;
    }
    if (!SurfaceList)
        BuildShow();
    Frame();
    const bool firstPicture = state.range(0) == 1;
    double frames = 0, copies = 0;
    int round = 0;
    for (auto _ : state) {
        const Clock::time_point frameStart = Clock::now();
        Frame();
        const Clock::time_point copyStart = Clock::now();
        if (firstPicture) {
            // A place no picture lies yet: its pixels are copied.
            benchmark::DoNotOptimize(IsSceneChanged());
            benchmark::DoNotOptimize(CaptureScene(
                (BenchFolder() / ("elsewhere-" + std::to_string(round++) + ".vondrel")).string()));
        } else {
            RequestRecoveryCopy();
            RecoveryCopyTick();
        }
        const Clock::time_point copyEnd = Clock::now();
        frames += Milliseconds(copyStart - frameStart);
        copies += Milliseconds(copyEnd - copyStart);
        // The writer finishes out of the timing, as it would behind the frames.
        state.PauseTiming();
        while (RecoveryCopyBusy())
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        RecoveryCopyTick();
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["frame_ms"] = frames / n;
    state.counters["copy_ms"] = copies / n;
    state.counters["copy_per_frame"] = copies / frames;
    state.SetLabel(firstPicture ? "first copy, picture taken along" : "copy, picture beside it");
}

BENCHMARK(RecoveryCopyAgainstFrame)
    ->ArgNames({"first_picture"})
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    // Copies go to a folder of the benchmark's own.
    fs::create_directories(BenchFolder() / "state");
    setenv("XDG_STATE_HOME", (BenchFolder() / "state").c_str(), 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    EndRecoveryCopies();
    benchmark::Shutdown();
    std::error_code error;
    fs::remove_all(BenchFolder(), error);
    return 0;
}
