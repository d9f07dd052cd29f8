/*
 * Ties a texture record's lifetime to TextureList: the default constructor appends it, the
 * destructor unloads it if still listed, and deletion either frees the memory or retires it until
 * the program ends.
 */
#include "textures/Texture.h"

#include "textures/TextureList.h"

#include <new>
#include <vector>

namespace {

// The memory of deleted records, released only when the program ends.
struct RetiredRecords {
    std::vector<void*> Records;
    ~RetiredRecords() {
        for (void* record : Records)
            ::operator delete(record);
    }
};
RetiredRecords& Retired() {
    static RetiredRecords retired;
    return retired;
}

} // namespace

void* Texture::operator new(std::size_t size) {
    return ::operator new(size);
}

void Texture::operator delete(Texture* record, std::destroying_delete_t) {
    // Read before the destructor runs, since the record's fields are gone afterwards.
    const bool everListed = record->EverListed;
    record->~Texture();
    if (everListed)
        Retired().Records.push_back(record);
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
    // UnloadAllTextures unloads before deleting, so the record is then no longer found and is not
    // unloaded twice.
    if (FindTexture(this))
        UnloadTexture(this);
}
