// Chooses the kernel set once, from what the processor offers.
#include "scene/GridKernels.h"

#include "platform/Check.h"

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

struct KernelChoice {
    const GridKernelSet* Sets[CompiledSetCount] = {};
    int Count = 0;
    const GridKernelSet* Active = nullptr;

    // The last set the processor runs is the best.
    KernelChoice() {
        ForEachKernelSet([this](auto set) {
            if (ProcessorRuns(set))
                Sets[Count++] = &SharedGridKernels<decltype(set)>();
        });
        Active = Sets[Count - 1];
    }
};

// Made on first use, on the UI thread, and only changed there (by tests).
KernelChoice& Choice() {
    static KernelChoice choice;
    return choice;
}

} // namespace

const GridKernelSet& ActiveGridKernels() {
    return *Choice().Active;
}

int AvailableGridKernelCount() {
    return Choice().Count;
}

const GridKernelSet& AvailableGridKernels(int index) {
    VONDREL_CHECK(index >= 0 && index < Choice().Count, "no such kernel set");
    return *Choice().Sets[index];
}

void UseGridKernels(const GridKernelSet& kernels) {
    Choice().Active = &kernels;
}
