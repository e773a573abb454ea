// The ad client's VAST path against a real loopback server: a served ad with its picture, an empty
// VAST, HTTP errors, an answer stalled past the timeout, malformed, huge or non-picture answers;
// beacons in the order a card reports them; and the game's own house ads through the same path.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "app/App.h"
#include "host/sdk/AdsSdkClient.h"
#include "host/sdk/Vast.h"
#include "host/sdk/VastAdSource.h"

namespace rb::test {
namespace {

using ads::AdAnswer;
using ads::AdFormat;
namespace fs = std::filesystem;

// The file is read in binary mode so that a picture comes back byte for byte, as the type checks
// on its content need. A path that cannot be opened gives an empty string and no exception, so the
// caller notices it only through the content it compares.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Fills a one-ad document by replacing the words BASE, MEDIA and TYPE in a fixed template. The
// first media file is a fixed video/mp4 clip, so a source has to pass over it to reach the picture
// in the second. The tracking events are listed out of playing order, complete before start, so a
// card that sent them in document order would fail the beacon test.
std::string Vast(const std::string& base, const std::string& media, const std::string& type = "image/png") {
    std::string t = R"(<?xml version="1.0"?>
<VAST version="4.2"><Ad id="a1"><InLine><AdSystem>test</AdSystem><AdTitle>Test card</AdTitle>
<Impression><![CDATA[BASE/beacon/impression]]></Impression>
<Creatives><Creative><Linear><Duration>00:00:04.000</Duration>
<TrackingEvents>
<Tracking event="complete">BASE/beacon/complete</Tracking>
<Tracking event="start">BASE/beacon/start</Tracking>
<Tracking event="firstQuartile">BASE/beacon/firstQuartile</Tracking>
<Tracking event="midpoint">BASE/beacon/midpoint</Tracking>
<Tracking event="thirdQuartile">BASE/beacon/thirdQuartile</Tracking>
<Tracking event="close">BASE/beacon/close</Tracking>
</TrackingEvents>
<VideoClicks><ClickThrough>https://ridgeback.games/</ClickThrough></VideoClicks>
<MediaFiles><MediaFile delivery="progressive" type="video/mp4">BASE/clip.mp4</MediaFile>
<MediaFile delivery="progressive" type="TYPE">MEDIA</MediaFile></MediaFiles>
</Linear></Creative></Creatives></InLine></Ad></VAST>)";
    for (auto [from, to] :
         {std::pair<std::string, std::string>{"MEDIA", media}, {"TYPE", type}, {"BASE", base}}) {
        // The search starts again from the front until the word is gone, which is how all eight
        // uses of BASE are filled. A replacement must not contain the word it replaces, or the
        // loop would not end.
        for (std::size_t at; (at = t.find(from)) != std::string::npos;)
            t.replace(at, from.size(), to);
    }
    return t;
}

// An ad server on a free loopback port; the unit id picks its answer.
class LoopbackAdServer {
public:
    // The picture is read and the routes are registered before the listening thread starts, so the
    // first request finds everything in place. The port is known when the constructor returns and
    // is not written again, which lets handler threads call base() without the lock.
    LoopbackAdServer() {
        picture_ = ReadAll(fs::path(App::DefaultContentDir()) / "ads/house/banner_bikes.png");
        server_.Get("/vast",
                    [this](const httplib::Request& req, httplib::Response& res) { Answer(req, res); });
        server_.Get("/pic.png", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(picture_, "image/png");
        });
        server_.Get("/text.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("not a picture", "image/png");
        });
        // Keeps the word after /beacon/ in order of arrival. The lock is needed because handlers
        // run on the server's threads while the test reads the list. Status 204 says that the
        // answer has no body.
        server_.Get(R"(/beacon/(\w+))", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            beacons_.push_back(req.matches[1]);
            res.status = 204;
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Bound and listening already: connections wait in the queue until the loop runs.
    }
    ~LoopbackAdServer() {
        {
            // The flag is set under the mutex and the waiters are woken before the server stops;
            // otherwise a stalled handler would hold up the shutdown until its 5 s are over. The
            // join comes before the members are destroyed, since the handlers use them.
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        release_.notify_all();
        server_.stop();
        thread_.join();
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::vector<std::string> beacons() {
        // The list is copied under the lock, so the caller can compare it while further beacons
        // come in.
        std::lock_guard lock(mutex_);
        return beacons_;
    }

private:
    // Where no status is set, httplib answers 200, so the malformed, foreign and oversized
    // documents arrive as successful answers and the client has to judge the body itself. A unit
    // without a branch here gets 404.
    void Answer(const httplib::Request& req, httplib::Response& res) {
        const std::string unit = req.get_param_value("unit");
        if (unit == "ad") return res.set_content(Vast(base(), base() + "/pic.png"), "application/xml");
        if (unit == "empty") return res.set_content(R"(<VAST version="4.2"/>)", "application/xml");
        if (unit == "500") {
            res.status = 500;
            return res.set_content("oops", "text/plain");
        }
        if (unit == "stall") {
            // The wait gives up the mutex, so beacons can still be stored meanwhile. Its 5 s lie
            // far beyond the client's 0.5 s timeout, and the predicate ends it early once the
            // destructor has set released_.
            std::unique_lock lock(mutex_);
            release_.wait_for(lock, std::chrono::seconds(5), [this] { return released_; });
            return res.set_content(R"(<VAST version="4.2"/>)", "application/xml");
        }
        if (unit == "malformed")
            return res.set_content("<VAST version=\"4.2\"><Ad><InLine>", "application/xml");
        if (unit == "notvast") return res.set_content("<html><body>hello</body></html>", "text/html");
        // 200000 spaces and the 7 characters of the element make 200007 bytes, about three times
        // what Online() lets the client accept.
        if (unit == "huge") return res.set_content(std::string(200000, ' ') + "<VAST/>", "application/xml");
        if (unit == "video")
            return res.set_content(Vast(base(), base() + "/clip.mp4", "video/mp4"), "application/xml");
        if (unit == "missing")
            return res.set_content(Vast(base(), base() + "/nothing.png"), "application/xml");
        if (unit == "notpicture")
            return res.set_content(Vast(base(), base() + "/text.png"), "application/xml");
        if (unit == "localfile")
            return res.set_content(Vast(base(), "file:///etc/passwd"), "application/xml");
        res.status = 404;
    }

    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::string picture_;
    std::mutex mutex_;
    std::condition_variable release_;
    bool released_ = false;
    std::vector<std::string> beacons_;
};

class VastAdSourceTest : public ::testing::Test {
protected:
    LoopbackAdServer server;
    // The process id keeps test processes that run side by side out of each other's cache.
    fs::path cache = fs::temp_directory_path() / ("ridgeback-ad-cache-" + std::to_string(::getpid()));
    // The source is a local of the test body and is gone by now, so it cannot write into the
    // folder during the removal. A folder that was not created is no error for remove_all.
    ~VastAdSourceTest() override { fs::remove_all(cache); }

    ads::VastAdSource::Options Online() {
        ads::VastAdSource::Options o;
        o.server = server.base() + "/vast";
        o.cacheDir = cache.string();
        o.timeoutSeconds = 0.5;
        // 64 * 1024 is the 65536 that the error for the oversized answer has to name, so the two
        // change together.
        o.maxDocumentBytes = 64 * 1024;
        return o;
    }
};

TEST_F(VastAdSourceTest, AServedAdIsParsedAndItsPictureKept) {
    ads::VastAdSource source(Online());
    const AdAnswer a = source.Fetch(AdFormat::Interstitial, "ad");
    ASSERT_EQ(a.kind, AdAnswer::Kind::Fill) << a.error;
    EXPECT_EQ(a.creative.title, "Test card");
    EXPECT_DOUBLE_EQ(a.creative.durationSeconds, 4.0);
    EXPECT_EQ(a.creative.clickThrough, "https://ridgeback.games/");
    EXPECT_EQ(a.creative.impressions, std::vector<std::string>{server.base() + "/beacon/impression"});
    // These are the six Tracking elements; the impression is kept in a list of its own. The
    // picture is then read back through imagePath, so it must exist as a file and not just as a
    // downloaded answer.
    EXPECT_EQ(a.creative.tracking.size(), 6u);
    EXPECT_EQ(ads::PictureTypeOf(ReadAll(a.creative.imagePath)), "image/png");
}

TEST_F(VastAdSourceTest, BadAnswersBecomeLoadFailuresWithClearMessages) {
    struct Case {
        const char* unit;
        AdAnswer::Kind kind;
        const char* message; // a part of the error
    };
    // In the video case the fixed clip and the filled-in media file are both video/mp4, which is
    // why the type stands twice in the message. The missing and notpicture cases carry a good
    // document, so their errors come from the second request, the one for the picture.
    const Case cases[] = {
        {"empty", AdAnswer::Kind::NoFill, ""},                             // <VAST/> is no fill
        {"500", AdAnswer::Kind::Error, "the ad server answered HTTP 500"}, // server error
        {"stall", AdAnswer::Kind::Error, "timed out"},                     // past the timeout
        {"malformed", AdAnswer::Kind::Error, "not XML"},                   // cut-off document
        {"notvast", AdAnswer::Kind::Error, "not VAST"},                    // some other XML
        {"huge", AdAnswer::Kind::Error, "larger than 65536 bytes"},        // over the size cap
        {"video", AdAnswer::Kind::Error, "no picture to show (media types: video/mp4, video/mp4"},
        {"missing", AdAnswer::Kind::Error, "answered HTTP 404"}, // picture not there
        {"notpicture", AdAnswer::Kind::Error, "is not a PNG or JPEG picture"},
        {"localfile", AdAnswer::Kind::Error, "is not http or https"}, // no local files
    };
    // One source goes through all the cases, so a failed fetch must leave it fit for the next one.
    ads::VastAdSource source(Online());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        const auto started = std::chrono::steady_clock::now();
        const AdAnswer a = source.Fetch(AdFormat::Rewarded, c.unit);
        EXPECT_EQ(a.kind, c.kind) << a.error;
        EXPECT_NE(a.error.find(c.message), std::string::npos) << a.error;
        // The bound lies between the client's 0.5 s timeout and the server's 5 s stall, so a fetch
        // that sat out the stall would fail here.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3)) << "never hangs";
    }
    ads::VastAdSource::Options gone = Online();
    gone.server = "http://127.0.0.1:1/vast"; // nobody listens
    const AdAnswer refused = ads::VastAdSource(gone).Fetch(AdFormat::Banner, "ad");
    EXPECT_EQ(refused.kind, AdAnswer::Kind::Error);
    // A refused connection has no HTTP status to quote, so the test asks only for some message.
    EXPECT_FALSE(refused.error.empty());
}

TEST_F(VastAdSourceTest, ACardReportsItsBeaconsInOrder) {
    ads::VastAdSource source(Online());
    ads::AdScreen screen;
    ads::AdsSdkClient client(source, screen);
    std::mutex m;
    std::unique_ptr<ads::InterstitialAd> ad;
    // The message of error is read only when the assertion fails, that is, when error is not null.
    // A failed ASSERT leaves just the lambda and ad stays empty, so the check of ad after the wait
    // is what ends the test.
    client.LoadInterstitial("ad", {},
                            [&](std::unique_ptr<ads::InterstitialAd> loaded, const ads::AdError* error) {
                                std::lock_guard lock(m);
                                ASSERT_EQ(error, nullptr) << error->GetMessage();
                                ad = std::move(loaded);
                            });
    client.network().Tick(0);
    client.network().WaitIdle();
    ASSERT_TRUE(ad);
    ad->Show();
    // 1.1 s is past the first quartile at 1 s and short of the midpoint at 2 s. Finish therefore
    // has to bring the midpoint, the third quartile, complete and close, in that order.
    screen.Tick(1.1); // the first quartile of 4 s
    screen.Finish();
    // The beacons travel over the network, so the server's list is complete only after this wait.
    client.network().WaitIdle();
    EXPECT_EQ(server.beacons(), (std::vector<std::string>{"impression", "start", "firstQuartile", "midpoint",
                                                          "thirdQuartile", "complete", "close"}));
}

TEST(HouseAds, EveryUnitOfTheSettingsServesAPictureThroughTheVastPath) {
    ads::VastAdSource::Options o;
    o.houseDir = (fs::path(App::DefaultContentDir()) / "ads/house").string();
    ads::VastAdSource source(o);
    const std::pair<AdFormat, const char*> units[] = {{AdFormat::Banner, "ridgeback-top-banner"},
                                                      {AdFormat::Banner, "ridgeback-rect-banner"},
                                                      {AdFormat::Interstitial, "ridgeback-interstitial"},
                                                      {AdFormat::Rewarded, "ridgeback-rewarded"},
                                                      {AdFormat::AppOpen, "ridgeback-app-open"},
                                                      {AdFormat::Interstitial, "Interstitial_Android"},
                                                      {AdFormat::Rewarded, "Rewarded_Android"}};
    // Each unit is asked three times in a row, so its later answers must be as good as its first.
    for (auto [format, unit] : units)
        for (int turn = 0; turn < 3; ++turn) {
            SCOPED_TRACE(unit);
            const AdAnswer a = source.Fetch(format, unit);
            ASSERT_EQ(a.kind, AdAnswer::Kind::Fill) << a.error;
            EXPECT_FALSE(a.creative.title.empty());
            EXPECT_EQ(ads::PictureTypeOf(ReadAll(a.creative.imagePath)), "image/png");
        }
}

TEST(HouseAds, APictureOutsideTheFolderOrAMissingFileIsALoadFailure) {
    const fs::path dir = fs::temp_directory_path() / ("ridgeback-house-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The index maps a unit to a list of documents. Each stream is a temporary that closes at the
    // end of its statement, so the files are complete on disk before the first fetch. gone.xml is
    // named but not written.
    std::ofstream(dir / "index.json")
        << R"({"out": ["out.xml"], "gone": ["gone.xml"], "nopic": ["nopic.xml"]})";
    std::ofstream(dir / "out.xml") << Vast("house:", "../../etc/passwd");
    std::ofstream(dir / "nopic.xml") << Vast("house:", "absent.png");
    ads::VastAdSource::Options o;
    o.houseDir = dir.string();
    ads::VastAdSource source(o);
    EXPECT_NE(source.Fetch(AdFormat::Banner, "out").error.find("not inside the house ads' folder"),
              std::string::npos);
    EXPECT_NE(source.Fetch(AdFormat::Banner, "gone").error.find("is missing"), std::string::npos);
    EXPECT_NE(source.Fetch(AdFormat::Banner, "nopic").error.find("is missing"), std::string::npos);
    // A unit that the index does not name is no fill, unlike a named one whose document or picture
    // cannot be had.
    EXPECT_EQ(source.Fetch(AdFormat::Banner, "nobody").kind, AdAnswer::Kind::NoFill);
    fs::remove_all(dir);
}

TEST(VastDuration, ReadsTheTwoFormsAndNothingElse) {
    const std::pair<const char*, double> good[] = {
        {"00:00:05", 5}, {"00:01:30.250", 90.25}, {"01:00:00", 3600}};
    for (auto [text, want] : good) {
        // Starting from -1 shows that the parser wrote the result. For 00:01:30.250 that is 60 +
        // 30.25 = 90.25.
        double s = -1;
        EXPECT_TRUE(ads::ParseVastDuration(text, s)) << text;
        EXPECT_DOUBLE_EQ(s, want);
    }
    // The hours need two digits, the minutes stay below 60, and a fraction has three digits after
    // a point, so both .5 and ,000 are refused.
    for (const char* bad : {"", "5", "0:00:05", "00:60:00", "00:00:05.5", "00:00:05,000", "aa:bb:cc"}) {
        double s = 0;
        EXPECT_FALSE(ads::ParseVastDuration(bad, s)) << bad;
    }
}

} // namespace
} // namespace rb::test
