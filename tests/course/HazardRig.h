#pragma once
// A small level scene for the vehicle's contact handlers: a real level controller of either mode
// with the panels its end sequences touch, a ridable bike on flat ground carrying the mode's
// handler (and, in Water mode, its countdown), the ride camera, the crash sound, the effect
// objects, the "startPos" a Water revive returns to, and one object per course tag.
//
//   HazardRig r(HazardRig::Water);
//   r.pointer->OnTriggerEnter(*r.Tagged("DeadEnd"));
//   r.w.RunFor(1.0f);
#include <string>

#include "course/HazardContacts.h"
#include "course/Pointer.h"
#include "course/Pointer1.h"
#include "level/Gamemanager.h"
#include "level/Gamemanager1.h"
#include "level/LevelController.h"
#include "level/Timer1.h"
#include "platform/audio/AudioSource.h"
#include "platform/bike/BikeBuilder.h"
#include "platform/bike/BikeCamera.h"
#include "platform/bike/BikeControl.h"
#include "platform/bike/BikeSettings.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/PrefStore.h"
#include "state/RunValues.h"
#include "support/World.h"

namespace rb::test {

class HazardRig {
public:
    enum Mode { Sky, Water };
    static constexpr const char* kTags[] = {"Bomb", "NewHurdles", "Barrel",  "DeadEnd",
                                            "flip", "Finish",     "Untagged"};
    static constexpr Vector3 kStartPos{0, 0, -20};

    explicit HazardRig(Mode m) : mode(m) {
        ResetRunValues();
        scene_ = w.AddScene(m == Water ? "Water" : "Sky", [this](Scene& s) { Build(s); });
        Load();
    }

    // Loads the level scene afresh (a level reload) and runs its first frame.
    void Load() {
        w.runtime().LoadNow(scene_);
        Find();
        w.Frame();
    }

    bool water() const { return mode == Water; }
    bool Active(const char* name) const {
        GameObject* o = GameObject::Find(name);
        return o && o->activeInHierarchy();
    }
    // The course object of that tag, or null once it is destroyed.
    GameObject* Tagged(const std::string& tag) { return Named(("Tagged " + tag).c_str()); }
    int coins() const { return PrefStore::GetInt("coins"); }

    Mode mode;
    World w;
    GameObject* vehicle = nullptr;
    Rigidbody* body = nullptr;
    BikeControl* control = nullptr;
    HazardContacts* pointer = nullptr;
    Timer1* countdown = nullptr; // Water only
    BikeCamera* cam = nullptr;
    AudioSource* source = nullptr;
    LevelController* gm = nullptr;

private:
    void Build(Scene& s) {
        auto named = [&s](const char* name) { return s.FindPath(name); };
        GameObject* ground = s.CreateObject("Ground");
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->transform().SetLocalScale({40, 1, 200});
        ground->AddComponent<MeshCollider>()->mesh = "box";

        const char* panels[] = {"panelGamePlay", "panelGamePaus", "panelGameCompleat", "panelGamefail",
                                "WaitForAd",     "explosion",     "gameover",          "Play_panal",
                                "WaterSplash",   "winconfetti",   "TimerExplosion"};
        for (const char* p : panels)
            s.CreateObject(p)->SetActive(false);
        named("Play_panal")->SetActive(true); // the in-play HUD is up while riding
        GameObject* start = s.CreateObject("startPos");
        start->transform().SetPosition(kStartPos);

        GameObject* bike = BuildBike(s, BikeSettings{}, "Bike");
        auto* sound = bike->AddComponent<AudioSource>();
        sound->clip = "crash";
        sound->SetEnabled(false);
        GameObject* camera = s.CreateObject("RideCamera");
        auto* rideCam = camera->AddComponent<BikeCamera>();
        rideCam->targets = {bike};

        GameObject* controller = s.CreateObject("GameManager");
        LevelController* c = nullptr;
        if (water()) {
            auto* t = bike->AddComponent<Timer1>();
            auto* g = controller->AddComponent<Gamemanager1>();
            t->manager = g;
            t->explosion = named("TimerExplosion");
            c = g;
        } else {
            c = controller->AddComponent<Gamemanager>();
        }
        c->panelGamePlay = named("panelGamePlay");
        c->panelGamePaus = named("panelGamePaus");
        c->panelGameCompleat = named("panelGameCompleat");
        c->panelGamefail = named("panelGamefail");
        c->WaitForAd = named("WaitForAd");
        c->RACam = rideCam;

        // The handler is scene data on the vehicle: its fields are filled before it is created.
        HazardContacts* h = nullptr;
        if (water()) {
            auto* p = bike->AddComponent<Pointer1>();
            p->gm = static_cast<Gamemanager1*>(c);
            p->WaterSplash = named("WaterSplash");
            p->winconfetti = named("winconfetti");
            h = p;
        } else {
            auto* p = bike->AddComponent<Pointer>();
            p->gm = static_cast<Gamemanager*>(c);
            p->winconfetti = named("winconfetti");
            h = p;
        }
        h->anim = bike->GetComponent<BikeAnimation>();
        h->cam = rideCam;
        h->explosion = named("explosion");
        h->gameover = named("gameover");
        h->Play_panal = named("Play_panal");
        h->source = sound;

        // One object per course tag, far from the bike, so that only the calls a test makes count.
        float x = 30;
        for (const char* tag : kTags) {
            GameObject* o = s.CreateObject(std::string("Tagged ") + tag);
            o->SetTag(tag);
            o->transform().SetPosition({x, 0, 150});
            x += 3;
        }
    }

    GameObject* Named(const char* name) { return w.runtime().FindPath(name); }

    void Find() {
        vehicle = Named("Bike");
        body = vehicle->GetComponent<Rigidbody>();
        control = vehicle->GetComponent<BikeControl>();
        pointer = vehicle->GetComponent<HazardContacts>();
        countdown = vehicle->GetComponent<Timer1>();
        cam = Named("RideCamera")->GetComponent<BikeCamera>();
        source = vehicle->GetComponent<AudioSource>();
        gm = Named("GameManager")->GetComponent<LevelController>();
    }

    int scene_ = 0;
};

} // namespace rb::test
