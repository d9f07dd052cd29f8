/*
 * Holds the OSC state that outlives a single call, and counts, copies and clears it. The counters
 * are atomics and need no lock, while the last bad address is text and is written under
 * OscBadGuard.
 */
#include "osc/OscPrivateState.h"
#include "osc/OscServer.h"

#include <cstring>

OscAtomicCounters OscCounts;
std::unique_ptr<OscQueue> OscCommandQueue;
OscServerHandle* OscServer = nullptr;
char OscLastBadAddress[128] = {};
std::mutex OscBadGuard;
std::uint64_t OscBadCountWarned = 0;
std::uint32_t OscWarnedAtMilliseconds = 0;
bool OscHasWarned = false;

// The count rises before the lock is taken, so a reader may briefly see the new count with the
// previous address.
void CountBadOscMessage(OscBadKind kind, const char* address) {
    OscCounts.Bad[static_cast<int>(kind)].fetch_add(1, std::memory_order_relaxed);
    const std::lock_guard lock(OscBadGuard);
    std::strncpy(OscLastBadAddress, address ? address : "", sizeof OscLastBadAddress - 1);
    // strncpy adds no terminator to a longer address: one of 200 characters keeps its first 127.
    OscLastBadAddress[sizeof OscLastBadAddress - 1] = '\0';
}

// Each counter is loaded separately, so the copy may mix moments while messages arrive.
OscCounters ReadOscCounters() {
    OscCounters counters;
    counters.Received = OscCounts.Received.load();
    counters.Applied = OscCounts.Applied.load();
    counters.Dropped = OscCounts.Dropped.load();
    for (int i = 0; i < OscBadKindCount; ++i)
        counters.Bad[i] = OscCounts.Bad[i].load();
    return counters;
}

void ResetOscState() {
    // Stops and joins the server thread, leaving OscServer null.
    if (OscServer)
        StopOscServer();
    // Freed only after the join above, since the server thread fills this queue.
    OscCommandQueue.reset();
    OscCounts.Received = 0;
    OscCounts.Applied = 0;
    OscCounts.Dropped = 0;
    for (auto& bad : OscCounts.Bad)
        bad = 0;
    {
        const std::lock_guard lock(OscBadGuard);
        OscLastBadAddress[0] = '\0';
    }
    OscBadCountWarned = 0;
    OscWarnedAtMilliseconds = 0;
    OscHasWarned = false;
}
