/*
 * Builds the benchmark's window and scene and times frames made in different ways. The GL setup
 * comes first, as textures and drawing need a current context; then a scene is built, a variant
 * selected and frames run. A variant is just a setting of two global path switches, which the
 * surfaces' deformation and drawing follow until the next selection. Timings are gathered as plain
 * lists of seconds and reduced to medians and quantiles at the end, so no sorting or printing
 * falls inside a measured stretch.
 */
#include "BenchScene.h"

#include "app/GlSetup.h"
#include "effects/RippleEffect.h"
#include "effects/SineCurveEffect.h"
#include "effects/TwirlEffect.h"
#include "platform/Gl.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "scene/DeformationPath.h"
#include "scene/FrameClock.h"
#include "scene/Surface.h"
#include "scene/SurfaceDrawing.h"
#include "textures/Texture.h"
#include "textures/TextureList.h"

#include <GL/gl.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

namespace bench {
namespace {

// The window needs no behaviour of its own, so each message gets the default handling.
platform::LResult BenchWindowProc(platform::WindowHandle window, platform::Message message,
                                  platform::WParam wParam, platform::LParam lParam) {
    return platform::DefaultWindowProc(window, message, wParam, lParam);
}

// A 64 x 64 checker board, so texturing does real work.
Texture* CheckerTexture() {
    // Made on the first call and shared by the surfaces from then on. The pointer is kept across
    // scenes, so the texture must stay in its list as long as scenes are built.
    static Texture* texture = nullptr;
    if (texture)
        return texture;
    texture = new Texture; // owned by TextureList
    constexpr int side = 64;
    texture->TextureWidth = texture->TextureHeight = side;
    texture->BitmapWidth = texture->BitmapHeight = side;
    texture->Pixels = std::make_unique<std::uint8_t[]>(side * side * 3);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // Squares are 8 pixels wide: (0,0) is dark, (8,0) light, (8,8) dark again.
            const bool dark = ((x / 8) + (y / 8)) % 2 == 0;
            std::uint8_t* pixel = &texture->Pixels[static_cast<std::size_t>((y * side + x) * 3)];
            pixel[0] = dark ? 60 : 230;
            pixel[1] = dark ? 90 : 200;
            pixel[2] = dark ? 160 : 120;
        }
    }
    return texture;
}

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Takes a copy, so sorting leaves the caller's list in the order measured. An even count averages
// the middle two: 1, 2, 4, 9 gives 3.
double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : 0.5 * (values[middle - 1] + values[middle]);
}

// Picks the nearest measured value, without interpolating. For five values and q = 0.25 the place
// is 0.25 x 4 + 0.5 = 1.5, cut to 1: the second smallest.
double Quantile(std::vector<double> values, double q) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(q * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

void SelectPaths(SurfaceDrawPath draw, DeformationPath deform) {
    ActiveSurfaceDrawPath = draw;
    ActiveDeformationPath = deform;
}

} // namespace

// Later calls return at once after a success. The flag is set only at the very end, so a failed
// call is not remembered as started.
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
    // The pixel format has to be chosen before the context is created for the window.
    SetupPixelFormat(window);
    const platform::GlContextHandle context = platform::CreateGlContext(window);
    if (!context || !platform::MakeGlContextCurrent(window, context))
        return false;
    // GL calls need a current context, so the state and the viewport come after it. The viewport
    // takes the client area, which may differ from the size asked for.
    InitGlState();
    const platform::Rect client = platform::GetClientRect(window);
    glViewport(0, 0, client.Right, client.Bottom);
    started = true;
    return true;
}

// Counts the processors this process may run on, which can be fewer than the machine has; 0 when
// the system does not say.
int AllowedProcessors() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return 0;
    return CPU_COUNT(&allowed);
}

void BuildScene(int surfaces, int detail) {
    // Surfaces of an earlier case would otherwise be deformed and drawn, and timed, along with the
    // new ones.
    DeleteAllSurfaces();
    for (int s = 0; s < surfaces; ++s) {
        auto* surface = new Surface; // owned by SurfaceList
        surface->RequestedDetailLevel = static_cast<std::uint16_t>(detail);
        // Four columns at -0.45, -0.15, 0.15 and 0.45, with a new row after every fourth surface;
        // 16 surfaces fill a square of four by four.
        surface->CurrentValues[SurfaceX] = 0.3 * (s % 4) - 0.45;
        surface->CurrentValues[SurfaceY] = 0.3 * (s / 4) - 0.45;
        surface->CurrentValues[SurfaceZ] = -0.1 * s;
        // Turned every way, so strips run along both grid directions.
        surface->CurrentValues[SurfaceAngleB] = 23.0 * s;
        // Surfaces 2, 5, 8 and so on are see-through; the odd ones get the texture, so surface 5
        // has both.
        surface->CurrentValues[SurfaceTransparency] = s % 3 == 2 ? 0.4 : 0.0;
        if (s % 2)
            surface->FrontTexture = CheckerTexture();
        surface->AddEffect(new SineCurveEffect);
        surface->AddEffect(new RippleEffect);
        surface->AddEffect(new TwirlEffect);
    }
    // Builds the grids.
    DeformOnly();
}

