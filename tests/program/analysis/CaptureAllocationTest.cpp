// The capture thread allocates nothing while it captures and analyses: a
// tone with clicks fed through an enabled input for long enough that every
// tracker of the analysis has run its every step, with each allocation on
// the feeding thread counted, through operator new and, where no sanitizer
// owns them, malloc, calloc and realloc (aubio is C).
#include "program/input/InputProgram.h"
#include "support/TestSignals.h"

#include <cstdlib>
#include <new>

#if defined(__has_feature)
#if __has_feature(thread_sanitizer) || __has_feature(address_sanitizer)
#define VONDREL_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VONDREL_SANITIZED 1
#endif
#ifndef VONDREL_SANITIZED
#define VONDREL_SANITIZED 0
#endif

namespace {
thread_local bool Counting = false;
thread_local long Allocations = 0;
[[maybe_unused]] void Count() {
    if (Counting)
        ++Allocations;
}
} // namespace

#if !VONDREL_SANITIZED
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* memory, std::size_t size);
void __libc_free(void* memory);
void* malloc(std::size_t size) {
    Count();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    Count();
    return __libc_calloc(count, size);
}
void* realloc(void* memory, std::size_t size) {
    Count();
    return __libc_realloc(memory, size);
}
}

// On the C library's own allocator, so the compiler pairs these with each
// other and never with malloc and free.
void* operator new(std::size_t size) {
    Count();
    if (void* memory = __libc_malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* memory) noexcept {
    __libc_free(memory);
}
void operator delete[](void* memory) noexcept {
    __libc_free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    __libc_free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    __libc_free(memory);
}
#endif

namespace inputtest {
namespace {

class CaptureAllocationTest : public InputTest {
  protected:
    void SetUpInputs() override { headless::SetWaveInputs({"Line In"}); }
};

TEST_F(CaptureAllocationTest, CapturingAndAnalysingAllocatesNothingOnTheCaptureThread) {
    if (VONDREL_SANITIZED)
        GTEST_SKIP() << "the sanitizers own the allocator";
    const WindowHandle page = OpenSourcesPage("Wave Sources");
    ChooseSource(page, "Line In");
    ClickEnabled(page);
    ASSERT_TRUE(headless::WaveInputStarted(0));
    // Twelve seconds: the tempo tracker's slow step runs every two or so.
    const std::vector<std::uint8_t> sound = testsupport::MakeSound(12, [](double t) {
        return 0.3 * std::sin(2 * testsupport::Pi * 440 * t) + testsupport::ClickAt(t, 120) / 2;
    });
    long counted = -1, sanity = 0;
    bool fed = true;
    OnDeviceThread([&] {
        Allocations = 0;
        Counting = true;
        for (std::size_t at = 0; at + WaveBlockBytes <= sound.size(); at += WaveBlockBytes)
            fed = headless::FeedWaveBlock(0, &sound[at]) && fed;
        counted = Allocations;
        // The counting sees an allocation at all, C's included.
        std::free(std::malloc(16));
        Counting = false;
        sanity = Allocations - counted;
    });
    EXPECT_TRUE(fed);
    EXPECT_EQ(counted, 0);
    EXPECT_EQ(sanity, 1);
    // The sound was heard.
    EXPECT_GT(WaveInputList->Analysis.BeatCount.load(), 0u);
}

} // namespace
} // namespace inputtest
