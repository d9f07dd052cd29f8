/*
 * Keeps the singly linked library of textures: lookup, appending at the tail, and unloading.
 * Lookup compares addresses without dereferencing the pointer it is given, so a stale one may be
 * asked about. Unloading empties a record but leaves its memory to the caller.
 */
#include "textures/TextureList.h"

#include "textures/Texture.h"

#include <GL/gl.h>

Texture* FindTexture(const Texture* texture) {
    if (!texture)
        return nullptr;
    for (Texture* candidate = TextureList; candidate; candidate = candidate->Next) {
        if (candidate == texture)
            return candidate;
    }
    return nullptr;
}

void AppendToTextureList(Texture* texture) {
    // Walking the links rather than the records lets an empty list take the same path as a full
    // one.
    Texture** link = &TextureList;
    while (*link)
        link = &(*link)->Next;
    texture->Next = nullptr;
    texture->EverListed = true;
    *link = texture;
}

void AppendToTextureList(const std::vector<Texture*>& textures) {
    Texture** link = &TextureList;
    while (*link)
        link = &(*link)->Next;
    for (Texture* texture : textures) {
        texture->Next = nullptr;
        texture->EverListed = true;
        *link = texture;
        link = &texture->Next;
    }
}

void UnloadTexture(Texture* texture) {
    for (Texture** link = &TextureList; *link; link = &(*link)->Next) {
        if (*link == texture) {
            *link = texture->Next;
            break;
        }
    }
    // Also reached when the texture was not in the list; its contents are released all the same.
    texture->Next = nullptr;
    texture->Pixels.reset();
    texture->Name.clear();
    texture->Name.shrink_to_fit();
    texture->SourceFile.clear();
    texture->SourceFile.shrink_to_fit();
    texture->MissingPicture.clear();
    texture->MissingPicture.shrink_to_fit();
    if (texture->GlTexture != 0) {
        const GLuint name = texture->GlTexture;
        glDeleteTextures(1, &name);
        texture->GlTexture = 0;
    }
    if (BoundTexture == texture)
        BoundTexture = nullptr;
}

void UnloadAllTextures() {
    // UnloadTexture moves the head on, which ends the loop.
    while (TextureList) {
        Texture* texture = TextureList;
        UnloadTexture(texture);
        delete texture;
    }
}
