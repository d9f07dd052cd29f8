// Checks for programming errors: a broken contract stops the program at once
// with a message that says what was broken, instead of corrupting whatever
// follows. They stay on in every build; NDEBUG does not turn them off.
#pragma once

namespace platform {

// Writes "vondrel: file:line: message" to stderr and aborts. The default
// arguments name the caller's place (GCC and Clang fill them in there).
[[noreturn]] void CheckFailed(const char* message, const char* file = __builtin_FILE(),
                              int line = __builtin_LINE());

// Stops the program with a message naming `what` when the calling thread is
// not the UI thread (the thread that called InitializePlatform last). Before
// the window system first starts no thread is the UI thread, and any passes.
void AssertUiThread(const char* what, const char* file = __builtin_FILE(),
                    int line = __builtin_LINE());

} // namespace platform

// Stops the program with the message when the condition does not hold.
#define VONDREL_CHECK(condition, message)                                                          \
    ((condition) ? static_cast<void>(0)                                                            \
                 : ::platform::CheckFailed("check failed: " #condition ": " message))
