// The OSC layer's globals, defined in OscState.cpp; only the layer's own
// files include this.
#pragma once

#include "osc/OscQueue.h"
#include "osc/OscState.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

struct OscServerHandle;

struct OscAtomicCounters {
    std::atomic<std::uint64_t> Received{0};
    std::atomic<std::uint64_t> Applied{0};
    std::atomic<std::uint64_t> Dropped{0};
    std::atomic<std::uint64_t> Bad[OscBadKindCount] = {};
};

// Written by both threads; read by any.
extern OscAtomicCounters OscCounts;
// Made once, before the server thread starts; filled by it, emptied by the UI
// thread.
extern std::unique_ptr<OscQueue> OscCommandQueue;
// The running server, or null. UI thread.
extern OscServerHandle* OscServer;

// The last bad message's address, NUL-terminated. Guarded by OscBadGuard.
extern char OscLastBadAddress[128];
extern std::mutex OscBadGuard;
// The bad count when the warning line was last written, and when (UI thread).
extern std::uint64_t OscBadCountWarned;
extern std::uint32_t OscWarnedAtMilliseconds;
extern bool OscHasWarned;

// Records a bad message of the kind with its address. Any thread.
void CountBadOscMessage(OscBadKind kind, const char* address);
