// The vehicle's contact handlers of both modes on a small level scene with a real level
// controller: which tag and contact kind starts what, the timelines of the blast, crash, dead-end,
// flip and finish sequences, and the Water dead-end count over a level run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "course/HazardRig.h"
#include "platform/bike/BikeAnimation.h"
#include "platform/core/Debug.h"
#include "platform/core/Time.h"

namespace rb {
namespace {

using test::HazardRig;
constexpr float kDt = test::World::kDt;

// Contacts that start nothing: (mode, tag, kind).
TEST(PointerTest, ContactsOutsideTheModesTableStartNothing) {
    struct Case {
        HazardRig::Mode mode;
        const char* tag;
        HazardContacts::Contact contact;
    };
    using C = HazardContacts::Contact;
    const Case cases[] = {
        {HazardRig::Sky, "Barrel", C::Collision},   // Sky has no barrels
        {HazardRig::Sky, "flip", C::TriggerEnter},  // nor flip ramps
        {HazardRig::Sky, "Untagged", C::Collision}, // other tags: nothing
        {HazardRig::Water, "Untagged", C::TriggerEnter},
        {HazardRig::Sky, "Bomb", C::TriggerEnter}, // the right tag by the wrong kind of contact
        {HazardRig::Water, "DeadEnd", C::Collision},
        {HazardRig::Water, "Finish", C::TriggerEnter}, // the finish counts by staying
        {HazardRig::Sky, "NewHurdles", C::TriggerStay},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << (k.mode == HazardRig::Water ? "Water " : "Sky ") << k.tag << " "
                                          << static_cast<int>(k.contact));
        HazardRig r(k.mode);
        GameObject* other = r.Tagged(k.tag);
        const std::size_t lines = Debug::Lines().size();
        switch (k.contact) {
        case C::Collision: {
            Collision c;
            c.gameObject = other;
            r.pointer->OnCollisionEnter(c);
            break;
        }
        case C::TriggerEnter:
            r.pointer->OnTriggerEnter(*other);
            break;
        case C::TriggerStay:
            r.pointer->OnTriggerStay(*other);
            break;
        }
        r.w.RunFor(3.0f);
        EXPECT_EQ(Debug::Lines().size(), lines) << "not even a log line";
        EXPECT_FALSE(r.Active("explosion"));
        EXPECT_FALSE(r.Active("gameover"));
        EXPECT_TRUE(r.Active("Play_panal"));
        EXPECT_TRUE(r.cam->enabled());
        EXPECT_FALSE(r.source->enabled());
        EXPECT_FALSE(r.body->isKinematic);
        EXPECT_FALSE(r.pointer->finishStarted());
        EXPECT_TRUE(r.Tagged(k.tag)) << "nothing destroyed";
    }
}

// A handler whose scene fields were left empty, on a vehicle without a body or countdown: every
// reaction of its mode runs to its end, skipping what it has not got.
TEST(PointerTest, EmptySceneFieldsSkipTheirStepsInEveryReaction) {
    struct Case {
        HazardRig::Mode mode;
        const char* tag;
        HazardContacts::Contact contact;
    };
    using C = HazardContacts::Contact;
    const Case cases[] = {
        {HazardRig::Sky, "Bomb", C::Collision},       {HazardRig::Sky, "NewHurdles", C::Collision},
        {HazardRig::Sky, "DeadEnd", C::TriggerEnter}, {HazardRig::Sky, "Finish", C::TriggerStay},
        {HazardRig::Water, "Bomb", C::Collision},     {HazardRig::Water, "NewHurdles", C::Collision},
        {HazardRig::Water, "Barrel", C::Collision},   {HazardRig::Water, "DeadEnd", C::TriggerEnter},
        {HazardRig::Water, "flip", C::TriggerEnter},  {HazardRig::Water, "Finish", C::TriggerStay},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << (k.mode == HazardRig::Water ? "Water " : "Sky ") << k.tag);
        test::World w;
        GameObject* vehicle = w.Create("Bike");
        vehicle->SetTag("Player");
        HazardContacts* h = nullptr;
        if (k.mode == HazardRig::Water)
            h = vehicle->AddComponent<Pointer1>();
        else
            h = vehicle->AddComponent<Pointer>();
        GameObject* other = w.Create(std::string("Tagged ") + k.tag);
        other->SetTag(k.tag);
        Ref<GameObject> otherRef(other);
        const std::size_t lines = Debug::Lines().size();
        switch (k.contact) {
        case C::Collision: {
            Collision c;
            c.gameObject = other;
            h->OnCollisionEnter(c);
            break;
        }
        case C::TriggerEnter:
            h->OnTriggerEnter(*other);
            break;
        case C::TriggerStay:
            h->OnTriggerStay(*other);
            break;
        }
        w.RunFor(6.0f); // past the longest wait (the Water finish, 5.4 s)
        const bool silent = k.mode == HazardRig::Sky && std::string(k.tag) == "Finish"; // logs nothing
        if (!silent) {
            EXPECT_GT(Debug::Lines().size(), lines) << "the reaction ran";
        }
        EXPECT_EQ(static_cast<bool>(otherRef), std::string(k.tag) != "Bomb") << "only a bomb is destroyed";
        EXPECT_EQ(h->finishStarted(), std::string(k.tag) == "Finish");
        EXPECT_EQ(w.runtime().routineCount(), 0u) << "every sequence ran to its end";
    }
}

