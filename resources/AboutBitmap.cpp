/*
 * Draws the About picture from text. Each character of the rows is looked up in a small palette
 * and becomes four bytes, and the finished pixels are made into an image once, on the first
 * request.
 */
#include "resources/AboutBitmap.h"

#include "platform/Image.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace {

// A white "i" on a navy disc over the button face. One character a pixel.
constexpr std::array<std::string_view, AboutBitmapSide> BitmapPixels = {
    "........................", //
    "........................", //
    "........kkkkkkkk........", //
    "......kknnnnnnnnkk......", //
    ".....knnnnnnnnnnnnk.....", //
    "....knnnnnnwwnnnnnnk....", //
    "...knnnnnnwwwwnnnnnnk...", //
    "...knnnnnnwwwwnnnnnnk...", //
    "..knnnnnnnnwwnnnnnnnnk..", //
    "..knnnnnnnnnnnnnnnnnnk..", //
    "..knnnnnnnwwwwnnnnnnnk..", //
    "..knnnnnnnnwwwnnnnnnnk..", //
    "..knnnnnnnnwwwnnnnnnnk..", //
    "..knnnnnnnnwwwnnnnnnnk..", //
    "..knnnnnnnnwwwnnnnnnnk..", //
    "..knnnnnnnnwwwnnnnnnnk..", //
    "...knnnnnnnwwwnnnnnnk...", //
    "...knnnnnnwwwwwnnnnnk...", //
    "....knnnnnnnnnnnnnnk....", //
    ".....knnnnnnnnnnnnk.....", //
    "......kknnnnnnnnkk......", //
    "........kkkkkkkk........", //
    "........................", //
    "........................", //
};

// Alpha is not stored, as BitmapRgba makes each pixel opaque.
struct PaletteEntry {
    char Code;
    std::uint8_t R, G, B;
};

// Colours of the standard 16-colour palette.
constexpr std::array<PaletteEntry, 4> Palette = {{
    {'.', 192, 192, 192},
    {'k', 0, 0, 0},
    {'n', 0, 0, 128},
    {'w', 255, 255, 255},
}};

// Goes row by row from the top, giving 24 * 24 * 4 = 2304 bytes; an 'n' adds 0, 0, 128, 255. A
// character without a palette entry would add nothing and shift the pixels after it, so new codes
// need an entry.
std::vector<std::uint8_t> BitmapRgba() {
    std::vector<std::uint8_t> rgba;
    rgba.reserve(AboutBitmapSide * AboutBitmapSide * 4);
    for (std::string_view row : BitmapPixels)
        for (char code : row)
            for (const PaletteEntry& entry : Palette)
                if (entry.Code == code)
                    rgba.insert(rgba.end(), {entry.R, entry.G, entry.B, 255});
    return rgba;
}

} // namespace

// The static runs CreateImage once; later calls return the same handle, so callers share it and
// must not free it.
platform::ImageHandle AboutBitmap() {
    static const platform::ImageHandle bitmap =
        platform::CreateImage(AboutBitmapSide, AboutBitmapSide, BitmapRgba());
    return bitmap;
}
