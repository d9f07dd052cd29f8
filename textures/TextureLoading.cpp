#include "textures/TextureLoading.h"

#include "platform/Clipboard.h"
#include "platform/Dialog.h"
#include "platform/FileDialog.h"
#include "platform/Messages.h"
#include "platform/PictureFiles.h"
#include "textures/MemoryBudget.h"
#include "textures/Texture.h"
#include "textures/TextureList.h"

#include <bit>
#include <cstring>
#include <new>

namespace {

void ShowLoadMessage(const char* text) {
    platform::ShowMessageBox(platform::WindowHandle{}, text, "", platform::MB_OK);
}

// The length of a 24-bit row padded to a multiple of 4 bytes.
std::size_t PaddedRowLength(std::size_t width) {
    return 3 * width + width % 4;
}

// Writes the picture as a bottom-up-free, top-down 24-bit image: blue, green,
// red per pixel, each row padded to 4 bytes, starting at the buffer's start.
void WritePaddedRows(const formats::DecodedBitmap& bitmap, std::uint8_t* buffer) {
    const auto width = static_cast<std::size_t>(bitmap.Width);
    const std::size_t rowLength = PaddedRowLength(width);
    for (std::size_t y = 0; y < static_cast<std::size_t>(bitmap.Height); ++y) {
        const std::uint8_t* source = bitmap.Rgba.data() + 4 * width * y;
        std::uint8_t* row = buffer + rowLength * y;
        for (std::size_t x = 0; x < width; ++x) {
            row[3 * x + 0] = source[4 * x + 2];
            row[3 * x + 1] = source[4 * x + 1];
            row[3 * x + 2] = source[4 * x + 0];
        }
        std::memset(row + 3 * width, 0, rowLength - 3 * width);
    }
}

// From padded blue-green-red rows to unpadded red-green-blue rows of the
// texture's width, in place: working from the last pixel backwards, a pixel's
// destination never lies below its source because the texture is wider.
void RepackInPlace(std::uint8_t* buffer, std::size_t bitmapWidth, std::size_t bitmapHeight,
                   std::size_t textureWidth) {
    const std::size_t rowLength = PaddedRowLength(bitmapWidth);
    for (std::size_t y = bitmapHeight; y-- > 0;) {
        for (std::size_t x = bitmapWidth; x-- > 0;) {
            const std::uint8_t* source = buffer + y * rowLength + 3 * x;
            const std::uint8_t blue = source[0];
            const std::uint8_t green = source[1];
            const std::uint8_t red = source[2];
            std::uint8_t* destination = buffer + 3 * (y * textureWidth + x);
            destination[0] = red;
            destination[1] = green;
            destination[2] = blue;
        }
    }
}

// Decodes a picture for the texture, asking first whether it fits a texture
// and the scene's memory budget: one that does not is TooLarge before any of
// its pixels are decoded. Running out of memory all the same is TooLarge too.
template <typename Decode>
formats::BitmapError LoadPictureWithin(const Texture& texture, Decode&& decode) {
    const formats::BitmapSizeCheck fits = [&texture](int width, int height) {
        return PictureFitsTexture(width, height) && PictureFitsMemoryBudget(texture, width, height);
    };
    try {
        return decode(fits);
    } catch (const std::bad_alloc&) {
        return formats::BitmapError::TooLarge;
    }
}

} // namespace

int TextureSideFor(int pictureSide) {
    return 1 << std::bit_width(static_cast<unsigned>(pictureSide));
}

bool PictureFitsTexture(int width, int height) {
    // A picture without pixels is refused elsewhere, as unreadable.
    if (width <= 0 || height <= 0)
        return true;
    // The texture is the next power of two strictly above each side.
    if (width >= MaxTextureSide || height >= MaxTextureSide)
        return false;
    const std::size_t decoded =
        std::size_t{4} * static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    const std::size_t texture = std::size_t{3} * static_cast<std::size_t>(TextureSideFor(width)) *
                                static_cast<std::size_t>(TextureSideFor(height));
    return decoded + texture <= MaxPictureCost;
}