void Collide(HazardRig& r, const char* tag) {
    Collision c;
    c.gameObject = r.Tagged(tag);
    r.pointer->OnCollisionEnter(c);
}

// Runs whole frames until just before / just after `seconds` of game time since `from`.
void RunUntil(HazardRig& r, double from, double seconds) {
    while (Time::time + kDt < from + seconds - 1e-6)
        r.w.Frame();
}

// The game-over step, in place or not yet.
void ExpectGameOver(HazardRig& r, bool over) {
    EXPECT_EQ(r.Active("gameover"), over);
    EXPECT_EQ(r.Active("Play_panal"), !over);
    if (r.countdown) {
        EXPECT_EQ(r.countdown->enabled(), !over) << "the countdown stops with it";
    }
}

TEST(PointerTest, BombBlastsAtOnceAndShowsGameOverAfterOneAndAHalfSeconds) {
    for (auto mode : {HazardRig::Sky, HazardRig::Water}) {
        SCOPED_TRACE(mode == HazardRig::Water ? "Water" : "Sky");
        HazardRig r(mode);
        const std::size_t lines = Debug::Lines().size();
        const double t0 = Time::time;
        Collide(r, "Bomb");
        ASSERT_GT(Debug::Lines().size(), lines);
        EXPECT_EQ(Debug::Lines()[lines].text, "Collision Detected");
        EXPECT_TRUE(r.Active("explosion"));
        EXPECT_TRUE(r.source->enabled()) << "the crash sound starts";
        EXPECT_TRUE(r.source->isPlaying());
        EXPECT_TRUE(r.control->crash) << "the rider is thrown off";
        r.w.Frame();
        EXPECT_FALSE(r.Tagged("Bomb")) << "the bomb is gone at the end of the frame";
        RunUntil(r, t0, 1.5);
        ExpectGameOver(r, false);
        r.w.Frame();
        ExpectGameOver(r, true);
        EXPECT_FALSE(r.Active("panelGamefail")) << "the level controller is not told";
    }
}

TEST(PointerTest, HurdleFreezesTheBikeAndReleasesTheCamera) {
    for (auto mode : {HazardRig::Sky, HazardRig::Water}) {
        SCOPED_TRACE(mode == HazardRig::Water ? "Water" : "Sky");
        HazardRig r(mode);
        r.control->accelFwd = 1.0f;
        r.w.RunFor(1.0f);
        const double t0 = Time::time;
        Collide(r, "NewHurdles");
        EXPECT_FALSE(r.cam->enabled());
        EXPECT_TRUE(r.body->isKinematic);
        r.w.Frames(3);
        const Vector3 frozen = r.vehicle->transform().position();
        RunUntil(r, t0, 1.5);
        ExpectGameOver(r, false);
        r.w.Frame();
        ExpectGameOver(r, true);
        EXPECT_EQ(r.vehicle->transform().position(), frozen) << "frozen in place";
        EXPECT_FALSE(r.Active("explosion"));
        EXPECT_TRUE(r.Tagged("NewHurdles")) << "hurdles stay";
    }
}

