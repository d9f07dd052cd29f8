#include "textures/TextureSampling.h"

#include "textures/Texture.h"

#include <cmath>
#include <cstddef>

namespace {

// Whole steps of 1 at once, giving what repeated steps would (each step is
// exact in double precision), so huge coordinates cannot stall a frame.
double Wrap(double value) {
    if (value > 1.0)
        value -= std::ceil(value - 1.0);
    if (value < 0.0)
        value += std::ceil(-value);
    return value;
}

} // namespace

int SampleRed(const Texture& texture, double u, double v) {
    if (!texture.Pixels || texture.BitmapWidth == 0 || texture.BitmapHeight == 0)
        return 0;
    // A coordinate that is not a number names no pixel.
    if (!std::isfinite(u) || !std::isfinite(v))
        return 0;
    const double wrappedU = Wrap(u);
    const double wrappedV = Wrap(v);
    const auto column = static_cast<std::size_t>((texture.BitmapWidth - 1) * wrappedU);
    const auto row = static_cast<std::size_t>((texture.BitmapHeight - 1) * wrappedV);
    return texture.Pixels[3 * (row * texture.TextureWidth + column)];
}
