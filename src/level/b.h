#pragma once
// The result relay of a stage scene, which has no full level controller: it shows the stored
// stage's course, names the vehicle for the scripted course events, and relays results to its
// panels (completion, which advances the stored "level"; failure; a revive at the scene's fixed
// revive point; a reload that opens the next stage). It pays nothing, unlocks nothing, shows no
// ads and logs no analytics. The first result decides the run: a pit or a fall after the finish
// changes nothing, nor does the finish after a failure; only a revive reopens a failed run.
//
// Lifetime: one per stage scene; its stage is fixed at scene start.
#include <vector>

#include "level/LevelHelpers.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Graphic.h"

namespace rb {

class BikeCamera;
class GameObject;

class b : public Component {
public:
    // Course object of each stage, inactive in the scene, indexed by the stored "level". A stored
    // value outside the list opens entry 0 after an error line.
    std::vector<Ref<GameObject>> lvls;
    int lvl = 0; // copied from "level" at scene start
    Ref<Text> lvlNo;
    Ref<GameObject> playPanel, failPanel, complePanel;
    Ref<GameObject> Target;       // the vehicle, found at start by the tag "Player"
    Ref<GameObject> checkpoinPos; // the revive point (scene setting, never moved)
    Ref<BikeCamera> cam;

    void Start() override;

    void levelComplete();
    void next();
    void lvlFail();
    void Revive();
    void chechpoints();

    RunOutcome outcome() const { return outcome_; }

private:
    RunOutcome outcome_ = RunOutcome::Open;
};

} // namespace rb
