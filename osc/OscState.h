// The OSC server's program-wide state: the running server, the queue it
// fills, the counters a user's report and the tests read, and the last bad
// message's address for the warning line.
#pragma once

#include <cstdint>

enum class OscBadKind : std::uint8_t {
    Malformed,
    UnknownAddress,
    WrongArguments,
    PastList,
    NonFinite,
};
inline constexpr int OscBadKindCount = 5;

struct OscCounters {
    std::uint64_t Received = 0;
    std::uint64_t Applied = 0;
    // Queued commands dropped, oldest first, because the queue was full.
    std::uint64_t Dropped = 0;
    std::uint64_t Bad[OscBadKindCount] = {};
};

// A copy of the counters as they stand. Any thread.
OscCounters ReadOscCounters();

// Stops the server (joining its thread) and zeroes the counters. UI thread.
void ResetOscState();
