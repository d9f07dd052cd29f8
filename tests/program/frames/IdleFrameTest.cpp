// Frames allocate nothing once the scene is built: an idle editor, and a
// scene of surfaces with effects. Every allocation through operator new on
// the thread that counts is counted while counting is on.
#include "program/editor/EditorProgram.h"

#include <cstdlib>
#include <new>

namespace {

thread_local bool Counting = false;
thread_local long Allocations = 0;

void* Allocate(std::size_t size) {
    if (Counting)
        ++Allocations;
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (Counting)
        ++Allocations;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    if (Counting)
        ++Allocations;
    return std::malloc(size ? size : 1);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace editortest {
namespace {

class IdleFrameTest : public EditorTest {
  protected:
    // The allocations on this thread while the loop runs frames.
    static long AllocationsOver(int frames) {
        Allocations = 0;
        Counting = true;
        const bool ran = testsupport::PumpFrames(frames);
        Counting = false;
        EXPECT_TRUE(ran);
        return Allocations;
    }
};

TEST_F(IdleFrameTest, AnIdleEditorFrameAllocatesNothing) {
    ASSERT_TRUE(testsupport::PumpFrames(5));
    EXPECT_EQ(AllocationsOver(60), 0);
}

TEST_F(IdleFrameTest, FramesOfASceneWithEffectsAllocateNothing) {
    for (int s = 0; s < 3; ++s) {
        const TreeItem surface = NewSurface();
        for (const char* effect : {"Sine Curve", "Ripple", "Twirl"}) {
            Select(surface);
            NewFromMenu(effect);
        }
    }
    ASSERT_EQ(RootTexts().size(), 6u) << "three surfaces after the fixed items";
    ASSERT_TRUE(testsupport::PumpFrames(5));
    EXPECT_EQ(AllocationsOver(60), 0);
    // The counting sees allocations at all: building a surface allocates.
    Counting = true;
    NewSurface();
    Counting = false;
    EXPECT_GT(Allocations, 0);
}

} // namespace
} // namespace editortest