Variant Design() {
    return {"design", [] { SelectPaths(SurfaceDrawPath::VertexArrays, DeformationPath::Kernels); }};
}

Variant PlainDesign() {
    return {"plain design",
            [] { SelectPaths(SurfaceDrawPath::ImmediateMode, DeformationPath::PlainFormulas); }};
}

Variant DesignWithImmediateMode() {
    return {"immediate mode",
            [] { SelectPaths(SurfaceDrawPath::ImmediateMode, DeformationPath::Kernels); }};
}

// The clock step is set before the surfaces deform, since they run on it. The finish at the end
// waits for GL to complete the drawing, so a time taken around this call includes that work and
// not just the issuing of commands.
void Frame(double seconds) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    FrameSeconds = seconds;
    for (Surface* surface = SurfaceList; surface; surface = surface->Next) {
        surface->DeformSurface();
        surface->DrawSurface();
    }
    glFinish();
}

void DeformOnly() {
    FrameSeconds = 1.0 / 60.0;
    for (Surface* surface = SurfaceList; surface; surface = surface->Next)
        surface->DeformSurface();
}

PairFigures RunPairs(const char* title, int pairs, const Variant& a, const Variant& b,
                     const std::function<void()>& body) {
    // A twentieth of the pairs, but at least 3: 200 pairs warm up with 10, 20 pairs with 3.
    const int warmup = std::max(3, pairs / 20);
    std::vector<double> timesA;
    std::vector<double> timesB;
    std::vector<double> ratios;
    for (int pair = -warmup; pair < pairs; ++pair) {
        // Selecting happens outside the timed part. A and B run right after each other, so a slow
        // drift in the machine's speed touches both sides of a ratio about equally.
        a.Select();
        auto start = std::chrono::steady_clock::now();
        body();
        const double timeA = Seconds(std::chrono::steady_clock::now() - start);
        b.Select();
        start = std::chrono::steady_clock::now();
        body();
        const double timeB = Seconds(std::chrono::steady_clock::now() - start);
        // Negative pairs are the warm-up: they run in full, but their times are dropped.
        if (pair < 0)
            continue;
        timesA.push_back(timeA);
        timesB.push_back(timeB);
        ratios.push_back(timeA / timeB);
    }
    PairFigures figures;
    figures.MedianA = Median(timesA);
    figures.MedianB = Median(timesB);
    // The median of the pairs' ratios, not the ratio of the medians. With A = 2, 3, 10 and B = 1,
    // 3, 4 the ratios are 2, 1 and 2.5, so this is 2, while the medians 3 and 3 would give 1.
    figures.MedianRatio = Median(ratios);
    figures.LowerQuartileRatio = Quantile(ratios, 0.25);
    figures.UpperQuartileRatio = Quantile(ratios, 0.75);
    std::printf("%-44s %s %8.3f ms  %s %8.3f ms  ratio %.3f (middle half %.3f to %.3f, %d "
                "pairs)\n",
                title, a.Name, figures.MedianA * 1e3, b.Name, figures.MedianB * 1e3,
                figures.MedianRatio, figures.LowerQuartileRatio, figures.UpperQuartileRatio, pairs);
    // Shows the line as soon as its case is done, even when the output goes to a file or pipe.
    std::fflush(stdout);
    return figures;
}

FrameSpread MeasureFrameSpread(double seconds, const std::function<void()>& start,
                               const std::function<void()>& stop) {
    std::vector<double> times;
    // Room for 2000 frames a second, 120016 for a minute, so that the list seldom if ever has to
    // grow and disturb the frames it measures.
    times.reserve(static_cast<std::size_t>(seconds * 2000) + 16);
    start();
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The end is checked only between frames, so the last one may run past it. With zero seconds
    // no frame runs and the figures stay 0.
    while (std::chrono::steady_clock::now() < end) {
        const auto frameStart = std::chrono::steady_clock::now();
        Frame();
        times.push_back(Seconds(std::chrono::steady_clock::now() - frameStart));
    }
    // The load ends before the figures are worked out, but only after the last frame is timed.
    stop();
    FrameSpread spread;
    spread.Frames = static_cast<int>(times.size());
    spread.Median = Median(times);
    spread.Percentile99 = Quantile(times, 0.99);
    // An empty list has no largest element to read, hence the 0.
    spread.Worst = times.empty() ? 0 : *std::max_element(times.begin(), times.end());
    return spread;
}

} // namespace bench
