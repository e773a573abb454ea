#include "host/desktop/ImageFile.h"

#include <cassert>
#include <cstring>

// The stb implementations live here, file-local, so nothing else links against their symbols.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace rb::desktop {

const uint8_t* ImageRgba::At(int x, int y) const {
    assert(x >= 0 && y >= 0 && x < width && y < height && "pixel inside the image");
    return pixels.data() +
           (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
}

std::string ReadImage(const std::string& path, ImageRgba& out) {
    int w = 0, h = 0, channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) return path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "cannot read");
    out.width = w;
    out.height = h;
    out.pixels.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(data);
    return {};
}

std::string WritePng(const std::string& path, const ImageRgba& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() !=
            static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4)
        return "no image to write";
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4))
        return "cannot write " + path;
    return {};
}

} // namespace rb::desktop
