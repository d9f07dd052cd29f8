// How opening a scene grows with its content: scenes with many keys on one
// object, many presets, many modifiers on one effect, many textures and many
// wave inputs enabled, each at steps of ten times the one before, opened as
// the program opens a file (read, checked, shown, kept as the saved state).
// Every round opens each step of a kind in turn, so the machine's drift
// touches them alike; the table at the end gives each step's median time and
// the ratio of each step to the one before, which stays near 10 while
// opening is linear in the file's size (a square would make it 100).
//
//   build/bench/bench_scene_read [--steps 1000,10000,100000] [benchmark flags]
#include "document/SceneDocument.h"
#include "document/SceneFile.h"
#include "platform/Window.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path BenchFolder() {
    return fs::temp_directory_path() / ("vondrel-scene-read-bench-" + std::to_string(getpid()));
}

std::vector<int> Steps = {1000, 10000, 100000};

// The pieces of a scene file, in the writer's spelling.
const std::string SineCurve = "{\"type\": \"Sine Curve\", \"values\": [0, 0.5, 0, 1.5, 0, 0.25], "
                              "\"presets\": [], \"method\": 1, \"phase\": 0.4375, \"modifiers\": [";
const std::string Move = "{\"type\": \"Move\", \"values\": [1, 0, 0.5], \"presets\": [], "
                         "\"parameter\": 255, \"oscillate\": false, \"phase\": 0}";

struct SceneParts {
    std::string Textures;
    std::string SurfaceExtra;
    std::string SurfacePresets;
    std::string Modifiers;
    std::string PresetList;
    std::string WaveInputs;
};

std::string SceneText(const SceneParts& parts) {
    return "{\"format\": \"Vondrel scene\",\n\"version\": 1,\n\"textures\": [" + parts.Textures +
           "],\n\"surfaces\": [\n{\"values\": [0, 0, 0, 30, 0, 0, 0], \"presets\": [" +
           parts.SurfacePresets + "], " + parts.SurfaceExtra +
           "\"detailLevel\": 16, \"frontTexture\": null, \"backTexture\": null, \"effects\": [\n" +
           SineCurve + parts.Modifiers + "]}]}],\n\"presetList\": [" + parts.PresetList +
           "],\n\"currentPresetId\": 1,\n\"transition\": {\"active\": false, \"progress\": 1},\n" +
           "\"inputs\": {\"wave\": [" + parts.WaveInputs + "], \"midi\": []}}\n";
}

// n items of the kind, one a line.
std::string Items(int n, const std::function<std::string(int)>& item, const char* between) {
    std::string text;
    for (int i = 0; i < n; ++i)
        text += (i ? between : "\n") + item(i);
    return text;
}

struct Kind {
    const char* Name;
    std::function<SceneParts(int)> Build;
};

const std::vector<Kind>& Kinds() {
    static const std::vector<Kind> kinds = {
        {"keys on one object",
         [](int n) {
             SceneParts parts;
             parts.SurfaceExtra = Items(
                 n, [](int i) { return "\"note" + std::to_string(i) + "\": " + std::to_string(i); },
                 ", ");
             parts.SurfaceExtra += ", ";
             return parts;
         }},
        {"presets",
         [](int n) {
             SceneParts parts;
             parts.SurfacePresets = Items(
                 n,
                 [](int i) {
                     return "{\"id\": " + std::to_string(i + 1) +
                            ", \"values\": [0, 0, 0, 30, 0, 0, 0.5]}";
                 },
                 ",\n");
             parts.PresetList = Items(
                 n,
                 [](int i) {
                     return "{\"id\": " + std::to_string(i + 1) + ", \"name\": \"Position " +
                            std::to_string(i + 1) + "\"}";
                 },
                 ",\n");
             return parts;
         }},
        {"modifiers on one effect",
         [](int n) {
             SceneParts parts;
             parts.Modifiers = Items(
                 n, [](int) { return Move; }, ",\n");
             return parts;
         }},
        {"textures",
         [](int n) {
             SceneParts parts;
             parts.Textures = Items(
                 n, [](int i) { return "{\"name\": \"Texture " + std::to_string(i) + "\"}"; },
                 ",\n");
             return parts;
         }},
        {"wave inputs",
         [](int n) {
             SceneParts parts;
             parts.WaveInputs = Items(
                 n, [](int i) { return "{\"name\": \"Input " + std::to_string(i) + "\"}"; }, ",\n");
             return parts;
         }},
    };
    return kinds;
}

