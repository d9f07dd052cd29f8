/*
 * Draws the window icon from text: IconRgba expands the character grid through the palette into
 * RGBA bytes, and ProgramIcon makes one image of them on its first call and returns that same
 * handle afterwards.
 */
#include "resources/Icon.h"

#include "platform/Image.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace {

constexpr int IconSide = 16;

// A wave running over a dark square: the view in miniature. One character a
// pixel; '.' is transparent.
constexpr std::array<std::string_view, IconSide> IconPixels = {
    "................", //
    ".kkkkkkkkkkkkkk.", //
    ".knnnnnnnnnnnnk.", //
    ".knnnnnnnnnnnnk.", //
    ".knnccnnnnnnnnk.", //
    ".kncwwcnnnnnnnk.", //
    ".kcwnnwcnnnnnck.", //
    ".kwnnnnwcnnncwk.", //
    ".knnnnnnwcncwnk.", //
    ".knnnnnnnwcwnnk.", //
    ".knnnnnnnnwnnnk.", //
    ".knbnbnbnbnbnbk.", //
    ".kbnbnbnbnbnbnk.", //
    ".knnnnnnnnnnnnk.", //
    ".kkkkkkkkkkkkkk.", //
    "................", //
};

struct PaletteEntry {
    char Code;
    std::uint8_t R, G, B, A;
};

constexpr std::array<PaletteEntry, 6> Palette = {{
    {'.', 0, 0, 0, 0},
    {'k', 0, 0, 0, 255},
    {'n', 0, 0, 128, 255},
    {'b', 0, 0, 255, 255},
    {'c', 0, 255, 255, 255},
    {'w', 255, 255, 255, 255},
}};

// Each character must match exactly one palette entry: a code with none adds no bytes, one with
// two adds eight, and either way the pixels after it shift.
std::vector<std::uint8_t> IconRgba() {
    std::vector<std::uint8_t> rgba;
    // 16 x 16 x 4 = 1024 bytes, the full size, so the inserts do not reallocate.
    rgba.reserve(IconSide * IconSide * 4);
    for (std::string_view row : IconPixels)
        for (char code : row)
            for (const PaletteEntry& entry : Palette)
                if (entry.Code == code)
                    rgba.insert(rgba.end(), {entry.R, entry.G, entry.B, entry.A});
    return rgba;
}

} // namespace

platform::ImageHandle ProgramIcon() {
    static const platform::ImageHandle icon = platform::CreateImage(IconSide, IconSide, IconRgba());
    return icon;
}
