#pragma once
// The application: every piece of the runtime wired together, as the game starts it.
//
// Construction is an application start: types registered (once per process), a fresh runtime
// with its systems (UI dispatch, the store commit at the end of every frame), the data
// directory locked (a second App on the same directory opens the store read-only), the store opened,
// analytics and the application services installed, the build list read. No scene is loaded;
// the caller loads one. Destruction is a normal exit: the runtime goes first, so every object
// gets OnDisable and OnDestroy while the store and analytics still work; then the store is
// committed and closed. One App at a time.
#include <iosfwd>
#include <memory>
#include <string>

#include "host/headless/HeadlessHost.h"

namespace rb {

namespace ads {
class AdSystem;
class IAdSource;
class VastAdSource;
struct AdSettings;
} // namespace ads
class AnalyticsRecorder;
class DataDirLock;
class PhysicsWorld;
class HeadlessApplication;
class Runtime;
class ServiceHost;
class UiSystem;
struct MemoryPrefData;

struct AppOptions {
    // Where the store lives (<dataDir>/prefs.db); empty: DefaultDataDir().
    std::string dataDir;
    // Scenes, build lists, settings; empty: the content the binary was built with.
    std::string contentDir;
    // Keep the store in memory instead of a file (tests).
    bool memoryStore = false;
    // The memory store's committed values; share it between two Apps to simulate a restart.
    // Empty: a new one.
    std::shared_ptr<MemoryPrefData> memoryData;
    // Analytics go here when set (not owned; it must outlive the App), else to a recorder of
    // the App's own.
    AnalyticsRecorder* analytics = nullptr;
    // The build list, relative to contentDir.
    std::string buildList = "builds/main.json";
    // Where the two ad networks get their answers (not owned); null: a scripted source that
    // fills every request until told otherwise.
    ads::IAdSource* adsSource = nullptr;
    ads::IAdSource* secondSource = nullptr;
    // Ad workers are waited for at the start of every frame (runner, tests), so runs repeat.
    bool adsSynchronous = true;
    // Wait at the end of every frame until the service platform's worker has answered what the
    // frame asked, so its callbacks reach the main thread at the start of the next frame: runs
    // that must repeat exactly (the scenario runner) set it.
    bool settleServices = false;
    // Without sources given: the ad client's VAST sources (house ads, or the servers of the ad
    // settings) instead of scripted ones.
    bool vastAds = false;
};

// The build list of a named build ("main", "stage"): content/builds/<name>.json. Names are
// letters, digits, '-' and '_' only, so a name given on a command line cannot reach outside the
// builds folder. "" when `name` is no such name; `out` is set otherwise.
std::string BuildListOf(const std::string& name, std::string& out);

class App {
public:
    explicit App(const AppOptions& options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // RIDGEBACK_CONTENT_DIR, fixed when the binary was built.
    static std::string DefaultContentDir();

    // The App a command runs on; null, after saying why on `err` ("ridgeback: ..."), when its
    // build list cannot be read.
    static std::unique_ptr<App> Start(const AppOptions& options, std::ostream& err);

    // Loads the scene a run starts at (LoadNow): "" or the error. A run normally starts at the
    // build's first scene, which makes the objects that live for the whole run (the build list's
    // run objects: the ad controller with its consent step). Started at another scene (--scene N),
    // the App makes those first, so the scene finds them as it would coming from the first one.
    std::string StartAt(int buildIndex);

    Runtime& runtime() { return *runtime_; }
    UiSystem& ui() { return *ui_; }
    PhysicsWorld& physics() { return *physics_; }
    AnalyticsRecorder& analytics() { return *analytics_; }
    ads::AdSystem& ads() { return *ads_; }
    ServiceHost& serviceHost() { return *serviceHost_; }
    const std::string& contentDir() const { return contentDir_; }
    const std::string& dataDir() const { return dataDir_; }
    // Why the build list could not be read; empty when it was. The App still runs, with an
    // empty build list.
    const std::string& error() const { return error_; }

private:
    class StoreCommit;

    std::string contentDir_;
    std::string dataDir_;
    std::string error_;
    // Held for the App's life, released after the store has closed (members go after ~App).
    std::unique_ptr<DataDirLock> dataLock_;
    std::unique_ptr<AnalyticsRecorder> ownAnalytics_;
    AnalyticsRecorder* analytics_ = nullptr;
    std::unique_ptr<HeadlessApplication> services_;
    // The service platform: analytics (observed by analytics_), push, remote configuration and
    // the watchdog. Outlives the runtime, whose scripts reach it until their OnDestroy.
    std::unique_ptr<ServiceHost> serviceHost_;
    std::unique_ptr<UiSystem> ui_;
    // Outlives the runtime: bodies leave the world in their components' OnDestroy.
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<StoreCommit> commit_;
    // Outlive the runtime: the ad controller lets go of its ads in OnDestroy.
    std::unique_ptr<ads::AdSettings> adSettings_;
    std::unique_ptr<ads::VastAdSource> vastAds_, vastSecond_;
    std::unique_ptr<ads::AdSystem> ads_;
    // Last, so that it goes first.
    std::unique_ptr<Runtime> runtime_;
};

} // namespace rb
