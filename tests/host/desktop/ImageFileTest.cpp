// Screenshots on disk: a written PNG reads back, and every failed write says why and leaves no
// file, whole or cut off, where the picture should be.
#include "host/desktop/ImageFile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/store/StoreTestSupport.h"
#include "support/PrivateMount.h"

namespace rb::desktop {
namespace {

namespace fs = std::filesystem;

ImageRgba Picture(int w, int h) {
    ImageRgba image;
    image.width = w;
    image.height = h;
    image.pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    // Noise, so that the PNG does not compress away and fills a small disk.
    uint32_t x = 12345;
    for (uint8_t& p : image.pixels) {
        x = x * 1103515245u + 12345u;
        p = static_cast<uint8_t>(x >> 24);
    }
    return image;
}

// What a directory holds, by name.
std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ImageFileTest, AWrittenPictureReadsBackAndNothingIsLeftBeside) {
    test::TempDir dir;
    const ImageRgba image = Picture(16, 8);
    test::WriteBytes(dir / "shot.png", "an older picture");
    ASSERT_EQ(WritePng((dir / "shot.png").string(), image), "");
    ImageRgba back;
    ASSERT_EQ(ReadImage((dir / "shot.png").string(), back), "");
    EXPECT_EQ(back.pixels, image.pixels);
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"shot.png"});
}

TEST(ImageFileTest, AFailedWriteSaysWhyAndLeavesNoFile) {
    test::TempDir dir;
    const ImageRgba image = Picture(64, 64); // about 16 KB of PNG
    struct Case {
        const char* what;
        std::string path;
        const char* reason;
    } cases[] = {
        {"a device that is always full", "/dev/full", "No space left on device"},
        {"a directory that does not exist", (dir / "nowhere" / "shot.png").string(),
         "No such file or directory"},
        {"a directory in the way", dir.Path().string(), "Is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WritePng(c.path, image), "cannot write " + c.path + ": " + c.reason);
    }
    EXPECT_TRUE(fs::is_empty(dir.Path()));

    // A disk with room for less than the picture.
    fs::create_directory(dir / "small");
    auto verdict = test::InPrivateTmpfs(dir / "small", 8 * 1024, [&](const fs::path& mnt) -> std::string {
        const std::string path = (mnt / "shot.png").string();
        const std::string e = WritePng(path, image);
        if (e != "cannot write " + path + ": No space left on device") return "WritePng said: '" + e + "'";
        if (!fs::is_empty(mnt)) return "it left " + Names(mnt).front() + " behind";
        return "";
    });
    if (!verdict) GTEST_SKIP() << "no mount namespace on this machine for the full-disk case";
    EXPECT_EQ(*verdict, "");
}

} // namespace
} // namespace rb::desktop
