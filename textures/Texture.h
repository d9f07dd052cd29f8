// One loaded picture: an RGB pixel buffer with power-of-two sides, uploaded to
// GL the first time it is drawn.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>

// Asks for a texture that is not (yet) in TextureList.
struct DetachedTexture {};

struct Texture {
    // Empty ("Unnamed", no pixels), appended at the end of TextureList, which
    // owns it.
    Texture();
    // Empty and in no list: a texture being prepared (a scene being opened),
    // which AppendToTextureList hands to the library later, or which is
    // deleted without ever having been seen.
    explicit Texture(DetachedTexture);
    // Unloads the texture first when it is still in TextureList.
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // A deleted record's memory is never given to a later texture: holders
    // keep plain references and check them against TextureList, which a new
    // texture at the old address would wrongly pass. The records (a few dozen
    // bytes each; pixels and names are freed on unloading) stay reserved for
    // the rest of the run.
    // A record that was never in TextureList was never seen by a holder, and
    // its memory is freed at once.
    static void* operator new(std::size_t size);
    static void operator delete(Texture* record, std::destroying_delete_t);
    // Frees the memory of a record whose constructor did not finish (a
    // delete of a record goes to the destroying delete above).
    static void operator delete(void* memory);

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
    // The bitmap file the picture was loaded from (kept when the load
    // failed); empty for a picture from the clipboard, which a saved scene
    // keeps as a picture file of its own.
    std::string SourceFile;
    // The PNG file beside a scene that held the picture, when opening the
    // scene could not read it (absolute); saving names it again while the
    // texture has no pixels, as a bitmap file that failed keeps its path.
    std::string MissingPicture;
    // Set once the record has been in TextureList.
    bool EverListed = false;
};
