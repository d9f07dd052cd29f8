// One loaded picture: an RGB pixel buffer with power-of-two sides, uploaded to
// GL the first time it is drawn.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

struct Texture {
    // Empty ("Unnamed", no pixels), appended at the end of TextureList, which
    // owns it.
    Texture();
    // Unloads the texture first when it is still in TextureList.
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // A deleted record's memory is never given to a later texture: holders
    // keep plain references and check them against TextureList, which a new
    // texture at the old address would wrongly pass. The records (a few dozen
    // bytes each; pixels and names are freed on unloading) stay reserved for
    // the rest of the run.
    static void* operator new(std::size_t size);
    static void operator delete(void* record);

    Texture* Next = nullptr;
    // TextureWidth x TextureHeight pixels of red, green, blue, rows without
    // padding, row 0 the picture's top; the picture fills the first
    // BitmapWidth columns of the first BitmapHeight rows. Null: no pixels.
    std::unique_ptr<std::uint8_t[]> Pixels;
    std::uint16_t TextureWidth = 0;
    std::uint16_t TextureHeight = 0;
    std::uint16_t BitmapWidth = 0;
    std::uint16_t BitmapHeight = 0;
    std::string Name = "Unnamed";
    // The GL texture object; 0 until the first bind.
    std::uint32_t GlTexture = 0;
};
