// What the frame benchmarks share: the offscreen window, the benchmark scene,
// the variants of the design, and the timing of alternated pairs.
#pragma once

#include <functional>
#include <vector>

namespace bench {

// A 300 x 300 window like the program's, with its GL state, current.
bool StartGl();
int AllowedProcessors();

// Surfaces spread over the view, overlapping, some of them see-through and
// every other one with a texture on its top, so both drawing passes run.
// Each has a Sine Curve, a Ripple and a Twirl with their defaults.
void BuildScene(int surfaces, int detail);

// How a frame is made. The plain design is immediate mode with a finish
// after every pass, the plain scalar formulas and the normals summed term by
// term; the design is what the program runs.
struct Variant {
    const char* Name;
    std::function<void()> Select;
};
Variant Design();
Variant PlainDesign();
// The design's deformation with each drawing path, for the drawing alone.
Variant DesignWithImmediateMode();

// One frame as the program makes it (clock step, deformation and drawing of
// every surface), then a finish, which a buffer swap would wait for too. The
// clock advances by the seconds given, a 60th of a second by default.
void Frame(double seconds = 1.0 / 60.0);
// Only the deformation pass with normals of every surface.
void DeformOnly();

// The median of the ratios A / B over the pairs, and the medians of A and B.
struct PairFigures {
    double MedianA = 0;
    double MedianB = 0;
    double MedianRatio = 0;
    // The middle half of the ratios lies between these.
    double LowerQuartileRatio = 0;
    double UpperQuartileRatio = 0;
};
// Runs body under A, then under B, pairs times (after a few pairs not
// counted), and prints a line of figures under the title.
PairFigures RunPairs(const char* title, int pairs, const Variant& a, const Variant& b,
                     const std::function<void()>& body);

// Every frame's time over a stretch of frames, for the spread of frame times
// (the worst frame against the median) under a load that runs beside the
// frames: start and stop are called around the measured frames.
struct FrameSpread {
    double Median = 0;
    double Percentile99 = 0;
    double Worst = 0;
    int Frames = 0;
};
FrameSpread MeasureFrameSpread(double seconds, const std::function<void()>& start,
                               const std::function<void()>& stop);

struct Case {
    const char* Name;
    const char* About;
    int DefaultPairs;
    // Cases that take long run only when named.
    bool RunsByDefault;
    std::function<void(int pairs)> Run;
};
const std::vector<Case>& Cases();

} // namespace bench
