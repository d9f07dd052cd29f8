#include "platform/Gl.h"

#include "platform/Backend.h"
#include "platform/Window.h"

namespace platform {

int ChoosePixelFormat(WindowHandle window, const PixelFormatRequest& request) {
    if (!IsWindow(window))
        return 0;
    return ActiveBackend().ChoosePixelFormat(window, request);
}

bool SetPixelFormat(WindowHandle window, int format, const PixelFormatRequest& request) {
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
    return ActiveBackend().SwapBuffers(window);
}

} // namespace platform
