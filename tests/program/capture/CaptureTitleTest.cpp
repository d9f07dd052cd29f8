// The title a captured buffer gives the main window, from the capture thread
// itself: that thread takes no lock and allocates nothing while it delivers
// titles, and the titles still arrive in the order the buffers came, the
// latest last. This binary counts, on the threads that ask it to, every
// malloc, calloc, realloc, operator new and pthread_mutex_lock of the
// process, with definitions of its own that hand on to the C library's.
#include "../input/InputProgram.h"

#include "input/WaveInputDevice.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include <dlfcn.h>
#include <pthread.h>

// The sanitizers bring allocators and lock interceptors of their own, which
// these definitions would clash with; there nothing is counted and the test
// checks only the titles.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VONDREL_COUNTS_CALLS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VONDREL_COUNTS_CALLS 0
#endif
#endif
#ifndef VONDREL_COUNTS_CALLS
#define VONDREL_COUNTS_CALLS 1
#endif

namespace {
// Set by a thread around what it wants counted; the counts are the process's.
thread_local bool CountingThisThread = false;
std::atomic<int> CountedAllocations{0};
std::atomic<int> CountedLocks{0};

[[maybe_unused]] void CountAllocation() {
    if (CountingThisThread)
        CountedAllocations.fetch_add(1, std::memory_order_relaxed);
}
} // namespace

#if VONDREL_COUNTS_CALLS

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* memory, std::size_t size);

void* malloc(std::size_t size) {
    CountAllocation();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    CountAllocation();
    return __libc_calloc(count, size);
}
void* realloc(void* memory, std::size_t size) {
    CountAllocation();
    return __libc_realloc(memory, size);
}

int pthread_mutex_lock(pthread_mutex_t* mutex) {
    using Lock = int (*)(pthread_mutex_t*);
    // The C library's own, found once; dlsym's own locking does not come here.
    static const Lock Real = reinterpret_cast<Lock>(dlsym(RTLD_NEXT, "pthread_mutex_lock"));
    if (CountingThisThread)
        CountedLocks.fetch_add(1, std::memory_order_relaxed);
    return Real(mutex);
}
}

void* operator new(std::size_t size) {
    CountAllocation();
    if (void* memory = __libc_malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    CountAllocation();
    return __libc_malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}

#endif

namespace inputtest {
namespace {

using Block = std::array<std::uint8_t, WaveBlockBytes>;

// A square wave of that period in samples.
Block Square(int period) {
    Block block{};
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = (i / static_cast<std::size_t>(period / 2)) % 2 ? 168 : 88;
    return block;
}

class CaptureTitleTest : public InputTest {
  protected:
    void SetUpInputs() override { headless::SetWaveInputs({"Line In"}); }
};

TEST_F(CaptureTitleTest, TheCaptureThreadRetitlesWithoutALockOrAnAllocationInOrder) {
    const WindowHandle page = OpenSourcesPage("Wave Sources");
    ChooseSource(page, "Line In");
    ClickEnabled(page);
    ASSERT_TRUE(headless::WaveInputStarted(0));
    WaveInputDevice* record = WaveInputList;
    ASSERT_TRUE(record);

    // Made before the thread runs, so that filling them allocates nothing.
    constexpr int Buffers = 300;
    std::vector<Block> blocks;
    for (int i = 0; i < Buffers; ++i)
        blocks.push_back(Square(8 + 2 * (i % 40)));
    std::vector<long long> expected(Buffers, -1);
    std::atomic<bool> done{false};
    bool allFed = true;
    int allocations = -1;
    int locks = -1;
    std::thread capture([&] {
        CountedAllocations = 0;
        CountedLocks = 0;
        for (int i = 0; i < Buffers; ++i) {
            CountingThisThread = true;
            allFed =
                headless::FeedWaveBlock(0, blocks[static_cast<std::size_t>(i)].data()) && allFed;
            const double estimate = record->EstimatedFrequency.load();
            CountingThisThread = false;
            expected[static_cast<std::size_t>(i)] =
                std::isnan(estimate) ? 0 : static_cast<long long>(estimate);
            // Room for the UI thread to take some titles while others come.
            if (i % 3 == 0)
                std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        allocations = CountedAllocations.load();
        locks = CountedLocks.load();
        done = true;
    });
    // The titles as the UI thread sees them, each change once.
    std::vector<std::string> seen;
    while (!done.load()) {
        if (PumpMessage(false) == PumpResult::Idle)
            std::this_thread::yield();
        const std::string title = GetWindowText(MainWindow);
        if (seen.empty() || seen.back() != title)
            seen.push_back(title);
    }
    capture.join();
    Settle();
    const std::string last = GetWindowText(MainWindow);
    if (seen.back() != last)
        seen.push_back(last);

    EXPECT_TRUE(allFed);
    EXPECT_EQ(last, std::to_string(expected.back())) << "the latest title wins";
    // Every title seen is one the buffers gave, in the order they gave them.
    std::size_t at = 0;
    for (std::size_t i = 1; i < seen.size(); ++i) {
        while (at < expected.size() && std::to_string(expected[at]) != seen[i])
            ++at;
        EXPECT_LT(at, expected.size()) << "title " << seen[i] << " out of order or never given";
    }
    EXPECT_GT(seen.size(), 3u) << "titles arrived while the buffers came";
#if VONDREL_COUNTS_CALLS
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(locks, 0);
#else
    GTEST_SKIP() << "under a sanitizer the allocations and locks are not counted";
#endif
}

} // namespace
} // namespace inputtest
