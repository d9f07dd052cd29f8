// Filling textures from bitmap files and the clipboard.
#pragma once

#include "formats/Picture.h"

#include <cstddef>
#include <optional>
#include <string>

struct Texture;

// The largest texture side a picture may need (the texture is the next power
// of two strictly above the picture, so pictures up to 16383 pixels a side).
inline constexpr int MaxTextureSide = 16384;
// What one picture may cost while it becomes a texture: its decoded pixels
// (4 bytes each) and its texture buffer (3 bytes a texel). Checked from the
// picture's size before anything is decoded.
inline constexpr std::size_t MaxPictureCost = std::size_t{512} << 20;

// Whether a picture of that size can become a texture: its texture within
// MaxTextureSide and the whole within MaxPictureCost. A picture beyond either
// says "Memory allocation failed".
bool PictureFitsTexture(int width, int height);

// Converts a decoded picture into the texture's pixels: power-of-two sizes,
// the picture's rows as 24-bit, 4-byte padded rows in the buffer, then
// repacked in place. Failures show their message box and answer false; a
// missing picture answers false silently.
bool SetPixelsFromBitmap(Texture& texture, const formats::DecodedBitmap* bitmap);
// Asks for a bitmap file and loads it; false only when the dialog is
// cancelled. A file that cannot be loaded shows "Could not load file".
bool LoadTextureFromFile(Texture& texture);
// Loads the clipboard's picture; true on success.
bool LoadTextureFromClipboard(Texture& texture);
// The open-file dialog for bitmaps: the chosen full path, or none.
std::optional<std::string> AskBitmapFileName();

// The smallest power of two strictly greater than the size (256 gives 512).
int TextureSideFor(int pictureSide);