TEST(PointerTest, WaterBarrelExplodesAndShowsGameOverLater) {
    HazardRig r(HazardRig::Water);
    const double t0 = Time::time;
    Collide(r, "Barrel");
    EXPECT_TRUE(r.Active("explosion"));
    EXPECT_FALSE(r.source->enabled()) << "a barrel makes no crash sound";
    EXPECT_FALSE(r.control->crash);
    RunUntil(r, t0, 1.5);
    ExpectGameOver(r, false);
    r.w.Frame();
    ExpectGameOver(r, true);
    EXPECT_TRUE(r.Tagged("Barrel"));
}

TEST(PointerTest, TwoHazardsInARowBothEndInGameOver) {
    HazardRig r(HazardRig::Water);
    Collide(r, "Barrel");
    r.w.RunFor(0.5f);
    Collide(r, "Bomb");
    r.w.RunFor(1.1f);
    ExpectGameOver(r, true);
    GameObject::Find("gameover")->SetActive(false);
    r.w.RunFor(0.5f);
    EXPECT_TRUE(r.Active("gameover")) << "the second sequence ran its own game-over step";
}

TEST(PointerTest, SkyDeadEndFailsTheLevelAfterOneSecond) {
    HazardRig r(HazardRig::Sky);
    const double t0 = Time::time;
    r.pointer->OnTriggerEnter(*r.Tagged("DeadEnd"));
    EXPECT_TRUE(r.source->enabled());
    EXPECT_FALSE(r.cam->enabled());
    RunUntil(r, t0, 1.0);
    EXPECT_TRUE(r.Active("Play_panal"));
    EXPECT_FALSE(r.body->isKinematic);
    const std::size_t lines = Debug::Lines().size();
    r.w.Frame();
    ASSERT_GT(Debug::Lines().size(), lines);
    EXPECT_EQ(Debug::Lines()[lines].text, "Collision Detected");
    EXPECT_FALSE(r.Active("Play_panal"));
    EXPECT_TRUE(r.body->isKinematic);
    EXPECT_FALSE(r.source->enabled());
    // The controller's failure sequence shows its panel 2.3 s after Gamefail.
    const double failed = Time::time;
    RunUntil(r, failed, 2.3);
    EXPECT_FALSE(r.Active("panelGamefail"));
    r.w.Frames(2);
    EXPECT_TRUE(r.Active("panelGamefail"));
    EXPECT_FALSE(r.Active("gameover")) << "a dead end is a level failure, not the game-over panel";
}

TEST(PointerTest, WaterDeadEndsReviveTwiceThenFail) {
    HazardRig r(HazardRig::Water);
    EXPECT_EQ(Pointer1::count, 0);
    struct Step {
        int countAfter;
        bool fails;
    };
    const Step steps[] = {{1, false}, {2, false}, {2, true}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.countAfter);
        r.vehicle->transform().SetPosition({3, 0, 40}); // away from the start
        r.w.Frames(2);
        r.pointer->OnTriggerEnter(*r.Tagged("DeadEnd"));
        EXPECT_EQ(r.body->constraints, RigidbodyConstraints::FreezeAll);
        EXPECT_TRUE(r.source->enabled());
        EXPECT_TRUE(r.Active("WaterSplash"));
        EXPECT_FALSE(r.cam->enabled());
        const std::size_t lines = Debug::Lines().size();
        r.w.RunFor(1.0f + kDt);
        bool countLogged = false;
        for (std::size_t i = lines; i < Debug::Lines().size(); ++i)
            countLogged =
                countLogged || Debug::Lines()[i].text == std::to_string(s.fails ? 2 : s.countAfter - 1);
        EXPECT_TRUE(countLogged) << "the count before this dead end is logged";
        EXPECT_EQ(Pointer1::count, s.countAfter);
        EXPECT_FALSE(r.Active("WaterSplash"));
        EXPECT_FALSE(r.source->enabled());
        if (!s.fails) {
            // Revived at the start point (no checkpoint passed), riding again.
            EXPECT_TRUE(r.vehicle->activeSelf());
            EXPECT_LT(Vector3::Distance(r.vehicle->transform().position(), HazardRig::kStartPos), 0.5f);
            EXPECT_TRUE(r.cam->enabled());
            EXPECT_TRUE(r.Active("Play_panal"));
            r.w.RunFor(3.0f);
            EXPECT_FALSE(r.Active("panelGamefail"));
        } else {
            EXPECT_TRUE(r.body->isKinematic);
            EXPECT_FALSE(r.Active("Play_panal"));
            r.w.RunFor(2.5f);
            EXPECT_TRUE(r.Active("panelGamefail"));
        }
    }
}

