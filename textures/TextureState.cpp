#include "textures/TextureState.h"

#include "textures/TextureList.h"
#include "textures/TexturePrivateState.h"

#include <new>

// UI thread only, all of them.
Texture* TextureList = nullptr;
Texture* BoundTexture = nullptr;
RetiredTextureRecords RetiredTextures;
TexturePrivateState TexturePrivate;

RetiredTextureRecords::~RetiredTextureRecords() {
    for (void* record : Records)
        ::operator delete(record);
}

void ResetTextureState() {
    // Empties TextureList head first, deleting each GL object.
    UnloadAllTextures();
    // The binding goes with the GL context, and a texture that was never
    // listed may still be named here.
    BoundTexture = nullptr;
    // RetiredTextures are kept: holders check plain Texture pointers against
    // TextureList, which a new record in an old one's memory would pass.
    // The budget is read again at its next use. TexturePrivate's GridMemory
    // is kept: it names the scene layer's count, the same function all run
    // long, which answers nothing once the surfaces are gone.
    TexturePrivate.MemoryBudget.reset();
}
