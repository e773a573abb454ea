#include "host/desktop/ImageFile.h"

#include <cassert>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

namespace {

void AppendBytes(void* context, void* data, int size) {
    auto& out = *static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out.insert(out.end(), bytes, bytes + size);
}

// Writes all of `bytes` to `fd` and closes it; "" or the reason (errno's text).
std::string WriteAndClose(int fd, const std::vector<uint8_t>& bytes) {
    std::size_t done = 0;
    std::string error;
    while (done < bytes.size() && error.empty()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            error = n < 0 ? std::strerror(errno) : "nothing written";
        else
            done += static_cast<std::size_t>(n);
    }
    // A full disk may only show at close, when the last pages go out.
    if (close(fd) != 0 && error.empty()) error = std::strerror(errno);
    return error;
}

} // namespace

std::string WritePng(const std::string& path, const ImageRgba& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() !=
            static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4)
        return "no image to write";
    std::vector<uint8_t> png;
    if (!stbi_write_png_to_func(AppendBytes, &png, image.width, image.height, 4, image.pixels.data(),
                                image.width * 4))
        return "cannot encode the picture for " + path;
    const std::string failed = "cannot write " + path + ": ";
    struct stat st {};
    if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        // A device or a pipe (/dev/stdout) is written as it is: there is no file to replace.
        const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0) return failed + std::strerror(errno);
        const std::string e = WriteAndClose(fd, png);
        return e.empty() ? e : failed + e;
    }
    // Written beside and renamed over: a reader finds the old picture or the whole new one, and a
    // full disk leaves no cut-off file behind.
    const std::string partial = path + ".partial-" + std::to_string(getpid());
    const int fd = open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return failed + std::strerror(errno);
    std::string e = WriteAndClose(fd, png);
    if (e.empty() && rename(partial.c_str(), path.c_str()) != 0) e = std::strerror(errno);
    if (!e.empty()) {
        unlink(partial.c_str());
        return failed + e;
    }
    return {};
}

} // namespace rb::desktop
