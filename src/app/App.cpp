#include "app/App.h"

#include <ostream>

#include "app/Registration.h"
#include "app/content/ContentGenerators.h"
#include "course/CourseGenerator.h"
#include "host/sdk/AdSettings.h"
#include "host/sdk/AdSystem.h"
#include "host/sdk/AnalyticsRecorder.h"
#include "host/sdk/HeadlessApplication.h"
#include "host/sdk/ServiceHost.h"
#include "host/sdk/VastAdSource.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/ContentFile.h"
#include "platform/core/Debug.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/Application.h"
#include "platform/sdk/Sdks.h"
#include "platform/store/DataDir.h"
#include "platform/store/MemoryPrefBackend.h"
#include "platform/store/PrefStore.h"
#include "platform/store/Settings.h"
#include "platform/store/SqlitePrefBackend.h"
#include "platform/ui/GUI.h"
#include "platform/ui/UiSystem.h"

#include <filesystem>

#ifndef RIDGEBACK_CONTENT_DIR
#define RIDGEBACK_CONTENT_DIR "content"
#endif

namespace rb {

std::string BuildListOf(const std::string& name, std::string& out) {
    if (name.empty() || name.size() > 64) return "a build name is 1 to 64 characters";
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
              c == '_'))
            return "a build name holds letters, digits, '-' and '_' only, got '" + name + "'";
    out = "builds/" + name + ".json";
    return {};
}

// Writes the frame's store changes at the end of every frame, after destroys and scene loads,
// so that what a frame's scripts set is on disk before the next frame starts.
class App::StoreCommit final : public EngineSystem {
public:
    void EndFrame() override { PrefStore::Commit(); }
};

std::string App::DefaultContentDir() {
    return RIDGEBACK_CONTENT_DIR;
}

namespace {

// The whole log of this run goes to a file in the data directory (the terminal gets only its
// errors); the previous run's file is kept beside it.
void OpenLogFile(const std::string& dataDir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    const fs::path file = fs::path(dataDir) / kLogFileName;
    if (fs::exists(file, ec)) fs::rename(file, fs::path(dataDir) / kPreviousLogFileName, ec);
    if (std::string e = Debug::SetLogFile(file.string()); !e.empty()) Debug::LogError("no log file: " + e);
}

} // namespace

std::unique_ptr<App> App::Start(const AppOptions& options, std::ostream& err) {
    auto app = std::make_unique<App>(options);
    if (!app->error().empty()) {
        err << "ridgeback: " << app->error() << '\n';
        return nullptr;
    }
    return app;
}

