// A fixed-size queue of MIDI messages from one producer thread (the MIDI
// input's) to the UI thread. Pushing never blocks and never allocates: when
// the queue is full the newest message takes the place of the oldest, and the
// consumer counts the message it lost. The producer may change (a listener
// moved to another input) only while no push runs, which the input's detach
// wait ensures.
//
// Each slot carries a sequence number written around its payload, so the
// consumer tells a message from one that the producer is overwriting.
#pragma once

#include "platform/Types.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

class MidiMessageQueue {
  public:
    // Room for 0.4 s of a flood of 10,000 messages a second, so frames that
    // slow to a few a second (a software renderer, a loaded machine) still
    // lose nothing; 64 KiB a listener.
    static constexpr std::size_t Capacity = 4096;

    struct Entry {
        platform::Message Kind = 0;
        std::uint32_t First = 0;
        std::uint32_t Second = 0;
    };

    // Producer thread. Kind is one of the MIDI input's MIM_* kinds; First
    // keeps its low 24 bits (a short message).
    void Push(platform::Message kind, std::uint32_t first, std::uint32_t second) {
        const std::uint64_t n = Written.load(std::memory_order_relaxed);
        Slot& slot = Slots[n % Capacity];
        slot.Sequence.store(2 * n + 1, std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_release);
        slot.Payload.store(Pack(kind, first, second), std::memory_order_relaxed);
        slot.Sequence.store(2 * n + 2, std::memory_order_release);
        Written.store(n + 1, std::memory_order_release);
    }

    // Consumer (UI thread): calls deliver(entry) for every message pushed
    // since the last drain, oldest first; answers how many it delivered.
    template <typename Deliver> int Drain(Deliver&& deliver) {
        const std::uint64_t written = Written.load(std::memory_order_acquire);
        if (written - Read > Capacity) {
            Dropped += written - Capacity - Read;
            Read = written - Capacity;
        }
        int delivered = 0;
        for (; Read < written; ++Read) {
            Slot& slot = Slots[Read % Capacity];
            const std::uint64_t before = slot.Sequence.load(std::memory_order_acquire);
            const std::uint64_t payload = slot.Payload.load(std::memory_order_relaxed);
            std::atomic_thread_fence(std::memory_order_acquire);
            const std::uint64_t after = slot.Sequence.load(std::memory_order_relaxed);
            if (before != 2 * Read + 2 || after != before) {
                ++Dropped; // overwritten by a newer message meanwhile
                continue;
            }
            deliver(Unpack(payload));
            ++delivered;
        }
        return delivered;
    }

    // Consumer, while no producer pushes: forgets every waiting message
    // (they are not counted as dropped).
    void Clear() { Read = Written.load(std::memory_order_acquire); }

    // Consumer: messages lost to a full queue since the start.
    std::uint64_t DroppedCount() const { return Dropped; }

  private:
    static constexpr platform::Message FirstKind = 0x3C0;

    static std::uint64_t Pack(platform::Message kind, std::uint32_t first, std::uint32_t second) {
        return (static_cast<std::uint64_t>((kind - FirstKind) & 0xFF) << 56) |
               (static_cast<std::uint64_t>(first & 0xFFFFFF) << 32) | second;
    }
    static Entry Unpack(std::uint64_t payload) {
        return Entry{static_cast<platform::Message>(FirstKind + (payload >> 56)),
                     static_cast<std::uint32_t>((payload >> 32) & 0xFFFFFF),
                     static_cast<std::uint32_t>(payload & 0xFFFFFFFF)};
    }

    struct Slot {
        std::atomic<std::uint64_t> Sequence{0};
        std::atomic<std::uint64_t> Payload{0};
    };
    std::array<Slot, Capacity> Slots{};
    // Messages pushed since the start; written by the producer only.
    std::atomic<std::uint64_t> Written{0};
    // The consumer's own.
    std::uint64_t Read = 0;
    std::uint64_t Dropped = 0;
};
