// The cases of the frame benchmark, each a ratio of two variants measured in
// alternated pairs within one run.
#include "BenchScene.h"
#include "LiveLoad.h"

#include "scene/Surface.h"

#include <GL/gl.h>

#include <cstdio>
#include <vector>

namespace bench {
namespace {

constexpr int SceneSurfaces = 16;
constexpr int SceneDetail = 64;

void FullFrame(int pairs) {
    BuildScene(SceneSurfaces, SceneDetail);
    RunPairs("full frame, 16 x 64: design / plain design", pairs, Design(), PlainDesign(),
             [] { Frame(); });
}

void Drawing(int pairs) {
    BuildScene(SceneSurfaces, SceneDetail);
    RunPairs("full frame, 16 x 64: vertex arrays / immediate", pairs, Design(),
             DesignWithImmediateMode(), [] { Frame(); });
}

void Deformation(int pairs) {
    BuildScene(SceneSurfaces, SceneDetail);
    RunPairs("deformation with normals, 16 x 64: kernels / plain", pairs, Design(), PlainDesign(),
             [] { DeformOnly(); });
    BuildScene(1, 1024);
    RunPairs("deformation with normals, 1 x 1024: kernels / plain", pairs / 4 + 1, Design(),
             PlainDesign(), [] { DeformOnly(); });
}

std::vector<unsigned char> FramePixels(const Variant& variant) {
    variant.Select();
    Frame(0);
    std::vector<unsigned char> pixels(300 * 300 * 4);
    glReadPixels(0, 0, 300, 300, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

void Pixels(int) {
    BuildScene(SceneSurfaces, SceneDetail);
    Frame(0.7); // waves under way
    const std::vector<unsigned char> arrays = FramePixels(Design());
    const std::vector<unsigned char> immediate = FramePixels(DesignWithImmediateMode());
    std::size_t differing = 0;
    std::size_t lit = 0;
    for (std::size_t i = 0; i < arrays.size(); ++i) {
        differing += arrays[i] != immediate[i];
        lit += arrays[i] != 0;
    }
    std::printf("%-44s %zu of %zu bytes differ (%zu not black)\n",
                "pixels, vertex arrays against immediate:", differing, arrays.size(), lit);
}

// The spread of frame times over a minute with nothing running beside the
// frames. A load that runs beside them (MIDI messages, capture streams) goes
// in the start and stop functions of a case of its own, against this one's
// median.
void Spread(int) {
    BuildScene(SceneSurfaces, SceneDetail);
    Design().Select();
    const FrameSpread spread = MeasureFrameSpread(
        60.0, [] {}, [] {});
    std::printf("%-44s median %.3f ms, 99%% %.3f ms, worst %.3f ms (%.2fx the median), %d "
                "frames\n",
                "frame spread, design, one minute, no load:", spread.Median * 1e3,
                spread.Percentile99 * 1e3, spread.Worst * 1e3,
                spread.Median > 0 ? spread.Worst / spread.Median : 0.0, spread.Frames);
}

// The design alone, frame after frame, for a profiler to look at.
void DesignFrames(int frames) {
    BuildScene(SceneSurfaces, SceneDetail);
    Design().Select();
    for (int frame = 0; frame < frames; ++frame)
        Frame();
    std::printf("%-44s %d frames\n", "design frames:", frames);
}

void DesignDeformation(int frames) {
    BuildScene(SceneSurfaces, SceneDetail);
    Design().Select();
    for (int frame = 0; frame < frames; ++frame)
        DeformOnly();
    std::printf("%-44s %d deformation passes\n", "design deformation:", frames);
}

} // namespace

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"frame", "full frame of the scene, design / plain design", 200, true, FullFrame},
        {"draw", "full frame, vertex arrays / immediate mode with finishes", 200, true, Drawing},
        {"deform", "deformation with normals, kernels / plain formulas", 200, true, Deformation},
        {"pixels", "bytes that differ between the drawing paths", 1, true, Pixels},
        {"profile-frame", "the design's frames alone, for a profiler (--pairs frames)", 300, false,
         DesignFrames},
        {"profile-deform", "the design's deformation alone, for a profiler", 3000, false,
         DesignDeformation},
        {"spread", "worst frame of a minute against the median (not run by default)", 1, false,
         Spread},
        {"live",
         "frames with a MIDI flood and two capture streams, against frames without, "
         "in alternated stretches of 5 s (not run by default)",
         6, false, LiveLoadSpread},
    };
    return cases;
}

} // namespace bench
