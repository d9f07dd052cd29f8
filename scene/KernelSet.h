// The instruction set a kernel source is being compiled for. vondrel_kernel_sets
// (cmake/Layers.cmake) compiles each kernel source once per set, defining
// VONDREL_KERNEL_SET as the set's tag type (GridKernels.h); the source defines
// its kernels as templates over the set and instantiates them for
// ThisKernelSet alone:
//   template bool BulgeHeights<ThisKernelSet>(const GridVector*, ...);
// Whatever else a kernel source calls must be its own (in an unnamed
// namespace) or from KernelMath.h: an inline function of another header,
// compiled there with one set's instructions, could stand in at link time
// for the copy another set's callers need.
#pragma once

#include "scene/GridKernels.h"

// Only a kernel source's compile defines the set; a source compiled the
// ordinary way has no ThisKernelSet and fails to build.
#if defined(VONDREL_KERNEL_SET)
using ThisKernelSet = VONDREL_KERNEL_SET;
#endif
