#include "app/GlSetup.h"

#include "platform/Dialog.h"
#include "platform/Gl.h"
#include "platform/Messages.h"

#include <GL/gl.h>

#include <cstdlib>
#include <string_view>

using namespace platform;

namespace {

// Double-buffered RGBA with 24 colour, 16 depth and 8 stencil bits; the
// closest format offered is accepted.
constexpr PixelFormatRequest MainPixelFormat{
    .Size = 40,
    .Version = 1,
    .Flags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER,
    .PixelType = PFD_TYPE_RGBA,
    .ColorBits = 24,
    .DepthBits = 16,
    .StencilBits = 8,
    .LayerType = PFD_MAIN_PLANE,
};

// The program cannot draw at all without its format, so it stops once the
// user has read why.
[[noreturn]] void FailPixelFormat(WindowHandle owner, std::string_view text) {
    ShowMessageBox(owner, text, "Error", MB_OK | MB_ICONERROR);
    std::exit(1);
}

} // namespace

void SetupPixelFormat(WindowHandle deviceContext) {
    const int format = ChoosePixelFormat(deviceContext, MainPixelFormat);
    if (format == 0)
        FailPixelFormat(deviceContext, "ChoosePixelFormat failed.");
    if (!SetPixelFormat(deviceContext, format, MainPixelFormat))
        FailPixelFormat(deviceContext, "SetPixelFormat failed.");
}

void InitGlState() {
    // A square frustum that the window size never changes; the eye looks
    // along -z at surfaces placed around z = -3.
    glMatrixMode(GL_PROJECTION);
    glFrustum(-0.5, 0.5, -0.5, 0.5, 1.0, 60.0);
    // The modelview matrix stays current for the rest of the program.
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_DEPTH_TEST);
    // Blending itself is switched per surface, by its transparency.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const GLfloat specular[] = {1.0f, 1.0f, 1.0f, 1.0f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 100.0f);
    // Given while the modelview matrix is the identity, so the light stays
    // fixed relative to the eye.
    const GLfloat lightPosition[] = {-1.0f, 1.0f, -1.0f, 1.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, lightPosition);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
    glEnable(GL_LIGHT0);
    // Surface normals arrive unnormalised.
    glEnable(GL_NORMALIZE);
    // The current colour (white with the surface's opacity) becomes the
    // material, so textures show lit and untextured surfaces white.
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    glHint(GL_FOG_HINT, GL_FASTEST);
    glHint(GL_LINE_SMOOTH_HINT, GL_FASTEST);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_FASTEST);
    glHint(GL_POLYGON_SMOOTH_HINT, GL_FASTEST);
    glHint(GL_POINT_SMOOTH_HINT, GL_FASTEST);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}
