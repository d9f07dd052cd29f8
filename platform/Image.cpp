#include "platform/Image.h"

#include <map>

namespace platform {
namespace {

struct StoredImage {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Rgba;
};

std::map<ImageHandle, StoredImage>& Images() {
    static std::map<ImageHandle, StoredImage> images;
    return images;
}

ImageHandle NextImage = 1;

} // namespace

ImageHandle CreateImage(int width, int height, std::vector<std::uint8_t> rgba) {
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return 0;
    ImageHandle handle = NextImage++;
    Images()[handle] = StoredImage{width, height, std::move(rgba)};
    return handle;
}

bool DestroyImage(ImageHandle image) {
    return Images().erase(image) != 0;
}

ImageView GetImage(ImageHandle image) {
    auto it = Images().find(image);
    if (it == Images().end())
        return ImageView{};
    return ImageView{it->second.Width, it->second.Height, it->second.Rgba.data()};
}

} // namespace platform
