// Opening addresses on a desktop, with a stub opener that records the arguments it was given.
#include "host/sdk/DesktopApplication.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <thread>

#include "platform/core/Debug.h"
#include "platform/store/StoreTestSupport.h"

namespace rb {
namespace {

// A stub opener: writes each argument on its own line into args.txt, then "done" last.
class StubOpener {
public:
    StubOpener() {
        std::ofstream(dir / "open") << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"
                                    << (dir / "args.tmp").string() << "'\nmv '" << (dir / "args.tmp").string()
                                    << "' '" << (dir / "args.txt").string() << "'\n";
        chmod((dir / "open").c_str(), 0755);
    }
    std::string path() const { return (dir / "open").string(); }
    // What the opener received, once it has run (waits up to 5 s); "" when it never ran.
    std::string Wait(std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) const {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (!std::filesystem::exists(dir / "args.txt") && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::ifstream in(dir / "args.txt");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    test::TempDir dir;
};

TEST(DesktopApplication, OpensWebAndStoreAddressesAsOneArgumentWithoutAShell) {
    Debug::SetEcho(false);
    const std::string urls[] = {
        "https://example.com/ridgeback",
        "http://example.com/privacy?x=1&y=2",
        "market://details?id=com.example.ridgeback",
        // Shell syntax stays text: no shell ever reads it.
        "https://example.com/a;touch${IFS}PWNED|$(touch${IFS}PWNED)`touch${IFS}PWNED`'\"",
    };
    for (const std::string& url : urls) {
        SCOPED_TRACE(url);
        StubOpener stub;
        DesktopApplication app(stub.path());
        app.OpenURL(url);
        EXPECT_EQ(stub.Wait(), url + "\n");
        EXPECT_EQ(app.launches(), 1);
        EXPECT_FALSE(std::filesystem::exists("PWNED"));
        EXPECT_FALSE(std::filesystem::exists(stub.dir / "PWNED"));
    }
    Debug::SetEcho(true);
}

TEST(DesktopApplication, RefusesEveryOtherAddress) {
    Debug::SetEcho(false);
    const char* refused[] = {
        "",                             // nothing
        "file:///etc/passwd",           // local files
        "javascript:alert(1)",          // scripts
        "ftp://example.com/x",          // other protocols
        "example.com",                  // no scheme
        "-h",                           // an option for the opener
        "--help https://example.com",   // spaces
        "https:/example.com",           // not a web address
        "https:///etc/passwd",          // no host
        "https://example.com/\nrm -rf", // control characters
        "market:",                      // an empty store address
    };
    StubOpener stub;
    DesktopApplication app(stub.path());
    for (const char* url : refused) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(DesktopApplication::IsAllowedUrl(url));
        app.OpenURL(url);
    }
    EXPECT_EQ(app.launches(), 0);
    EXPECT_EQ(app.refusals(), static_cast<int>(std::size(refused)));
    EXPECT_EQ(stub.Wait(std::chrono::milliseconds(50)), "") << "the opener never ran";
    EXPECT_TRUE(DesktopApplication::IsAllowedUrl("HTTPS://Example.com"));
    Debug::SetEcho(true);
}

// An opener that is missing or fails is an error line and a notice with the address for the
// player; one that works says nothing. The game never waits for an opener: Poll only reaps.
TEST(DesktopApplication, AnOpenerThatCannotRunOrFailsIsReportedToThePlayer) {
    Debug::SetEcho(false);
    StubOpener works;
    struct Case {
        const char* what;
        std::string opener;
        std::string error; // "" when nothing may be reported
    } cases[] = {
        {"no opener on the machine", "/nonexistent/xdg-open",
         "OpenURL: could not open https://example.com/privacy: /nonexistent/xdg-open could not be run (is it "
         "installed?)"},
        {"an opener that fails", "false",
         "OpenURL: could not open https://example.com/privacy: false failed with exit code 1"},
        {"an opener that works", works.path(), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DesktopApplication app(c.opener);
        std::vector<std::string> notices;
        app.SetNoticeSink([&](const std::string& text) { notices.push_back(text); });
        test::ErrorLines errors;
        app.OpenURL("https://example.com/privacy");
        EXPECT_EQ(app.launches(), 1);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (app.running() > 0 && std::chrono::steady_clock::now() < until) {
            app.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_EQ(app.running(), 0u);
        if (c.error.empty()) {
            EXPECT_EQ(errors.Count(), 0u);
            EXPECT_TRUE(notices.empty());
            EXPECT_EQ(app.failures(), 0);
        } else {
            EXPECT_EQ(errors.Texts(), std::vector<std::string>{c.error});
            EXPECT_EQ(notices, std::vector<std::string>{"Could not open https://example.com/privacy"});
            EXPECT_EQ(app.failures(), 1);
        }
    }
    Debug::SetEcho(true);
}

TEST(DesktopApplication, QuitIsARequestAndThePlatformIsNamed) {
    DesktopApplication app("true");
    EXPECT_FALSE(app.quitRequested());
    app.Quit();
    EXPECT_TRUE(app.quitRequested());
    EXPECT_EQ(app.platform(), "Linux");
}

} // namespace
} // namespace rb
