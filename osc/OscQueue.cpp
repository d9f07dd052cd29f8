/*
 * Passes commands through a ring of cells in which each cell's sequence number tells whether it
 * may be written or read at a given position. Cell i starts at i, becomes position + 1 once filled
 * and position + Capacity once emptied, which makes it writable again one lap later. Push is built
 * from TryPush and Pop, so both threads may pop.
 */
#include "osc/OscQueue.h"

#include <thread>

OscQueue::OscQueue() {
    for (std::size_t i = 0; i < Capacity; ++i)
        Cells[i].Sequence.store(i, std::memory_order_relaxed);
}

bool OscQueue::TryPush(const OscCommand& command) {
    std::size_t position = Tail.load(std::memory_order_relaxed);
    for (;;) {
        Cell& cell = Cells[position & (Capacity - 1)];
        const std::size_t sequence = cell.Sequence.load(std::memory_order_acquire);
        // Zero means the cell is free for this position. With 4096 commands waiting, position 4096
        // meets cell 0 at sequence 1, and the negative difference means full.
        const auto difference =
            static_cast<std::ptrdiff_t>(sequence) - static_cast<std::ptrdiff_t>(position);
        if (difference == 0) {
            if (Tail.compare_exchange_weak(position, position + 1, std::memory_order_relaxed)) {
                cell.Command = command;
                // The release store comes after the copy, so a thread that sees the new sequence
                // also sees the whole command.
                cell.Sequence.store(position + 1, std::memory_order_release);
                return true;
            }
        } else if (difference < 0) {
            return false;
        } else {
            position = Tail.load(std::memory_order_relaxed);
        }
    }
}

bool OscQueue::Pop(OscCommand& command) {
    std::size_t position = Head.load(std::memory_order_relaxed);
    for (;;) {
        Cell& cell = Cells[position & (Capacity - 1)];
        const std::size_t sequence = cell.Sequence.load(std::memory_order_acquire);
        const auto difference =
            static_cast<std::ptrdiff_t>(sequence) - static_cast<std::ptrdiff_t>(position + 1);
        if (difference == 0) {
            if (Head.compare_exchange_weak(position, position + 1, std::memory_order_relaxed)) {
                command = cell.Command;
                // Once this is stored the producer may overwrite the cell, so the command has to
                // be copied out first.
                cell.Sequence.store(position + Capacity, std::memory_order_release);
                return true;
            }
        } else if (difference < 0) {
            return false;
        } else {
            position = Head.load(std::memory_order_relaxed);
        }
    }
}

bool OscQueue::Push(const OscCommand& command) {
    bool dropped = false;
    while (!TryPush(command)) {
        // Full, or the cell at the tail still being emptied by the consumer,
        // which frees it in a moment: the oldest goes once, then the push
        // waits for that cell rather than dropping more.
        OscCommand oldest;
        if (!dropped && Pop(oldest))
            dropped = true;
        else
            std::this_thread::yield();
    }
    return dropped;
}