// The splash freezes the bike where it met the water, in the air above it, with the throttle
// still held and the controller running, until the revive or the failure 1 s later. Then the
// revive frees it, and the failed bike stays put.
TEST(PointerTest, WaterDeadEndHoldsTheBikeWhereItMetTheWater) {
    HazardRig r(HazardRig::Water);
    for (const int deadEnd : {1, 2, 3}) {
        SCOPED_TRACE(deadEnd);
        r.vehicle->transform().SetPosition({3, 6, 40}); // dropping toward the water
        r.control->accelFwd = 1.0f;
        r.w.RunFor(0.3f);
        ASSERT_TRUE(r.control->isActiveAndEnabled());
        r.pointer->OnTriggerEnter(*r.Tagged("DeadEnd"));
        r.w.Frame();
        const Vector3 met = r.vehicle->transform().position();
        ASSERT_GT(met.y, 3.0f);
        r.w.RunFor(0.9f);
        EXPECT_LT(Vector3::Distance(r.vehicle->transform().position(), met), 1e-4f)
            << "still where it met the water";
        r.w.RunFor(0.1f + 2 * kDt); // the revive or the failure
        if (deadEnd < 3) {
            EXPECT_EQ(r.body->constraints, RigidbodyConstraints::None) << "revived: free to ride";
            r.w.RunFor(1.0f);
            EXPECT_GT(Vector3::Distance(r.vehicle->transform().position(), HazardRig::kStartPos), 1.0f)
                << "riding on from the start";
        } else {
            r.w.RunFor(3.0f);
            ASSERT_TRUE(r.Active("panelGamefail"));
            EXPECT_LT(Vector3::Distance(r.vehicle->transform().position(), met), 1e-4f)
                << "failed: it never sank";
        }
    }
}

// The failure panel says what ended the run: the first cause of the run, until a revive.
TEST(PointerTest, AFailureSaysWhatEndedTheRun) {
    struct Case {
        HazardRig::Mode mode;
        std::vector<std::string> contacts; // in order; "DeadEnd" enters, the others collide
        int deadEndsBefore;                // Pointer1::count before (Water)
        const char* why;
    };
    const Case cases[] = {
        {HazardRig::Sky, {"Bomb"}, 0, "Blown up by a bomb"},
        {HazardRig::Water, {"NewHurdles"}, 0, "Crashed into a hurdle"},
        {HazardRig::Water, {"Barrel"}, 0, "Blown up by a barrel"},
        {HazardRig::Sky, {"DeadEnd"}, 0, "Fell off the road"},
        {HazardRig::Water, {"DeadEnd"}, 2, "Fell into the water"},
        {HazardRig::Water, {"DeadEnd"}, 0, ""}, // revived: nothing failed
        {HazardRig::Sky, {"Bomb", "DeadEnd"}, 0, "Blown up by a bomb"},
        {HazardRig::Water, {"Barrel", "DeadEnd"}, 2, "Blown up by a barrel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.contacts.front() << " then " << c.contacts.size() - 1
                                          << " more, " << c.deadEndsBefore << " dead ends before");
        HazardRig r(c.mode);
        Pointer1::count = c.deadEndsBefore;
        for (const std::string& tag : c.contacts) {
            if (tag == "DeadEnd")
                r.pointer->OnTriggerEnter(*r.Tagged(tag));
            else
                Collide(r, tag.c_str());
            r.w.RunFor(0.2f);
        }
        r.w.RunFor(3.5f);
        EXPECT_EQ(r.gm->failWhy(), c.why);
    }
    // The countdown running out.
    HazardRig r(HazardRig::Water);
    Timer1::levelTimer = 0.3f;
    r.w.RunFor(3.0f);
    EXPECT_EQ(r.gm->failWhy(), "Time's up");
    r.gm->Revive();
    EXPECT_EQ(r.gm->failWhy(), "") << "a revive starts the run over";
}