App::App(const AppOptions& options)
    : contentDir_(options.contentDir.empty() ? DefaultContentDir() : options.contentDir),
      dataDir_(options.dataDir.empty() ? DefaultDataDir() : options.dataDir) {
    RegisterAllTypes();
    // Scene-file generators read content files, so they follow this App's content directory.
    RegisterContentGenerators(contentDir_);
    CourseGenerator::Register(contentDir_);
    // The engine's own class-wide values start over with the application, as the game's do
    // (ResetRunValues); Time and Input start over with the runtime.
    AudioListener::Reset();
    GUI::Reset();

    if (options.analytics) {
        analytics_ = options.analytics;
    } else {
        ownAnalytics_ = std::make_unique<AnalyticsRecorder>();
        analytics_ = ownAnalytics_.get();
    }
    ServiceHostOptions serviceOptions;
    serviceOptions.contentDir = contentDir_;
    // Tests that keep the store in memory keep analytics in memory too.
    if (!options.memoryStore) serviceOptions.dataDir = dataDir_;
    serviceOptions.observer = analytics_;
    serviceOptions.settleEachFrame = options.settleServices;
    serviceHost_ = std::make_unique<ServiceHost>(std::move(serviceOptions));
    serviceHost_->Install();
    services_ = std::make_unique<HeadlessApplication>();
    Application::SetServices(services_.get());

    if (options.memoryStore) {
        PrefStore::Open(std::make_unique<MemoryPrefBackend>(options.memoryData));
    } else {
        // Two instances on one data directory would each write their cached values over the
        // other's: the second one reads the store but never writes it.
        DataDirLock::Outcome outcome = DataDirLock::Outcome::Taken;
        std::string holder;
        dataLock_ = DataDirLock::Take(dataDir_, outcome, holder);
        // The log file is the running instance's: a second one leaves it alone.
        if (outcome != DataDirLock::Outcome::Busy) OpenLogFile(dataDir_);
        if (outcome == DataDirLock::Outcome::Busy)
            PrefStore::Open(SqlitePrefBackend::OpenReadOnly(
                PrefFilePath(dataDir_),
                dataDir_ + " is in use by another running Ridgeback (" + holder + ")"));
        else // without a lock file (a read-only directory) the store's own open finds what it can do
            PrefStore::Open(SqlitePrefBackend::Open(PrefFilePath(dataDir_)));
    }
    // Tests keep the player's settings in memory, as they keep the store.
    Settings::Load((std::filesystem::path(contentDir_) / "settings" / "settings.json").string(),
                   options.memoryStore ? std::string() : SettingsFilePath(dataDir_));

    physics_ = std::make_unique<PhysicsWorld>();
    std::string adError;
    adSettings_ = std::make_unique<ads::AdSettings>(ads::LoadAdSettings(contentDir_, dataDir_, adError));
    if (!adError.empty()) Debug::LogError("ad settings: " + adError);
    Sdks::placements = &adSettings_->placements;
    ads::IAdSource* adsSource = options.adsSource;
    ads::IAdSource* secondSource = options.secondSource;
    if (options.vastAds) {
        const auto source = [&](const std::string& server, const char* cache) {
            ads::VastAdSource::Options v;
            v.server = server;
            v.houseDir = adSettings_->houseAdsDir;
            v.cacheDir = (std::filesystem::path(dataDir_) / cache).string();
            v.timeoutSeconds = adSettings_->timeoutSeconds;
            v.maxDocumentBytes = adSettings_->maxDocumentBytes;
            v.maxMediaBytes = adSettings_->maxMediaBytes;
            return std::make_unique<ads::VastAdSource>(v);
        };
        if (!adsSource) adsSource = (vastAds_ = source(adSettings_->adsServer, "ad-cache/ads")).get();
        if (!secondSource)
            secondSource = (vastSecond_ = source(adSettings_->secondServer, "ad-cache/second")).get();
    }
    ads_ = std::make_unique<ads::AdSystem>(adsSource, secondSource, options.adsSynchronous);
    runtime_ = std::make_unique<Runtime>();
    ui_ = std::make_unique<UiSystem>();
    commit_ = std::make_unique<StoreCommit>();
    runtime_->AddSystem(ads_.get());
    runtime_->AddSystem(ui_.get());
    runtime_->AddSystem(physics_.get());
    runtime_->AddSystem(commit_.get());
    runtime_->AddSystem(serviceHost_.get());

    const std::string buildList = (std::filesystem::path(contentDir_) / options.buildList).string();
    // Said once, by whoever started this App (App::Start, the runner).
    error_ = runtime_->buildList().LoadFile(buildList, contentDir_);
}

std::string App::StartAt(int buildIndex) {
    const std::string& runObjects = runtime_->buildList().runObjects();
    if (buildIndex != 0 && !runObjects.empty()) {
        // Made in the empty scene the runtime starts with; the objects that live for the run
        // move to the survivors as they wake, and the load below drops whatever stays behind.
        Json doc;
        if (std::string e = ReadContentJson(runObjects, doc); !e.empty()) return runObjects + ": " + e;
        if (!doc.is_object() || !doc.contains("objects"))
            return runObjects + ": expected {\"objects\": [...]}";
        if (Status s = SceneLoader::Instantiate(doc["objects"], runObjects, runtime_->activeScene()); !s)
            return s.message();
    }
    return runtime_->LoadNow(buildIndex);
}

App::~App() {
    // OnDisable / OnDestroy may still write the store and log analytics.
    runtime_.reset();
    PrefStore::Close();
    ads_.reset();
    if (Sdks::placements == &adSettings_->placements) Sdks::placements = nullptr;
    Application::SetServices(nullptr);
    serviceHost_.reset();
    Debug::SetLogFile("");
}

} // namespace rb