fs::path FileOf(std::size_t kind, int n) {
    return BenchFolder() / ("kind" + std::to_string(kind) + "-" + std::to_string(n) + ".vondrel");
}

void WriteFiles() {
    fs::create_directories(BenchFolder());
    for (std::size_t k = 0; k < Kinds().size(); ++k)
        for (int n : Steps)
            std::ofstream(FileOf(k, n), std::ios::binary) << SceneText(Kinds()[k].Build(n));
    std::ofstream(BenchFolder() / "empty.vondrel", std::ios::binary) << SceneText(SceneParts{});
}

bool Open(const fs::path& path) {
    std::vector<std::string> notes;
    std::string problem;
    const bool opened = OpenSceneDocument(path.string(), false, notes, problem);
    if (!opened)
        std::fprintf(stderr, "%s: %s\n", path.c_str(), problem.c_str());
    return opened;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Each kind's times by step, every round's, for the table.
std::map<std::size_t, std::map<int, std::vector<double>>> Times;

void OpenEveryStep(benchmark::State& state) {
    const auto kind = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        for (int n : Steps) {
            const Clock::time_point start = Clock::now();
            if (!Open(FileOf(kind, n))) {
                state.SkipWithError("a scene did not open");
                return;
            }
            Times[kind][n].push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            // The scene goes out of the timing, so the next open does not
            // pay for it.
            state.PauseTiming();
            Open(BenchFolder() / "empty.vondrel");
            state.ResumeTiming();
        }
    }
    for (int n : Steps)
        state.counters["ms_" + std::to_string(n)] = Median(Times[kind][n]);
    state.SetLabel(Kinds()[kind].Name);
}

void PrintTable() {
    std::printf("\n%-26s", "median ms to open");
    for (int n : Steps)
        std::printf("%14d", n);
    for (std::size_t i = 1; i < Steps.size(); ++i)
        std::printf("%10s", ("x" + std::to_string(i)).c_str());
    std::printf("\n");
    for (const auto& [kind, times] : Times) {
        std::printf("%-26s", Kinds()[kind].Name);
        std::vector<double> medians;
        for (int n : Steps) {
            medians.push_back(Median(times.count(n) ? times.at(n) : std::vector<double>{}));
            std::printf("%14.2f", medians.back());
        }
        for (std::size_t i = 1; i < medians.size(); ++i)
            std::printf("%10.2f", medians[i - 1] > 0 ? medians[i] / medians[i - 1] : 0.0);
        std::printf("\n");
    }
    std::printf("(xN: the time of step N against the step before it, ten times smaller)\n");
}

// --steps a,b,c replaces the steps; the rest goes to the benchmark library.
void TakeSteps(int& argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--steps") != 0 || i + 1 >= argc)
            continue;
        Steps.clear();
        for (const char* p = argv[i + 1]; *p;) {
            Steps.push_back(std::atoi(p));
            p = std::strchr(p, ',');
            p = p ? p + 1 : "";
        }
        for (int j = i; j + 2 <= argc; ++j)
            argv[j] = argv[j + 2];
        argc -= 2;
        return;
    }
}

} // namespace

int main(int argc, char** argv) {
    TakeSteps(argc, argv);
    if (!platform::InitializePlatform())
        return 1;
    WriteFiles();
    for (std::size_t k = 0; k < Kinds().size(); ++k)
        benchmark::RegisterBenchmark("OpenEveryStep", OpenEveryStep)
            ->Arg(static_cast<int>(k))
            ->ArgName("kind")
            ->Iterations(5)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintTable();
    std::error_code error;
    fs::remove_all(BenchFolder(), error);
    return 0;
}