// The first end of a run decides it: what the vehicle touches afterwards neither revives a lost
// level, nor finishes it, nor loses a finished one. (first contact, then a second, what shows.)
TEST(PointerTest, NoLaterContactOverturnsAnEndedRun) {
    struct Case {
        HazardRig::Mode mode;
        const char* first;  // "Barrel" / "Bomb" / "NewHurdles" collide; "Finish" stays
        const char* second; // "DeadEnd" enters; "Finish" stays; others collide
        bool failed;        // the run's end: failed (game-over panel) or completed
    };
    const Case cases[] = {
        {HazardRig::Water, "Barrel", "DeadEnd", true},     // the wreck rolls into the water
        {HazardRig::Water, "NewHurdles", "DeadEnd", true}, // dropped in while frozen
        {HazardRig::Sky, "Bomb", "Finish", true},          // rolled over the line after a blast
        {HazardRig::Water, "Bomb", "Finish", true},
        {HazardRig::Sky, "Finish", "Bomb", false}, // a bomb touched past the line
        {HazardRig::Water, "Finish", "Barrel", false},
        {HazardRig::Water, "Finish", "DeadEnd", false},
    };
    const auto touch = [](HazardRig& r, const std::string& tag) {
        if (tag == "Finish")
            r.pointer->OnTriggerStay(*r.Tagged(tag));
        else if (tag == "DeadEnd")
            r.pointer->OnTriggerEnter(*r.Tagged(tag));
        else
            Collide(r, tag.c_str());
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message()
                     << (k.mode == HazardRig::Water ? "Water " : "Sky ") << k.first << " then " << k.second);
        HazardRig r(k.mode);
        r.vehicle->transform().SetPosition({3, 0, 40}); // away from the start
        r.w.Frames(2);
        touch(r, k.first);
        r.w.RunFor(0.2f);
        touch(r, k.second);
        r.w.RunFor(10.0f);
        EXPECT_EQ(r.Active("gameover"), k.failed);
        EXPECT_EQ(r.Active("panelGameCompleat"), !k.failed);
        EXPECT_EQ(r.coins(), k.failed ? 0 : 50);
        EXPECT_FALSE(r.Active("panelGamefail")) << "no level failure on top";
        EXPECT_EQ(Pointer1::count, 0) << "no revive";
        EXPECT_GT(Vector3::Distance(r.vehicle->transform().position(), HazardRig::kStartPos), 10.0f)
            << "not put back at the start";
        if (k.first == std::string("Finish")) {
            EXPECT_FALSE(r.Active("explosion"));
            EXPECT_TRUE(r.Tagged("Bomb")) << "the bomb was not set off";
        }
    }
}

TEST(PointerTest, WaterDeadEndCountStartsAgainWithTheNextLevelLoad) {
    HazardRig r(HazardRig::Water);
    r.pointer->OnTriggerEnter(*r.Tagged("DeadEnd"));
    r.w.RunFor(1.2f);
    ASSERT_EQ(Pointer1::count, 1);
    r.Load();
    EXPECT_EQ(Pointer1::count, 0);
    // And the first dead end of the new load revives again.
    r.pointer->OnTriggerEnter(*r.Tagged("DeadEnd"));
    r.w.RunFor(1.2f);
    EXPECT_EQ(Pointer1::count, 1);
    EXPECT_FALSE(r.Active("panelGamefail"));
    Pointer1::count = 2;
    ResetRunValues();
    EXPECT_EQ(Pointer1::count, 0) << "application start";
}

TEST(PointerTest, WaterFlipReleasesTheCameraForHalfASecond) {
    HazardRig r(HazardRig::Water);
    const double t0 = Time::time;
    r.pointer->OnTriggerEnter(*r.Tagged("flip"));
    EXPECT_EQ(Debug::Lines().back().text, "flip");
    EXPECT_FALSE(r.cam->enabled());
    RunUntil(r, t0, 0.5);
    EXPECT_FALSE(r.cam->enabled());
    r.w.Frame();
    EXPECT_TRUE(r.cam->enabled());
    EXPECT_FALSE(r.Active("gameover"));
}

TEST(PointerTest, PausedSequencesWaitForTheGameToResume) {
    HazardRig r(HazardRig::Sky);
    Collide(r, "NewHurdles");
    Time::timeScale = 0.0f;
    r.w.RunFor(5.0f);
    ExpectGameOver(r, false);
    Time::timeScale = 1.0f;
    r.w.RunFor(1.5f + kDt);
    ExpectGameOver(r, true);
}

