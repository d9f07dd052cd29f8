#include "textures/Texture.h"

#include "textures/TextureList.h"
#include "textures/TexturePrivateState.h"

#include <new>

void* Texture::operator new(std::size_t size) {
    return ::operator new(size);
}

void Texture::operator delete(Texture* record, std::destroying_delete_t) {
    const bool everListed = record->EverListed;
    record->~Texture();
    if (everListed)
        RetiredTextures.Records.push_back(record);
    else
        ::operator delete(record);
}

void Texture::operator delete(void* memory) {
    ::operator delete(memory);
}

Texture::Texture() {
    AppendToTextureList(this);
}

Texture::Texture(DetachedTexture) {}

Texture::~Texture() {
    if (FindTexture(this))
        UnloadTexture(this);
}
