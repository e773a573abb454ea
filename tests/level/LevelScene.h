#pragma once
// A level scene built in code, for the level folder's tests: the controller of either mode with
// its panels and labels, a ladder of course objects and checkpoint sets (course 0 holds a finish
// and a time pickup, every checkpoint set two checkpoints A and B), the garage's vehicles as
// ridable bikes under an inactive container, the spawn, the ride camera, the touch controls and,
// in Water mode, a countdown on every vehicle and the "startPos" object.
//
// Build indices mirror the game: 0 an empty menu scene, 1 the Sky level, 2 the Water level. The
// ad controller stands on a surviving object of the menu scene and records its calls.
//
//   LevelScene l(Mode::Sky);
//   PrefStore::SetInt("level", 4);
//   l.Load();           // installs the level scene; its first frame runs its Start steps
//   l.w.Frame();
//   l.controller->GameCompleat();
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "host/sdk/AnalyticsRecorder.h"
#include "level/CarManager.h"
#include "level/Gamemanager.h"
#include "level/Gamemanager1.h"
#include "level/LevelComplete.h"
#include "level/Timer1.h"
#include "level/TimerSet.h"
#include "level/checkpointEnter.h"
#include "platform/bike/BikeCamera.h"
#include "platform/bike/BikeControl.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/PrefStore.h"
#include "platform/ui/Graphic.h"
#include "ride/InputControls.h"
#include "support/RecordingAds.h"
#include "support/World.h"

namespace rb::test {

enum class Mode { Sky, Water };

// What a test of both twins expects of each.
struct ModeCase {
    Mode mode;
    const char* name;
    const char* levelKey;
    const char* unlockKey;
    int levels;
    const char* prefix; // analytics
    int reviveCode, skipCode, doubleCode;
};
inline const ModeCase kSkyCase{Mode::Sky, "Sky", "level", "UnlockedLevel", 30, "GM_SkyMode_", 3, 1, 5};
inline const ModeCase kWaterCase{Mode::Water, "Water", "clevel", "cUnlockedLevel", 10, "GM_WaterMode_",
                                 4,           2,       0};
inline const ModeCase kBothModes[] = {kSkyCase, kWaterCase};
inline void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << c.name;
}
inline std::string ModeName(const ::testing::TestParamInfo<ModeCase>& info) {
    return info.param.name;
}

struct LevelOptions {
    int courses = -1; // course objects and checkpoint sets; -1: the mode's whole ladder
    int vehicles = 4;
    bool withAds = true; // an ad controller exists
};

class LevelScene {
public:
    static constexpr int kMenu = 0, kSky = 1, kWater = 2;

    explicit LevelScene(Mode mode, LevelOptions options = {});
    ~LevelScene();

    // Installs the level scene now (Awake and OnEnable run; Start runs in the next frame) and
    // finds its pieces.
    void Load();
    // After a scene load requested by the game: finds the pieces of whatever scene is loaded.
    void Refresh();
    // Runs the first frame of the level (its Start steps), and whatever the spawn then needs.
    void Start() { w.Frame(); }

    int buildIndex() { return w.runtime().activeScene().buildIndex(); }
    uint64_t loads() { return w.runtime().loadCount(); }

    GameObject* Find(const std::string& path) { return w.runtime().FindPath(path); }
    // Active in the hierarchy (a missing object reads as inactive).
    bool Active(const std::string& path);
    // The class-wide `instance` of this mode's controller class.
    LevelController* Instance() const;
    bool& IsBackHome() const;
    // The analytics events logged since the last call.
    std::vector<std::string> NewEvents();
    // Log lines of the given level containing `text`.
    int LogCount(const std::string& text, bool errors = false) const;

    Mode mode;
    bool water() const { return mode == Mode::Water; }
    LevelOptions options;
    RecordingAds* ads = nullptr; // before w: the menu scene's build sets it
    World w;
    AnalyticsRecorder analytics;

    // The loaded level's pieces (empty while another scene is loaded).
    LevelController* controller = nullptr;
    CarManager* spawn = nullptr;
    BikeCamera* rideCamera = nullptr;
    InputControls* controls = nullptr;
    std::vector<GameObject*> vehicles;
    GameObject* vehicle = nullptr; // the one the spawn activated
    Rigidbody* body = nullptr;
    BikeControl* bikeControl = nullptr;
    Timer1* countdown = nullptr; // Water
    Text *lvlCoin = nullptr, *totalCoin = nullptr, *leverNum = nullptr, *timerText = nullptr;

    // A checkpoint A or B of set `level`, the finish and the pickup of course 0.
    checkpointEnter* Checkpoint(int level, char which);
    LevelComplete* finish();
    TimerSet* pickup();

    // A body that is not the vehicle (tagged "Untagged"), for the triggers' negative cases.
    GameObject* Stranger();

private:
    void Build(Scene& s);
    std::size_t eventsSeen_ = 0;
    GameObject* stranger_ = nullptr;
};

} // namespace rb::test
