/*
 * Builds a playable Sky or Water level in code and gives tests direct pointers to its parts. The
 * constructor readies the shared state (run values, preferences, ad controller, analytics backend)
 * and registers Build for both level scenes. Load installs the scene of the chosen mode, which
 * runs Build, and Refresh then looks the objects up by path, so names given in Build must match
 * the paths used further down. The pointers are raw, so a load started by the game needs another
 * Refresh.
 */
#include "level/LevelScene.h"

#include <algorithm>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/bike/BikeBuilder.h"
#include "platform/bike/BikeSettings.h"
#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/physics/Colliders.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/Slider.h"
#include "state/Keys.h"
#include "state/RunValues.h"

namespace rb::test {

namespace {

GameObject* Make(Scene& s, const std::string& name, GameObject* parent = nullptr, bool active = true) {
    GameObject* o = s.CreateObject(name, parent ? &parent->transform() : nullptr);
    if (!active) o->SetActive(false);
    return o;
}

Text* Label(Scene& s, const std::string& name, GameObject* parent) {
    return Make(s, name, parent)->AddComponent<Text>();
}

// The box is 6 wide, 4 high and 2 deep before rotation, centred on `at`. Checkpoint A at z 40 with
// yaw 90 has its wide side along z and covers x -1 to 1 and z 37 to 43; B at z 80 with yaw 180
// covers x -3 to 3 and z 79 to 81.
GameObject* TriggerBox(Scene& s, const std::string& name, GameObject* parent, Vector3 at, float yaw) {
    GameObject* o = Make(s, name, parent);
    o->transform().SetPosition(at);
    o->transform().SetRotation(Quaternion::Euler(0, yaw, 0));
    auto* box = o->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {6, 4, 2};
    return o;
}

} // namespace

// The scene builder runs while w is being constructed, before this body, so ads already has its
// final value when the body reads it.
LevelScene::LevelScene(Mode m, LevelOptions o)
    : mode(m), options(o), w([this](Scene& s) {
          // The menu scene: the ad controller, made at the first load and surviving every later
          // one, as in the game.
          if (!options.withAds || ads) return;
          ads = Make(s, "AdController")->AddComponent<RecordingAds>();
      }) {
    ResetRunValues();
    AudioListener::Reset();
    AdController::Instance.reset();
    // Without withAds the instance stays empty, which is the no-ads case. Otherwise the object
    // must outlive scene loads, since ads and Instance both go on pointing to it.
    if (ads) {
        DontDestroyOnLoad(&ads->gameObject());
        AdController::Instance = ads;
    }
    Analytics::SetBackend(&analytics);
    // Only a negative count means the whole ladder. With 0 no course is built, and finish() and
    // pickup() return null.
    if (options.courses < 0) options.courses = water() ? kWaterLevels : kSkyLevels;
    // The main menu writes these before any level can start.
    PrefStore::SetInt(keys::sound, 1);
    PrefStore::SetInt(keys::coins, 100);
    // Registration order gives the build indices: after the menu at 0 these become 1 and 2, which
    // kSky and kWater expect. Both run the same Build; the mode decides the contents, not the
    // index.
    w.AddScene("SkyLevel", [this](Scene& s) { Build(s); });
    w.AddScene("WaterLevel", [this](Scene& s) { Build(s); });
}

LevelScene::~LevelScene() {
    // The recorder is a member destroyed before w, so it is detached first; an event logged while
    // the world is torn down would otherwise reach a dead object.
    Analytics::SetBackend(nullptr);
    AdController::Instance.reset();
    AudioListener::Reset();
    Time::timeScale = 1.0f;
}

void LevelScene::Build(Scene& s) {
    const bool wet = water();
    GameObject* spawnObject = Make(s, "Spawn");
    auto* carManager = spawnObject->AddComponent<CarManager>();
    carManager->waterlevel = wet;

    GameObject* ground = Make(s, "Ground");
    // With a unit box mesh the top of the ground lies at y 0, and it spans x -20 to 20 and z -50
    // to 350, under all the triggers.
    ground->transform().SetPosition({0, -0.5f, 150});
    ground->transform().SetLocalScale({40, 1, 400});
    ground->AddComponent<MeshCollider>()->mesh = "box";

    GameObject* controllerObject = Make(s, "Controller");
    // Common fields are filled through the base pointer. The later casts back to Gamemanager1 or
    // Gamemanager are unchecked and hold because they branch on the same `wet`.
    LevelController* c = wet ? static_cast<LevelController*>(controllerObject->AddComponent<Gamemanager1>())
                             : static_cast<LevelController*>(controllerObject->AddComponent<Gamemanager>());

    GameObject* ui = Make(s, "UI");
    c->panelGamePlay = Make(s, "PanelGamePlay", ui, false);
    c->panelGamePaus = Make(s, "PanelGamePaus", ui, false);
    c->panelGameCompleat = Make(s, "PanelGameCompleat", ui, false);
    c->panelGamefail = Make(s, "PanelGamefail", ui, false);
    c->loadongPanel = Make(s, "LoadongPanel", ui);
    c->WaitForAd = Make(s, "WaitForAd", ui, false);
    c->NoadsAvailable = Make(s, "NoadsAvailable", ui);
    c->singleRewardObj = Make(s, "SingleReward", ui);
    c->doubleRewardObj = Make(s, "DoubleReward", ui, false);
    c->lvlCoin = Label(s, "LvlCoin", ui);
    c->totalCoin = Label(s, "TotalCoin", ui);
    c->leverNum = Label(s, "LeverNum", ui);
    Text* timer = Label(s, "TimerText", ui);
    c->Gear = Make(s, "Gear", ui)->AddComponent<Scrollbar>();
    c->gare1 = Make(s, "Gare1", ui);
    c->gare2 = Make(s, "Gare2", ui, false);
    c->ReversLght = Make(s, "ReversLght", ui, false);
    for (int i = 0; i < 2; ++i)
        c->fireSystem.push_back(Make(s, "Fire" + std::to_string(i), nullptr, false));
    GameObject* notice = Make(s, "PickupNotice", ui, false);
    GameObject* explosion = Make(s, "Explosion", nullptr, false);

    // Courses and checkpoint sets, all inactive; the controller shows the stored level's pair.
    GameObject* courses = Make(s, "Courses");
    // Course i and checkpoint set i are pushed together, so one level number indexes both lists.
    // The set is a sibling of its course, not a child.
    for (int i = 0; i < options.courses; ++i) {
        const std::string n = std::to_string(i);
        GameObject* course = Make(s, "Course" + n, courses, false);
        c->levelGameobj.push_back(course);
        GameObject* set = Make(s, "Checkpoints" + n, courses, false);
        c->checkpointsObj.push_back(set);
        for (char which : {'A', 'B'}) {
            const bool a = which == 'A';
            GameObject* cp =
                TriggerBox(s, std::string(1, which), set, {0, 1, a ? 40.0f : 80.0f}, a ? 90.0f : 180.0f);
            auto* enter = cp->AddComponent<checkpointEnter>();
            enter->waterMode = wet;
            cp->AddComponent<AudioSource>()->SetEnabled(false);
            Make(s, "Marker", cp);
            if (wet)
                enter->gm1 = static_cast<Gamemanager1*>(c);
            else
                enter->gm = static_cast<Gamemanager*>(c);
        }
        if (i == 0) {
            GameObject* fin = TriggerBox(s, "Finish", course, {0, 1, 150}, 0);
            Make(s, "Effect", fin, false);
            auto* lc = fin->AddComponent<LevelComplete>();
            lc->iswaterlevel = wet;
            GameObject* pick = TriggerBox(s, "Pickup", course, {0, 1, 100}, 0);
            Make(s, "Model", pick);
            // TimerSet's gm takes a Gamemanager1, so it is filled in Water only and left unset in
            // Sky.
            auto* ts = pick->AddComponent<TimerSet>();
            ts->text = notice;
            if (wet) {
                lc->gm1 = static_cast<Gamemanager1*>(c);
                ts->gm = static_cast<Gamemanager1*>(c);
            } else {
                lc->gm = static_cast<Gamemanager*>(c);
            }
        }
    }

    GameObject* startPos = Make(s, wet ? "startPos" : "StartPosition");
    startPos->transform().SetPosition(wet ? Vector3{2, 0, -3} : Vector3{0, 0, 5});
    startPos->transform().SetRotation(Quaternion::Euler(0, 45, 0));

    GameObject* mancamera = Make(s, "ManCamera", nullptr, false);
    c->mancamera = mancamera;
    GameObject* cameraObject = Make(s, "RideCamera");
    cameraObject->SetTag("MainCamera");
    auto* cam = cameraObject->AddComponent<BikeCamera>();
    c->RACam = cam;

    // The controls come after the spawn: they look for the vehicle when they are created.
    auto* input = Make(s, "Controls")->AddComponent<InputControls>();

    // The container is inactive and each bike is switched off as well, so neither moving a bike
    // out nor switching the container on shows it until the bike itself is activated.
    GameObject* parent = Make(s, "Vehicles", nullptr, false);
    for (int i = 0; i < options.vehicles; ++i) {
        GameObject* bike = BuildBike(s, BikeSettings{}, "Bike" + std::to_string(i), &parent->transform());
        bike->transform().SetLocalPosition({static_cast<float>(i) * 5.0f, 0, 0});
        bike->SetActive(false);
        // Players, targets and riders are filled in the same order, so one vehicle number finds
        // the bike and its rider in all three.
        carManager->Players.push_back(bike);
        cam->targets.push_back(bike);
        cam->riders.push_back(&bike->transform().Find("BikerMan")->gameObject());
        if (wet) {
            auto* t = bike->AddComponent<Timer1>();
            t->SetEnabled(false); // the controller switches it on when the level opens
            t->manager = static_cast<Gamemanager1*>(c);
            t->gameTimerText = timer;
            t->explosion = explosion;
            t->input = input;
        }
    }
    carManager->parent = parent;
    carManager->cam = cam;
    carManager->startPosition = startPos;
    if (wet)
        carManager->gm1 = static_cast<Gamemanager1*>(c);
    else
        carManager->gm = static_cast<Gamemanager*>(c);
}

void LevelScene::Load() {
    w.runtime().LoadNow(water() ? kWater : kSky);
    Refresh();
}

// Everything is cleared before the lookup, so in a scene without "/Controller", such as the menu,
// the early return leaves null pointers and not ones into the previous scene. ads is left alone
// because its object survives loads.
void LevelScene::Refresh() {
    controller = nullptr;
    spawn = nullptr;
    rideCamera = nullptr;
    controls = nullptr;
    vehicles.clear();
    vehicle = nullptr;
    body = nullptr;
    bikeControl = nullptr;
    countdown = nullptr;
    lvlCoin = totalCoin = leverNum = timerText = nullptr;
    stranger_ = nullptr;
    GameObject* c = Find("/Controller");
    if (!c) return;
    controller = c->GetComponent<LevelController>();
    spawn = Find("/Spawn")->GetComponent<CarManager>();
    rideCamera = Find("/RideCamera")->GetComponent<BikeCamera>();
    controls = Find("/Controls")->GetComponent<InputControls>();
    lvlCoin = Find("/UI/LvlCoin")->GetComponent<Text>();
    totalCoin = Find("/UI/TotalCoin")->GetComponent<Text>();
    leverNum = Find("/UI/LeverNum")->GetComponent<Text>();
    timerText = Find("/UI/TimerText")->GetComponent<Text>();
    for (const auto& v : spawn->Players)
        vehicles.push_back(v.get());
    // at() throws when the spawn's selection lies outside the list, for example when
    // options.vehicles is 0.
    vehicle = vehicles.at(static_cast<std::size_t>(spawn->selected()));
    body = vehicle->GetComponent<Rigidbody>();
    bikeControl = vehicle->GetComponent<BikeControl>();
    countdown = vehicle->GetComponent<Timer1>();
}

bool LevelScene::Active(const std::string& path) {
    GameObject* o = Find(path);
    return o && o->activeInHierarchy();
}

LevelController* LevelScene::Instance() const {
    return water() ? static_cast<LevelController*>(Gamemanager1::instance.get())
                   : static_cast<LevelController*>(Gamemanager::instance.get());
}

bool& LevelScene::IsBackHome() const {
    return water() ? Gamemanager1::isBackHome : Gamemanager::isBackHome;
}

std::vector<std::string> LevelScene::NewEvents() {
    return analytics.Since(eventsSeen_);
}

// Counts matching lines, not occurrences within a line. With errors false it takes lines of every
// level except Error.
int LevelScene::LogCount(const std::string& text, bool errors) const {
    int n = 0;
    for (const auto& line : Debug::Lines())
        if ((line.level == LogLevel::Error) == errors && line.text.find(text) != std::string::npos) ++n;
    return n;
}

// Checkpoint(2, 'B') looks up "/Courses/Checkpoints2/B"; a level at or past options.courses gives
// null.
checkpointEnter* LevelScene::Checkpoint(int level, char which) {
    GameObject* o = w.runtime().FindPath("/Courses/Checkpoints" + std::to_string(level) + "/" + which);
    return o ? o->GetComponent<checkpointEnter>() : nullptr;
}

LevelComplete* LevelScene::finish() {
    GameObject* o = Find("/Courses/Course0/Finish");
    return o ? o->GetComponent<LevelComplete>() : nullptr;
}

TimerSet* LevelScene::pickup() {
    GameObject* o = Find("/Courses/Course0/Pickup");
    return o ? o->GetComponent<TimerSet>() : nullptr;
}

// Created on first use and reused until Refresh clears the pointer, since the object belongs to
// the loaded scene. At x -15 it is over the ground but clear of the trigger boxes around x 0.
GameObject* LevelScene::Stranger() {
    if (!stranger_) {
        stranger_ = w.Create("Barrel");
        stranger_->transform().SetPosition({-15, 0.5f, 0});
        stranger_->AddComponent<Rigidbody>();
        stranger_->AddComponent<SphereCollider>();
    }
    return stranger_;
}

} // namespace rb::test
