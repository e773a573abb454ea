// The service scripts on the game's own service platform, steered as the runner steers it: the
// dependency check and push registration, the watchdog start, and the remote switches.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <future>
#include <optional>

#include "app/App.h"
#include "host/sdk/ServiceHost.h"
#include "platform/core/Debug.h"
#include "platform/core/MainThread.h"
#include "platform/store/StoreTestSupport.h"
#include "services/ANRHandler.h"
#include "services/ServicesInitializationProcess.h"
#include "services/remoteConfigScript.h"
#include "support/RecordingAds.h"
#include "support/World.h"

namespace rb {
namespace {

using services::DependencyStatus;

// A world with the service platform installed on a scratch data directory; the platform's
// callbacks are settled before every frame, as in the runner.
class ServicesTest : public ::testing::Test {
protected:
    // The log, the main-thread queue and the remote switches are static and outlive a test, so
    // they are emptied before the host is installed and can post or log anything new.
    void SetUp() override {
        Debug::Clear();
        MainThread::Clear();
        remoteConfigScript::ResetClassValues();
        ServiceHostOptions o;
        o.contentDir = App::DefaultContentDir();
        o.dataDir = data.Path();
        host = std::make_unique<ServiceHost>(std::move(o));
        host->Install();
    }
    void TearDown() override {
        // The host goes first, so whatever it queued up to its end is dropped by the clear below
        // instead of running in the next test.
        host.reset();
        MainThread::Clear();
    }

    // Each round lets the worker finish and then runs a frame that handles its answers. The wait
    // after the loop covers work that the last frame started, so Settle(2) is wait, frame, wait,
    // frame, wait.
    void Settle(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            host->WaitIdle();
            world.Frame();
        }
        host->WaitIdle();
    }
    std::vector<std::string> Texts(LogLevel level) {
        std::vector<std::string> out;
        for (const LogLine& l : Debug::Lines())
            if (l.level == level) out.push_back(l.text);
        return out;
    }
    // Compares the whole line, so a longer line that merely begins with the text does not count.
    bool Logged(const std::string& text) {
        const auto& lines = Debug::Lines();
        return std::any_of(lines.begin(), lines.end(), [&](const LogLine& l) { return l.text == text; });
    }

    // Declared ahead of the host, so the directory and the world outlive it.
    test::TempDir data;
    test::World world;
    std::unique_ptr<ServiceHost> host;
};

TEST_F(ServicesTest, StartUpWaitsOnePointThreeSecondsThenRegistersPushWithoutLoggingTheToken) {
    world.Create("Services")->AddComponent<ServicesInitializationProcess>();
    // At 60 frames a second this and the one frame in Settle reach about 1.27 s, just short of the
    // 1.3 s delay; the next 0.1 s passes it.
    world.RunFor(1.25f);
    Settle();
    EXPECT_EQ(host->push().subscriptions(), 0u) << "the check runs 1.3 s after start";
    world.RunFor(0.1f);
    Settle(2);
    EXPECT_TRUE(host->defaultAppCreated());
    EXPECT_EQ(host->push().subscriptions(), 2u);
    // As the match is exact, the line has to end at the colon, with no token after it.
    EXPECT_TRUE(Logged("Received Reg Token:"));
    const std::string token = host->push().Token();
    // Searches every level of the log. An empty token would fail here too, because an empty string
    // is found at position 0 of any line.
    for (const LogLine& l : Debug::Lines())
        EXPECT_EQ(l.text.find(token), std::string::npos) << "the token reached the log: " << l.text;

    host->push().DeliverMessage("news@ridgeback");
    Settle();
    EXPECT_TRUE(Logged("Received a new Message from:news@ridgeback"));
}

TEST_F(ServicesTest, EveryUnavailableDependencyStatusLogsItsNameAndSubscribesNothing) {
    // The numbers are cast straight to the enum; 0 is left out because this loop covers only the
    // statuses that stop the registration.
    for (int s = 1; s <= 7; ++s) {
        const auto status = static_cast<DependencyStatus>(s);
        SCOPED_TRACE(std::string(services::DependencyStatusName(status)));
        Debug::Clear();
        host->SetNextDependencyStatus(status);
        // OnInit is called directly, so no start delay has to pass. The process stays in scope
        // through Settle, where the answer to its check arrives.
        ServicesInitializationProcess p;
        p.OnInit();
        Settle();
        const auto errors = Texts(LogLevel::Error);
        // Has to stop the test on failure, since the next line reads errors[0].
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(services::DependencyStatusName(status)), std::string::npos);
        // The host is shared by all seven rounds, so the count must still be zero after each one.
        EXPECT_EQ(host->push().subscriptions(), 0u);
    }
}

