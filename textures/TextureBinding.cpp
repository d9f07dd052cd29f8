/*
 * Makes a texture current in GL, with BoundTexture as the memory of what the last call left bound.
 * A repeated call returns at once; otherwise the GL object is bound, or created and filled on
 * first use, before the matrix is set and texturing enabled.
 */
#include "textures/TextureBinding.h"

#include "textures/Texture.h"
#include "textures/TextureList.h"

#include <GL/gl.h>
#include <GL/glu.h>

bool BindTexture(Texture& texture, bool waitForGl) {
    if (!texture.Pixels) {
        glDisable(GL_TEXTURE_2D);
        // Cleared along with texturing, so the next call cannot take the early return and leave
        // texturing off.
        BoundTexture = nullptr;
        return false;
    }
    if (BoundTexture == &texture)
        return true;

    if (texture.GlTexture != 0) {
        glBindTexture(GL_TEXTURE_2D, texture.GlTexture);
    } else {
        GLuint name = 0;
        glGenTextures(1, &name);
        texture.GlTexture = name;
        glBindTexture(GL_TEXTURE_2D, name);
        glFinish();
        // The rows lie without padding; at GL's default 4-byte row alignment a
        // texture two pixels wide (rows of 6 bytes) would be read at the wrong
        // places and past the buffer's end.
        GLint alignment = 4;
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gluBuild2DMipmaps(GL_TEXTURE_2D, 3, texture.TextureWidth, texture.TextureHeight, GL_RGB,
                          GL_UNSIGNED_BYTE, texture.Pixels.get());
        glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
        glFinish();
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    }

    if (waitForGl)
        glFinish();
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    // GL applies the translation first: -1 to +1 becomes 0 to 2, which the scale maps onto the
    // picture's share. For a picture 100 wide in a texture of 128, the right edge is 2 * 100 / 128
    // * 0.5 = 0.78125.
    glScaled(static_cast<double>(texture.BitmapWidth) / texture.TextureWidth * 0.5,
             static_cast<double>(texture.BitmapHeight) / texture.TextureHeight * 0.5, 1.0);
    glTranslated(1.0, 1.0, 0.0);
    glMatrixMode(GL_MODELVIEW);

    BoundTexture = &texture;
    if (waitForGl)
        glFinish();
    glEnable(GL_TEXTURE_2D);
    if (waitForGl)
        glFinish();
    return true;
}
