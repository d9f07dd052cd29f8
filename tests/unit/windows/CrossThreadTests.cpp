// The window system between threads: what a device thread may call (posts,
// sends, window texts, beeps) and what stops the program with a message when
// another thread enters it. A window text set from another thread allocates
// nothing there, which this binary's counting operator new checks.
#include "platform/Menu.h"
#include "platform/Messages.h"
#include "platform/Sound.h"
#include "platform/UserInput.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <new>
#include <string>
#include <thread>

// ThreadSanitizer brings an operator new of its own, which this file's would
// clash with; there the allocations are not counted.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VONDREL_OWN_OPERATOR_NEW 0
#endif
#endif
#ifndef VONDREL_OWN_OPERATOR_NEW
#define VONDREL_OWN_OPERATOR_NEW 1
#endif

// This file's operator new is malloc and its operator delete free, which the
// compiler cannot see pair up where it inlines them.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
// Counted per thread, so only what the calling thread itself allocates counts.
thread_local std::size_t AllocationsOnThisThread = 0;
} // namespace

#if VONDREL_OWN_OPERATOR_NEW

void* operator new(std::size_t size) {
    ++AllocationsOnThisThread;
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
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
#endif

using namespace platform;

namespace {

// WM_SETTEXT messages each window received, by handle.
std::map<std::uint32_t, int> TextsReceived;
// The window's text when WM_USER arrived.
std::string TextAtUserMessage;

LResult TextCountingProc(WindowHandle window, Message message, WParam wParam, LParam lParam) {
    if (message == WM_SETTEXT)
        ++TextsReceived[window.Id];
    if (message == WM_USER)
        TextAtUserMessage = GetWindowText(window);
    return DefaultWindowProc(window, message, wParam, lParam);
}

class CrossThread : public testing::Test {
  protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        ASSERT_TRUE(InitializePlatform());
        ASSERT_TRUE(
            RegisterWindowClass(WindowClass{.Name = "TextWindow", .Proc = TextCountingProc}));
        TextsReceived.clear();
        TextAtUserMessage.clear();
    }
    void TearDown() override { ShutdownPlatform(); }

    static WindowHandle MakeWindow(const char* text) {
        WindowCreateInfo info;
        info.ClassName = "TextWindow";
        info.Text = text;
        info.Style = WS_OVERLAPPEDWINDOW;
        info.Width = 200;
        info.Height = 100;
        return CreateWindowObject(info);
    }

    // Runs f on a thread of its own and waits for it.
    static void OnAnotherThread(const std::function<void()>& f) { std::thread(f).join(); }
};

// A capture callback retitles the main window 256 times a second while the UI
// thread may be busy with a frame: nothing is allocated on the callback's
// thread, nothing waits for the UI thread, and only the latest text per window
// is sent when the UI thread comes round.
TEST_F(CrossThread, TextsFromADeviceThreadAllocateNothingAndTheLatestArrivesOnce) {
    const WindowHandle main = MakeWindow("Vondrel");
    const WindowHandle other = MakeWindow("Other");
    std::size_t allocations = 0;
    bool allQueued = true;
    OnAnotherThread([&] {
        char text[16];
        const std::size_t before = AllocationsOnThisThread;
        for (int i = 0; i < 2560; ++i) {
            std::snprintf(text, sizeof text, "%d", 1000 + i);
            allQueued = SetWindowText(main, text) && allQueued;
            allQueued = SetWindowText(other, i % 2 ? "odd" : "even") && allQueued;
        }
        allocations = AllocationsOnThisThread - before;
    });
    EXPECT_EQ(allocations, 0u);
    EXPECT_TRUE(allQueued);
    EXPECT_TRUE(TextsReceived.empty()) << "texts wait for the UI thread's loop";

    ASSERT_EQ(PumpMessage(false), PumpResult::Handled);
    EXPECT_EQ(GetWindowText(main), "3559");
    EXPECT_EQ(GetWindowText(other), "odd");
    EXPECT_EQ(TextsReceived[main.Id], 1);
    EXPECT_EQ(TextsReceived[other.Id], 1);
}

// A text too long for its slot keeps whole characters; windows beyond the
// slots are refused until the UI thread has taken the texts.
TEST_F(CrossThread, TextsFromAnotherThreadKeepWholeCharactersAndRefuseWhenEverySlotWaits) {
    std::string accented = "ab";
    for (int i = 0; i < 200; ++i)
        accented += "\xC3\xA9"; // é, two bytes
    std::vector<WindowHandle> windows;
    for (int i = 0; i < 9; ++i)
        windows.push_back(MakeWindow("Window"));
    std::vector<bool> queued;
    OnAnotherThread([&] {
        queued.push_back(SetWindowText(windows[0], accented));
        for (std::size_t i = 1; i < windows.size(); ++i)
            queued.push_back(SetWindowText(windows[i], "busy"));
    });
    EXPECT_EQ(queued, (std::vector<bool>{true, true, true, true, true, true, true, true, false}));

    PumpMessage(false);
    const std::string shown = GetWindowText(windows[0]);
    EXPECT_EQ(shown.size(), 2u + 2 * 126) << "cut below the slot's 255 bytes, before a split é";
    EXPECT_EQ(shown, accented.substr(0, shown.size()));
    EXPECT_EQ(GetWindowText(windows[8]), "Window");
    bool queuedAfterwards = false;
    OnAnotherThread([&] { queuedAfterwards = SetWindowText(windows[8], "now"); });
    EXPECT_TRUE(queuedAfterwards);
    PumpMessage(false);
    EXPECT_EQ(GetWindowText(windows[8]), "now");
}

// What a device thread may call: posts, the quit message, sends, window texts
// and beeps, none of which stops the program. A message it posts after a text
// finds that text in place.
TEST_F(CrossThread, DeviceThreadsMayPostSendRetitleAndBeep) {
    const WindowHandle w = MakeWindow("Vondrel");
    bool uiThreadThere = true;
    OnAnotherThread([&] {
        uiThreadThere = IsUiThread();
        SetWindowText(w, "440");
        PostMessage(w, WM_USER, 0, 0);
        Beep(440, 10);
        MessageBeep(MB_OK);
        PostQuitMessage(0);
    });
    EXPECT_FALSE(uiThreadThere);
    ASSERT_EQ(PumpMessage(false), PumpResult::Handled);
    EXPECT_EQ(TextAtUserMessage, "440");
    EXPECT_EQ(PumpMessage(false), PumpResult::Quit);

    LResult length = -1;
    std::atomic<bool> answered{false};
    std::thread device([&] {
        length = SendMessage(w, WM_GETTEXTLENGTH, 0, 0);
        answered = true;
    });
    // At most five seconds; a send that was never answered gives up at shutdown.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!answered && std::chrono::steady_clock::now() < deadline)
        PumpMessage(false);
    if (!answered)
        ShutdownPlatform();
    device.join();
    EXPECT_EQ(length, 3);
}

struct UiOnlyCase {
    const char* Name;
    // A call that only the UI thread may make.
    void (*Call)(WindowHandle window);
    // What the message names.
    const char* Says;
};

class UiThreadOnly : public CrossThread, public testing::WithParamInterface<UiOnlyCase> {};

TEST_P(UiThreadOnly, FromAnotherThreadStopsTheProgramWithAMessage) {
    const WindowHandle w = MakeWindow("Vondrel");
    const UiOnlyCase& c = GetParam();
    EXPECT_DEATH(OnAnotherThread([&] { c.Call(w); }),
                 std::string(c.Says) + ".* belongs to the UI thread, but another thread called it");
}

INSTANTIATE_TEST_SUITE_P(
    Calls, UiThreadOnly,
    testing::Values(
        UiOnlyCase{"GetWindowText", [](WindowHandle w) { GetWindowText(w); },
                   "looking up a window"},
        UiOnlyCase{"MoveWindowObject", [](WindowHandle w) { MoveWindowObject(w, 0, 0, 9, 9); },
                   "looking up a window"},
        UiOnlyCase{"CreateWindowObject",
                   [](WindowHandle) {
                       WindowCreateInfo info;
                       info.ClassName = "Static";
                       CreateWindowObject(info);
                   },
                   "creating a window"},
        UiOnlyCase{"SetFocus", [](WindowHandle w) { SetFocus(w); }, "the window system"},
        UiOnlyCase{"RegisterWindowClass",
                   [](WindowHandle) {
                       RegisterWindowClass(WindowClass{.Name = "Late", .Proc = DefaultWindowProc});
                   },
                   "the window system"},
        UiOnlyCase{"PumpMessage", [](WindowHandle) { PumpMessage(false); }, "the message loop"},
        UiOnlyCase{"CreatePopupMenu", [](WindowHandle) { CreatePopupMenu(); }, "menus"},
        UiOnlyCase{"QueueMessageBoxAnswer", [](WindowHandle) { QueueMessageBoxAnswer(IDOK); },
                   "scripted modal steps"}),
    [](const testing::TestParamInfo<UiOnlyCase>& info) { return info.param.Name; });

} // namespace