TEST_F(ServicesTest, WatchdogStartsOnceAndAMissingClassIsSilent) {
    auto* anr = world.Create("Anr")->AddComponent<ANRHandler>();
    Settle();
    ASSERT_TRUE(anr->ANRSupervisor);
    ASSERT_NE(host->watchdog(), nullptr);
    EXPECT_TRUE(host->watchdog()->running());

    // No bridge at all: the class lookup fails, the start goes on, nothing is logged.
    NativeBridge::Set(nullptr);
    // Drops what the first handler's start logged, so the empty log below speaks for the second
    // handler alone.
    Debug::Clear();
    auto* bare = world.Create("Bare")->AddComponent<ANRHandler>();
    Settle();
    EXPECT_FALSE(bare->ANRSupervisor);
    EXPECT_TRUE(Debug::Lines().empty());
}

// A recording ad controller that also records the top-left banner requests.
class BannerRequests : public test::RecordingAds {
public:
    void RequestBannerTopLeftAd() override { ++requests; }
    int requests = 0;
};

// One answer to the fetch and the state expected after it: error lines in order, the two static
// switches, and how often the banner was asked for.
struct RemoteCase {
    const char* what;
    std::optional<RemoteConfigService::Answer> answer; // none: the content's defaults file
    std::vector<std::string> errors;
    bool rect, second;
    int requests;
    const char* total; // "Total values: n", or null when no values were applied
};

TEST_F(ServicesTest, RemoteSwitchesFollowTheFetch) {
    using S = services::LastFetchStatus;
    // The rows that apply nothing keep the reset values, true and false. In the last row a value
    // of the wrong type reads as false, so RectBanner drops from true to false, and with
    // SecondBanner false no banner is requested.
    const RemoteCase cases[] = {
        {"the offline defaults", std::nullopt, {}, true, false, 0, "Total values: 2"},
        {"no network",
         RemoteConfigService::Answer{S::Failure, ""},
         {"FetchComplete was unsuccessful\nLastFetchStatus: Failure"},
         true,
         false,
         0,
         nullptr},
        {"refused",
         RemoteConfigService::Answer{S::Pending, ""},
         {"FetchComplete was unsuccessful\nLastFetchStatus: Pending"},
         true,
         false,
         0,
         nullptr},
        {"no values", RemoteConfigService::Answer{S::Success, "{}"}, {}, true, false, 0, "Total values: 0"},
        // Each held value reads both keys again and asks for the banner again.
        {"three values",
         RemoteConfigService::Answer{S::Success, R"({"RectBanner":false,"SecondBanner":true,"x":1})"},
         {},
         false,
         true,
         3,
         "Total values: 3"},
        // Strings and numbers are not booleans.
        {"not booleans",
         RemoteConfigService::Answer{S::Success, R"({"RectBanner":"true","SecondBanner":1})"},
         {},
         false,
         false,
         0,
         "Total values: 2"},
    };
    for (const RemoteCase& c : cases) {
        SCOPED_TRACE(c.what);
        Debug::Clear();
        // The switches are static and would carry over: "three values" leaves RectBanner false,
        // and without this the last row's false would prove nothing.
        remoteConfigScript::ResetClassValues();
        auto* adsObject = world.Create("Ads");
        auto* ads = adsObject->AddComponent<BannerRequests>();
        // Set before the script exists, so that the requests it causes land in this row's counter.
        AdController::Instance = ads;
        // Has to precede the script, whose fetch takes the prepared answer.
        if (c.answer) host->remote().SetNextAnswer(*c.answer);
        auto* script = world.Create("Remote")->AddComponent<remoteConfigScript>();
        Settle(3);
        EXPECT_EQ(Texts(LogLevel::Error), c.errors);
        EXPECT_EQ(remoteConfigScript::RectValueResult, c.rect);
        EXPECT_EQ(remoteConfigScript::SecondBannerValueResult, c.second);
        EXPECT_EQ(ads->requests, c.requests);
        EXPECT_EQ(Logged(c.total ? c.total : "Total values: "), c.total != nullptr);
        EXPECT_TRUE(Logged("Fetching data..."));
        Destroy(&script->gameObject());
        Destroy(adsObject);
        Settle();
        // Cleared once the ads object is destroyed, so the static pointer does not outlast the
        // component it names.
        AdController::Instance = nullptr;
    }
}

