/*
 * Passes a window's OpenGL calls to the active backend, first answering 0 or false for handles
 * that name no window. MakeGlContextCurrent leaves judging both handles to the backend.
 */
#include "platform/Gl.h"

#include "platform/Backend.h"
#include "platform/Window.h"
#include "platform/WindowSystem.h"

#include <chrono>

namespace platform {

int ChoosePixelFormat(WindowHandle window, const PixelFormatRequest& request) {
    if (!IsWindow(window))
        return 0;
    return ActiveBackend().ChoosePixelFormat(window, request);
}

bool SetPixelFormat(WindowHandle window, int format, const PixelFormatRequest& request) {
    // ChoosePixelFormat returns 0 for no match, so its result can be passed on unchecked and fails
    // here.
    if (!IsWindow(window) || format <= 0)
        return false;
    return ActiveBackend().SetPixelFormat(window, format, request);
}

GlContextHandle CreateGlContext(WindowHandle window) {
    if (!IsWindow(window))
        return 0;
    return ActiveBackend().CreateGlContext(window);
}

bool MakeGlContextCurrent(WindowHandle window, GlContextHandle context) {
    return ActiveBackend().MakeGlContextCurrent(window, context);
}

bool SwapWindowBuffers(WindowHandle window) {
    if (!IsWindow(window))
        return false;
    // How long the swap takes tells the loop whether it waits for the
    // display's refresh.
    const auto start = std::chrono::steady_clock::now();
    const bool swapped = ActiveBackend().SwapBuffers(window);
    // Runs after a failed swap too, so the loop gets a time for each call that reached the
    // backend.
    detail::NoteBufferSwap(
        window, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    return swapped;
}

} // namespace platform
