#pragma once
// PNG files in and out: textures and sprites from content/, screenshots to disk. RGBA, 8 bits a
// channel, rows from the top.
#include <cstdint>
#include <string>
#include <vector>

namespace rb::desktop {

struct ImageRgba {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels; // width * height * 4, top row first

    // The pixel at (x, y), origin top-left; asserts it is inside.
    const uint8_t* At(int x, int y) const;
};

// "" when read, else why not.
std::string ReadImage(const std::string& path, ImageRgba& out);
// "" when the whole file is written, else why not ("cannot write <path>: <reason>"). A file is
// written beside the path and renamed over it, so a failure leaves nothing half-written.
std::string WritePng(const std::string& path, const ImageRgba& image);

} // namespace rb::desktop