TEST_F(ServicesTest, ASecondFetchWhileOneRunsIsPending) {
    // The first subscriber gets the token on the worker: holding it there keeps the first fetch
    // queued behind it while the second is asked for.
    std::promise<void> release;
    // Shared, because the handler holds its own copy of the future.
    std::shared_future<void> held = release.get_future().share();
    host->push().SubscribeTokenReceived(
        [held](std::string_view, const services::TokenReceivedEventArgs&) { held.wait(); });
    std::atomic<int> done{0};
    host->remote().FetchAsync(std::chrono::seconds(0), [&] { ++done; });
    host->remote().FetchAsync(std::chrono::seconds(0), [&] { ++done; });
    EXPECT_EQ(host->remote().Info().LastFetchStatus, services::LastFetchStatus::Pending);
    // Must come before WaitIdle, which could not return while the worker is still held.
    release.set_value();
    host->WaitIdle();
    // The refused fetch calls back as well, and the status ends as the first fetch left it.
    EXPECT_EQ(done.load(), 2);
    EXPECT_EQ(host->remote().Info().LastFetchStatus, services::LastFetchStatus::Success);
}

TEST_F(ServicesTest, SettingsOverridesFromTheDataDirectory) {
    std::filesystem::create_directories(data.Path() / "settings");
    // The temporary stream closes at the end of the statement, so the file is complete before Load
    // reads it.
    std::ofstream(data.Path() / "settings" / "services.json")
        << R"({"remoteConfigUrl":"http://127.0.0.1:9/config","timeoutSeconds":2})";
    std::string error;
    const ServiceSettings s = ServiceSettings::Load(App::DefaultContentDir(), data.Path(), error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(s.remoteConfigUrl, "http://127.0.0.1:9/config");
    // Not named in the override, so the value from the content directory stays.
    EXPECT_EQ(s.remoteConfigDefaults, "settings/remote_config.json");
    EXPECT_DOUBLE_EQ(s.timeoutSeconds, 2.0);

    // Opening the file again truncates it, leaving the malformed timeout as its sole entry.
    std::ofstream(data.Path() / "settings" / "services.json") << R"({"timeoutSeconds":"soon"})";
    const ServiceSettings bad = ServiceSettings::Load(App::DefaultContentDir(), data.Path(), error);
    EXPECT_NE(error.find("timeoutSeconds"), std::string::npos);
    // Falls back to 5, not to the 2 read earlier: one Load leaves nothing behind for the next.
    EXPECT_DOUBLE_EQ(bad.timeoutSeconds, 5.0);
}

} // namespace
} // namespace rb
