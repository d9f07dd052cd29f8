// Chooses the kernel set once, from what the processor offers.
#include "scene/GridKernels.h"

#include "platform/Check.h"

extern const GridKernelSet BaselineGridKernels;
#if defined(VONDREL_X86_64_V3_KERNELS)
extern const GridKernelSet X86_64V3GridKernels;
#endif

namespace {

// The features of x86-64-v3 that this code's arithmetic can use (it converts
// no half floats); every processor with AVX2 and FMA has the rest of the
// level too.
bool ProcessorHasX86_64V3() {
#if defined(VONDREL_X86_64_V3_KERNELS)
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") &&
           __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");
#else
    return false;
#endif
}

struct KernelChoice {
    const GridKernelSet* Sets[2] = {&BaselineGridKernels, nullptr};
    int Count = 1;
    const GridKernelSet* Active = &BaselineGridKernels;

    KernelChoice() {
#if defined(VONDREL_X86_64_V3_KERNELS)
        if (ProcessorHasX86_64V3()) {
            Sets[Count++] = &X86_64V3GridKernels;
            Active = &X86_64V3GridKernels;
        }
#endif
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
