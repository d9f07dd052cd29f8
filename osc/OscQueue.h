// A bounded queue of decoded messages between liblo's server thread (the one
// producer) and the UI thread (the consumer), lock-free and allocating
// nothing after it is made. Each cell carries a sequence number that says
// whose turn it is, so a full queue can drop its oldest entry from the
// producer's side while the consumer may be taking it too.
#pragma once

#include "osc/OscAddress.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

class OscQueue {
  public:
    // A power of two.
    static constexpr std::size_t Capacity = 4096;

    OscQueue();
    OscQueue(const OscQueue&) = delete;
    OscQueue& operator=(const OscQueue&) = delete;

    // Producer: queues the command, dropping the oldest one first when the
    // queue is full. Answers whether one was dropped.
    bool Push(const OscCommand& command);
    // Consumer (and the producer when full): the oldest command, or false.
    bool Pop(OscCommand& command);

  private:
    bool TryPush(const OscCommand& command);

    struct Cell {
        std::atomic<std::size_t> Sequence{0};
        OscCommand Command;
    };
    std::array<Cell, Capacity> Cells;
    // Guarded by the cells' sequence numbers: a thread owns a cell between
    // winning its position here and storing the cell's next sequence.
    alignas(64) std::atomic<std::size_t> Head{0};
    alignas(64) std::atomic<std::size_t> Tail{0};
};
