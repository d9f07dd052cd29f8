// The queue from a MIDI input's thread to a listener's owner.
#include "input/MidiMessageQueue.h"
#include "platform/Messages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

using platform::MIM_DATA;

// Pushes messages into a MidiMessageQueue and checks what Drain hands to its callback: the order,
// the fields and the count of entries lost. The helper drains the queue and keeps just First of
// each entry, so a second call shows whether the first one emptied it. The last test does the same
// with a producer on another thread.
std::vector<std::uint32_t> DrainFirsts(MidiMessageQueue& queue) {
    std::vector<std::uint32_t> firsts;
    queue.Drain([&](const MidiMessageQueue::Entry& entry) { firsts.push_back(entry.First); });
    return firsts;
}

TEST(MidiMessageQueue, DeliversEveryFieldInOrderOnce) {
    MidiMessageQueue queue;
    queue.Push(MIM_DATA, 0x7F3C90, 12);
    queue.Push(platform::MIM_CLOSE, 0x003C80, 4000000000u);
    std::vector<MidiMessageQueue::Entry> got;
    EXPECT_EQ(queue.Drain([&](const auto& entry) { got.push_back(entry); }), 2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].Kind, MIM_DATA);
    EXPECT_EQ(got[0].First, 0x7F3C90u);
    EXPECT_EQ(got[0].Second, 12u);
    EXPECT_EQ(got[1].Kind, platform::MIM_CLOSE);
    EXPECT_EQ(got[1].First, 0x003C80u);
    EXPECT_EQ(got[1].Second, 4000000000u);
    EXPECT_TRUE(DrainFirsts(queue).empty());
    EXPECT_EQ(queue.DroppedCount(), 0u);
}

TEST(MidiMessageQueue, AFullQueueDropsTheOldestAndCountsThem) {
    MidiMessageQueue queue;
    // Ten more than fit: the values 0 to 9 are pushed out, so 10 is the oldest left and pushed - 1
    // the newest.
    const std::uint32_t pushed = MidiMessageQueue::Capacity + 10;
    for (std::uint32_t i = 0; i < pushed; ++i)
        queue.Push(MIM_DATA, i, 0);
    const std::vector<std::uint32_t> firsts = DrainFirsts(queue);
    ASSERT_EQ(firsts.size(), MidiMessageQueue::Capacity);
    EXPECT_EQ(firsts.front(), 10u);
    EXPECT_EQ(firsts.back(), pushed - 1);
    EXPECT_EQ(queue.DroppedCount(), 10u);
}

TEST(MidiMessageQueue, ClearForgetsWhatWaits) {
    MidiMessageQueue queue;
    queue.Push(MIM_DATA, 1, 0);
    queue.Clear();
    queue.Push(MIM_DATA, 2, 0);
    EXPECT_EQ(DrainFirsts(queue), std::vector<std::uint32_t>{2});
    // Entries removed by Clear are not counted as dropped; only those a full queue pushes out are.
    EXPECT_EQ(queue.DroppedCount(), 0u);
}

// A producer thread that never waits and a consumer that drains meanwhile:
// what arrives is in order, nothing twice, and what is missing is counted.
TEST(MidiMessageQueue, ConcurrentPushAndDrainLoseNothingUncounted) {
    MidiMessageQueue queue;
    constexpr std::uint32_t Total = 200000;
    std::atomic<bool> done{false};
    std::thread producer([&] {
        for (std::uint32_t i = 1; i <= Total; ++i)
            queue.Push(MIM_DATA, i & 0xFFFFFF, i);
        done = true;
    });
    std::uint64_t delivered = 0;
    std::uint32_t last = 0;
    bool ordered = true;
    auto drain = [&] {
        queue.Drain([&](const MidiMessageQueue::Entry& entry) {
            // The strict comparison catches both a repeat and a wrong order; numbering from 1 lets
            // the first entry pass against last = 0. First must match Second, which shows that the
            // two fields come from the same Push.
            ordered = ordered && entry.Second > last && entry.First == (entry.Second & 0xFFFFFF);
            last = entry.Second;
            ++delivered;
        });
    };
    while (!done)
        drain();
    producer.join();
    // Entries pushed after the loop's last drain still wait here. Draining after the join gets
    // them all, as nothing can be pushed any more.
    drain();
    EXPECT_TRUE(ordered);
    // A full queue gives up its oldest entries, so the final one pushed arrives however many were
    // dropped.
    EXPECT_EQ(last, Total);
    EXPECT_EQ(delivered + queue.DroppedCount(), Total);
}

} // namespace
