// The player's settings over the content's defaults: reading, writing through to the data
// directory, and files that are missing or broken.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Debug.h"
#include "platform/store/Settings.h"

namespace rb {
namespace {

namespace fs = std::filesystem;

// Gives each test a new directory and an empty log, and undoes both the directory and the loaded
// settings at the end. Settings and Debug are static, so a test that left this out would see what
// the previous one did.
struct Files {
    fs::path dir;
    Files() {
        char pattern[] = "/tmp/ridgeback-settings-XXXXXX";
        // mkdtemp replaces the X characters in place, so the pattern must be a writable array and
        // not a string literal.
        dir = mkdtemp(pattern);
        Debug::SetEcho(false);
        Debug::Clear();
    }
    ~Files() {
        Settings::Reset();
        fs::remove_all(dir);
    }
    std::string Write(const std::string& name, const std::string& text) const {
        // The temporary stream closes at the end of this statement, so the text is in the file
        // before the path is returned. The parent directory must already exist.
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }
    std::string Read(const std::string& name) const {
        std::stringstream s;
        s << std::ifstream(dir / name).rdbuf();
        return s.str();
    }
    // Only names the path; "data" is not created, which lets a test check that the first write
    // makes it.
    std::string player() const { return (dir / "data" / "settings.json").string(); }
};

TEST(SettingsTest, PlayerValuesOverDefaultsAndKeptAcrossARestart) {
    Files f;
    const std::string defaults = f.Write("defaults.json", R"({"rideCamera": "A", "showFrameRate": false})");
    Settings::Load(defaults, f.player());
    EXPECT_EQ(Settings::GetString("rideCamera"), "A");
    EXPECT_FALSE(Settings::GetBool("showFrameRate", true));
    EXPECT_TRUE(Settings::GetBool("missing", true)) << "absent: the fallback";
    EXPECT_EQ(Settings::GetString("showFrameRate", "x"), "x") << "another kind: the fallback";
    EXPECT_FALSE(fs::exists(f.player())) << "nothing written until something changes";

    Settings::SetBool("showFrameRate", true);
    ASSERT_TRUE(fs::exists(f.player())) << "the data directory is made when first written";
    // Only the change goes into the player's file, so a later default reaches untouched values.
    f.Write("defaults.json", R"({"rideCamera": "B", "showFrameRate": false})");
    Settings::Load(defaults, f.player());
    EXPECT_TRUE(Settings::GetBool("showFrameRate"));
    EXPECT_EQ(Settings::GetString("rideCamera"), "B");
    EXPECT_TRUE(Debug::Lines().empty());
}

TEST(SettingsTest, ABrokenPlayerFileIsKeptAsideAndTheDefaultsRide) {
    Files f;
    const std::string defaults = f.Write("defaults.json", R"({"rideCamera": "A"})");
    fs::create_directories(f.dir / "data");
    // JSON cut off after the colon, as an interrupted write might leave it.
    f.Write("data/settings.json", "{\"rideCamera\": ");
    Settings::Load(defaults, f.player());
    EXPECT_EQ(Settings::GetString("rideCamera"), "A");
    ASSERT_EQ(Debug::Lines().size(), 1u);
    EXPECT_NE(Debug::Lines()[0].text.find("settings.json is not a JSON object"), std::string::npos);
    Settings::SetString("rideCamera", "B");
    EXPECT_EQ(f.Read("data/settings.json.bad"), "{\"rideCamera\": ") << "what was there is not lost";
    Settings::Load(defaults, f.player());
    EXPECT_EQ(Settings::GetString("rideCamera"), "B");
}

TEST(SettingsTest, WithoutFilesEverythingStaysInMemory) {
    Files f;
    // With an empty player path, the set below has no file to go to and lives only in memory.
    Settings::Load((f.dir / "none.json").string(), "");
    EXPECT_EQ(Settings::GetString("rideCamera", "fallback"), "fallback");
    Settings::SetString("rideCamera", "B");
    EXPECT_EQ(Settings::GetString("rideCamera"), "B");
    EXPECT_TRUE(fs::is_empty(f.dir));
    EXPECT_TRUE(Debug::Lines().empty()) << "a missing file is no error";
}

} // namespace
} // namespace rb
