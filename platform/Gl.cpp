#include "platform/Gl.h"

#include "platform/Backend.h"
#include "platform/Window.h"

namespace platform {

int ChoosePixelFormat(WindowHandle window, const PixelFormatRequest& request) {
    const Backend& backend = ActiveBackend();
    if (!IsWindow(window) || !backend.ChoosePixelFormat)
        return 0;
    return backend.ChoosePixelFormat(window, request);
}

bool SetPixelFormat(WindowHandle window, int format, const PixelFormatRequest& request) {
    const Backend& backend = ActiveBackend();
    if (!IsWindow(window) || format <= 0 || !backend.SetPixelFormat)
        return false;
    return backend.SetPixelFormat(window, format, request);
}

GlContextHandle CreateGlContext(WindowHandle window) {
    const Backend& backend = ActiveBackend();
    if (!IsWindow(window) || !backend.CreateGlContext)
        return 0;
    return backend.CreateGlContext(window);
}

bool MakeGlContextCurrent(WindowHandle window, GlContextHandle context) {
    const Backend& backend = ActiveBackend();
    if (!backend.MakeGlContextCurrent)
        return false;
    return backend.MakeGlContextCurrent(window, context);
}

bool SwapWindowBuffers(WindowHandle window) {
    const Backend& backend = ActiveBackend();
    if (!IsWindow(window) || !backend.SwapBuffers)
        return false;
    return backend.SwapBuffers(window);
}

} // namespace platform
