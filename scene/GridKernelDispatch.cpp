// Chooses the kernel set once, from what the processor offers.
#include "scene/GridKernels.h"

#include "platform/Check.h"
#include "scene/ScenePrivateState.h"

namespace {

bool ProcessorRuns(BaselineKernelSet) {
    return true;
}

#if defined(VONDREL_X86_64_V3_KERNELS)
// The features of x86-64-v3 that this code's arithmetic can use (it converts
// no half floats); every processor with AVX2 and FMA has the rest of the
// level too.
bool ProcessorRuns(X86_64V3KernelSet) {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") &&
           __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");
}
#endif

constexpr int CompiledSetCount = [] {
    int count = 0;
    ForEachKernelSet([&](auto) { ++count; });
    return count;
}();

// What the processor runs, probed once: a pure function of the machine.
struct ProbedKernelSets {
    const GridKernelSet* Sets[CompiledSetCount] = {};
    int Count = 0;

    ProbedKernelSets() {
        ForEachKernelSet([this](auto set) {
            if (ProcessorRuns(set))
                Sets[Count++] = &SharedGridKernels<decltype(set)>();
        });
    }
};

const ProbedKernelSets& Probed() {
    static const ProbedKernelSets probed;
    return probed;
}

} // namespace

// The last set the processor runs is the best, unless a test or benchmark
// chose another (UI thread).
const GridKernelSet& ActiveGridKernels() {
    if (const GridKernelSet* chosen = ScenePrivate.ChosenKernels)
        return *chosen;
    return *Probed().Sets[Probed().Count - 1];
}

int AvailableGridKernelCount() {
    return Probed().Count;
}

const GridKernelSet& AvailableGridKernels(int index) {
    VONDREL_CHECK(index >= 0 && index < Probed().Count, "no such kernel set");
    return *Probed().Sets[index];
}

void UseGridKernels(const GridKernelSet& kernels) {
    ScenePrivate.ChosenKernels = &kernels;
}