bool SetPixelsFromBitmap(Texture& texture, const formats::DecodedBitmap* bitmap) {
    if (!bitmap)
        return false;
    if (bitmap->Width <= 0 || bitmap->Height <= 0) {
        ShowLoadMessage("Could not retrieve bitmap header information");
        return false;
    }
    // A picture whose texture would pass the largest side, or the budget of
    // one picture, cannot be given its buffer; refused before anything of the
    // texture changes but its pixels.
    if (!PictureFitsTexture(bitmap->Width, bitmap->Height)) {
        texture.Pixels.reset();
        ShowLoadMessage("Memory allocation failed");
        return false;
    }

    texture.BitmapWidth = static_cast<std::uint16_t>(bitmap->Width);
    texture.BitmapHeight = static_cast<std::uint16_t>(bitmap->Height);
    texture.TextureWidth = static_cast<std::uint16_t>(TextureSideFor(bitmap->Width));
    texture.TextureHeight = static_cast<std::uint16_t>(TextureSideFor(bitmap->Height));

    texture.Pixels.reset();
    const std::size_t bytes =
        static_cast<std::size_t>(texture.TextureWidth) * texture.TextureHeight * 3;
    texture.Pixels.reset(new (std::nothrow) std::uint8_t[bytes]());
    if (!texture.Pixels) {
        ShowLoadMessage("Memory allocation failed");
        return false;
    }

    const std::size_t pixelCount =
        static_cast<std::size_t>(bitmap->Width) * static_cast<std::size_t>(bitmap->Height);
    if (bitmap->Rgba.size() < 4 * pixelCount) {
        ShowLoadMessage("Could not retrieve pixel data");
        return false;
    }
    WritePaddedRows(*bitmap, texture.Pixels.get());
    RepackInPlace(texture.Pixels.get(), texture.BitmapWidth, texture.BitmapHeight,
                  texture.TextureWidth);

    if (BoundTexture == &texture)
        BoundTexture = nullptr;
    return true;
}

std::optional<std::string> AskBitmapFileName() {
    platform::OpenFileRequest request;
    request.Filters = {{"Bitmap Files", "*.BMP"}, {"All Files", "*.*"}};
    request.FilterIndex = 1;
    // Empty: the folder chosen last, else the user's home, standing in for
    // the system folder.
    request.InitialDirectory.clear();
    request.FileMustExist = true;
    request.PathMustExist = true;
    return platform::ShowOpenFileDialog(request);
}

bool LoadTextureFromFile(Texture& texture) {
    const std::optional<std::string> path = AskBitmapFileName();
    if (!path)
        return false;
    // The program keeps running while the dialog is open; the texture may
    // have been unloaded meanwhile (the main window closed), and then there
    // is nothing left to load into.
    if (!FindTexture(&texture))
        return false;
    texture.Name = platform::FileTitle(*path);
    texture.SourceFile = *path;

    formats::DecodedBitmap bitmap;
    switch (LoadPictureWithin(texture, [&](const formats::BitmapSizeCheck& fits) {
        return platform::LoadBitmapFile(*path, bitmap, fits);
    })) {
    case formats::BitmapError::None:
        SetPixelsFromBitmap(texture, &bitmap);
        break;
    case formats::BitmapError::TooLarge:
        // The picture is there but its buffer cannot be made.
        texture.Pixels.reset();
        ShowLoadMessage("Memory allocation failed");
        break;
    case formats::BitmapError::CouldNotLoad:
        ShowLoadMessage("Could not load file");
        break;
    }
    return true;
}

bool LoadTextureFromClipboard(Texture& texture) {
    formats::ClipboardPicture picture;
    const formats::BitmapError error =
        LoadPictureWithin(texture, [&](const formats::BitmapSizeCheck& fits) {
            picture = platform::ReadClipboardBitmap(fits);
            return picture.Error;
        });
    // Reading waits for the clipboard's owner while input goes on, so the
    // texture may have gone meanwhile.
    if (!FindTexture(&texture))
        return false;
    switch (error) {
    case formats::BitmapError::None:
        break;
    case formats::BitmapError::TooLarge:
        // As for the same picture from a file: there, but its buffer cannot
        // be made.
        texture.Pixels.reset();
        ShowLoadMessage("Memory allocation failed");
        return false;
    case formats::BitmapError::CouldNotLoad:
        return false;
    }
    const bool loaded = SetPixelsFromBitmap(texture, &picture.Bitmap);
    if (loaded)
        texture.Name = "Clipboard Data";
    return loaded;
}
