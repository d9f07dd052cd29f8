/*
 * Turns RGB rows into PNG bytes and PNG bytes into RGBA pixels through stb, wholly in memory.
 * Encoding gathers stb's output in a vector through a callback. Decoding goes from cheap to
 * costly: signature, header, size limits, and only then the pixels.
 */
#include "formats/Png.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <climits>
#include <cstring>
#include <memory>

namespace formats {
namespace {

constexpr std::uint8_t PngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

} // namespace

std::vector<std::uint8_t> EncodePng(int width, int height, const std::uint8_t* rgb,
                                    std::size_t stride) {
    std::vector<std::uint8_t> out;
    if (width <= 0 || height <= 0 || !rgb || stride > static_cast<std::size_t>(INT_MAX))
        return out;
    // A failed write may already have appended bytes, so they are dropped and the caller sees
    // empty.
    if (!stbi_write_png_to_func(AppendBytes, &out, width, height, 3, rgb, static_cast<int>(stride)))
        out.clear();
    return out;
}

BitmapError DecodePngBytes(std::span<const std::uint8_t> bytes, DecodedBitmap& out,
                           const BitmapSizeCheck& fits) {
    // Reset first, so every refusal leaves an empty picture.
    out = DecodedBitmap{};
    // The stb_image built here also reads BMP; the signature keeps such files out. The length is
    // tested before memcmp reads eight bytes, and stb takes it as an int.
    if (bytes.size() < sizeof PngSignature ||
        std::memcmp(bytes.data(), PngSignature, sizeof PngSignature) != 0 ||
        bytes.size() > static_cast<std::size_t>(INT_MAX))
        return BitmapError::CouldNotLoad;
    const int length = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels) || width <= 0 ||
        height <= 0)
        return BitmapError::CouldNotLoad;
    // An empty std::function throws when called, so fits is tested first.
    if (width > MaxBitmapSide || height > MaxBitmapSide || (fits && !fits(width, height)))
        return BitmapError::TooLarge;
    // The 4 forces RGBA output; channels still receives the file's own count.
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 4),
        stbi_image_free);
    if (!pixels)
        return BitmapError::CouldNotLoad;
    out.Width = width;
    out.Height = height;
    // Widened before multiplying: 16384 x 16384 x 4 is 2^30, and the vector copy needs that many
    // bytes.
    const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    out.Rgba.assign(pixels.get(), pixels.get() + size);
    return BitmapError::None;
}

} // namespace formats