// The pause menu deactivates the vehicle; a sequence paused during its wait still comes to its
// end after the resume: (mode, contact, what shows at the end).
TEST(PointerTest, APauseDuringAHazardsWaitOnlyHoldsIt) {
    struct Case {
        HazardRig::Mode mode;
        const char* tag;
        const char* endsWith; // the panel up at the end
    };
    const Case cases[] = {
        {HazardRig::Sky, "Bomb", "gameover"},
        {HazardRig::Water, "NewHurdles", "gameover"},
        {HazardRig::Water, "Barrel", "gameover"},
        {HazardRig::Sky, "DeadEnd", "panelGamefail"},
        {HazardRig::Water, "Finish", "panelGameCompleat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        HazardRig r(c.mode);
        if (std::string(c.tag) == "DeadEnd")
            r.pointer->OnTriggerEnter(*r.Tagged(c.tag));
        else if (std::string(c.tag) == "Finish")
            r.pointer->OnTriggerStay(*r.Tagged(c.tag));
        else
            Collide(r, c.tag);
        r.w.RunFor(0.3f);
        r.gm->ClickPause();
        r.w.RunFor(3.0f);
        EXPECT_FALSE(r.Active(c.endsWith)) << "held while paused";
        r.gm->clickResume();
        r.w.RunFor(8.0f); // past the longest: the Water finish's 5.1 s left, then 2 s to its panel
        EXPECT_TRUE(r.Active(c.endsWith));
    }
}

// The vehicle parked in a real finish volume: reported every physics step, completed once.
TEST(PointerTest, FinishStayCompletesTheLevelOnceAfterTheModesWait) {
    struct Case {
        HazardRig::Mode mode;
        double completeAt; // seconds after the first report
    };
    const Case cases[] = {{HazardRig::Sky, 2.4}, {HazardRig::Water, 5.4}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.mode == HazardRig::Water ? "Water" : "Sky");
        HazardRig r(k.mode);
        r.w.RunFor(0.5f); // settled on the ground
        ASSERT_TRUE(r.Active("panelGamePlay"));
        ASSERT_EQ(r.coins(), 0);
        GameObject* finish = r.Tagged("Finish");
        finish->transform().SetPosition(r.vehicle->transform().position());
        auto* zone = finish->AddComponent<BoxCollider>();
        zone->isTrigger = true;
        zone->size = {6, 4, 6};

        while (!r.pointer->finishStarted())
            r.w.Frame();
        const double first = Time::time;
        EXPECT_TRUE(r.Active("winconfetti"));
        if (r.water()) {
            EXPECT_FALSE(r.countdown->enabled()) << "stopped at once";
            EXPECT_EQ(r.body->drag, 0.8f);
        }
        EXPECT_FALSE(r.body->isKinematic);
        RunUntil(r, first, 0.4);
        EXPECT_FALSE(r.body->isKinematic);
        r.w.Frame();
        EXPECT_TRUE(r.body->isKinematic);
        EXPECT_EQ(r.Active("Play_panal"), !r.water()) << "Water hides the in-play HUD here";

        // GameCompleat hides the level's gameplay panel the moment it is called.
        RunUntil(r, first, k.completeAt);
        EXPECT_TRUE(r.Active("panelGamePlay"));
        r.w.Frame();
        EXPECT_FALSE(r.Active("panelGamePlay"));

        r.w.RunFor(static_cast<float>(10.0 - (Time::time - first)));
        EXPECT_TRUE(r.Active("panelGameCompleat"));
        EXPECT_EQ(r.coins(), 50) << "completed exactly once (level 1 pays 50)";
        if (r.water()) {
            EXPECT_FALSE(r.Active("TimerExplosion")) << "time did not run out";
        }
    }
}

TEST(PointerTest, WaterFinishOutlastsARunningOutCountdown) {
    HazardRig r(HazardRig::Water);
    Timer1::levelTimer = 2.0f; // would run out during the finish wait
    r.pointer->OnTriggerStay(*r.Tagged("Finish"));
    r.w.RunFor(8.0f); // completion at 5.4 s, its panel 2 s later
    EXPECT_FALSE(r.Active("TimerExplosion"));
    EXPECT_TRUE(r.Active("panelGameCompleat"));
    EXPECT_FALSE(r.Active("panelGamefail"));
}

} // namespace
} // namespace rb
