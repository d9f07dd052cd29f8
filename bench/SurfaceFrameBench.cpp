// Frames of the benchmark scene (16 surfaces at detail 64, each with a Sine
// Curve, a Ripple and a Twirl) on the headless backend's offscreen OpenGL,
// the program's design against the plain design: immediate mode with a
// finish after every pass and the plain scalar formulas, built from the same
// sources. The two variants run alternately, A B A B, inside one process, and
// every figure is the median of many pairs, so the machine's drift between
// runs does not decide a ratio.
//
//   bench_surface_frame [--cores N] [--pairs P] [CASE...]
//
// --cores pins the process to the first N processors it may use and sets
// LP_NUM_THREADS to match (0 for one core: the rasteriser then runs on the
// drawing thread, as llvmpipe itself chooses on one core); without it the
// process keeps every processor it was given. bench/run-frame-bench.sh runs
// the cases for 1, 2 and all cores.
#include "BenchScene.h"

#include <sched.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

int PinToCores(int cores) {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return 0;
    cpu_set_t chosen;
    CPU_ZERO(&chosen);
    int taken = 0;
    for (int cpu = 0; cpu < CPU_SETSIZE && taken < cores; ++cpu) {
        if (CPU_ISSET(cpu, &allowed)) {
            CPU_SET(cpu, &chosen);
            ++taken;
        }
    }
    if (taken == 0 || sched_setaffinity(0, sizeof chosen, &chosen) != 0)
        return 0;
    return taken;
}

void PrintUsage() {
    std::fprintf(stderr, "usage: bench_surface_frame [--cores N] [--pairs P] [CASE...]\ncases:\n");
    for (const bench::Case& c : bench::Cases())
        std::fprintf(stderr, "  %-12s %s\n", c.Name, c.About);
}

} // namespace

int main(int argc, char** argv) {
    int cores = 0;
    int pairs = 0;
    std::vector<std::string> wanted;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--cores") && i + 1 < argc) {
            cores = std::atoi(argv[++i]);
        } else if (!std::strcmp(argv[i], "--pairs") && i + 1 < argc) {
            pairs = std::atoi(argv[++i]);
        } else if (!std::strcmp(argv[i], "--help") || argv[i][0] == '-') {
            PrintUsage();
            return argv[i][1] == '-' && argv[i][2] == 'h' ? 0 : 2;
        } else {
            wanted.emplace_back(argv[i]);
        }
    }
    // Both must be settled before the first OpenGL context: llvmpipe reads
    // LP_NUM_THREADS once and its threads inherit the affinity.
    if (cores > 0) {
        const int pinned = PinToCores(cores);
        if (pinned != cores) {
            std::fprintf(stderr, "cannot pin to %d processors\n", cores);
            return 1;
        }
        const std::string threads = std::to_string(cores == 1 ? 0 : cores);
        setenv("LP_NUM_THREADS", threads.c_str(), 1);
    }
    // Frames are never held for the display here; say so all the same.
    setenv("VONDREL_FRAME_RATE", "unlimited", 1);
    std::printf("processors %d, LP_NUM_THREADS %s\n", bench::AllowedProcessors(),
                std::getenv("LP_NUM_THREADS") ? std::getenv("LP_NUM_THREADS") : "(llvmpipe's own)");
    if (!bench::StartGl()) {
        std::fprintf(stderr, "no offscreen OpenGL\n");
        return 1;
    }
    bool ran = false;
    for (const bench::Case& c : bench::Cases()) {
        bool chosen = wanted.empty() && c.RunsByDefault;
        for (const std::string& name : wanted)
            chosen = chosen || name == c.Name;
        if (!chosen)
            continue;
        ran = true;
        c.Run(pairs > 0 ? pairs : c.DefaultPairs);
    }
    if (!ran) {
        PrintUsage();
        return 2;
    }
    return 0;
}
