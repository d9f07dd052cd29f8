#include "textures/Texture.h"

#include "textures/TextureList.h"

Texture::Texture() {
    Texture** link = &TextureList;
    while (*link)
        link = &(*link)->Next;
    *link = this;
}

Texture::~Texture() {
    if (FindTexture(this))
        UnloadTexture(this);
}
