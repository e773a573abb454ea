#pragma once
// What the two vehicle contact handlers (Pointer in Sky-mode scenes, Pointer1 in Water-mode
// scenes) share: their scene fields, the dispatch of a contact by the other object's tag through
// the mode's table, and the reactions both modes run alike. Every reaction is a delayed sequence
// in scaled game time, kept by the level's controller so that a pause (which deactivates the
// vehicle) only holds it; none checks whether another one already ran.
#include <span>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace rb {

class AudioSource;
class BikeAnimation;
class BikeCamera;
class Countdown;
class GameObject;
class LevelController;
class Rigidbody;

class HazardContacts : public Component {
public:
    enum class Contact { Collision, TriggerEnter, TriggerStay };
    enum class Reaction { Blast, HurdleCrash, BarrelBlast, DeadEnd, FlipRelease, Finish };
    // One row of a mode's table: a contact of this kind with an object of this tag (exact).
    struct Rule {
        std::string_view tag;
        Contact contact;
        Reaction reaction;
    };

    Ref<Rigidbody> body; // the vehicle's own, found at creation
    Ref<BikeAnimation> anim;
    Ref<BikeCamera> cam; // disabled, it stops following the vehicle
    Ref<GameObject> explosion;
    Ref<GameObject> gameover;
    Ref<Countdown> time; // the vehicle's own countdown, found at creation (none in Sky scenes)
    Ref<GameObject> Play_panal;
    Ref<AudioSource> source; // crash sound: enabling it plays it, disabling stops it

    void Awake() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnTriggerEnter(GameObject& other) override;
    void OnTriggerStay(GameObject& other) override;

    // The finish sequence has started in this level run; later finish reports start nothing.
    bool finishStarted() const { return finishStarted_; }

protected:
    explicit HazardContacts(std::span<const Rule> rules) : rules_(rules) {}

    // The mode's level controller (scene-set `gm`), or null.
    virtual LevelController* controller() const = 0;
    // The mode's own reactions.
    virtual Routine DeadEnd() = 0;
    virtual Routine Finish() = 0;

    // Game-over panel up, countdown stopped, in-play HUD down.
    void GameOverStep();
    void SetCameraFollowing(bool on);
    void SetSound(bool on);
    void MakeKinematic();
    static void Show(const Ref<GameObject>& o, bool on);

private:
    void Dispatch(Contact contact, GameObject& other);
    void Run(Routine r);
    void Blast(GameObject& bomb);
    Routine AfterBlast();
    Routine HurdleCrash();
    Routine BarrelBlast();
    Routine FlipRelease();

    std::span<const Rule> rules_;
    bool finishStarted_ = false;
};

} // namespace rb
