#include "platform/Image.h"

#include "platform/Check.h"
#include "platform/PlatformState.h"

#include <map>

namespace platform {
namespace {

using detail::StoredImage;

// Every image, by handle. UI thread only; images are made by the program and
// live as long as it does (a shutdown of the window system keeps them).
std::map<ImageHandle, StoredImage>& Images() {
    AssertUiThread("images");
    return detail::Lasting().Images;
}

} // namespace

ImageHandle CreateImage(int width, int height, std::vector<std::uint8_t> rgba) {
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return 0;
    ImageHandle handle = detail::Lasting().NextImage++;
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
