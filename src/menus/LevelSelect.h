#pragma once
// The fifteen-stage selection of the stage menu. It hides the lock overlays of the stages that
// "un_lock" opens, stores the picked stage (1..15) under "level" and moves on to the shop panel,
// from which the stage menu's `PlayShop` starts the play loading bar. Coming back from a stage
// through the next-stage bar ("levelnext" 2) it opens the stage panel directly. It loads no scene.
//
// The handlers `level_1` .. `level_15` are one operation, `PickLevel`, registered fifteen times
// with their number; like the stage buttons they cover, they do not test the lock.
//
// Lifetime: one per stage-menu scene.
#include <array>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "state/Keys.h"

namespace rb {

class AudioSource;
class GameObject;

class LevelSelect : public Component {
public:
    static constexpr int kStages = rb::kStages;

    Ref<GameObject> Levelpanal;
    Ref<GameObject> btn_back, btn_back_stage;
    // Lock overlays of stages 2..15: locks[k - 2] is `load_k` (stage 1 has none).
    std::array<Ref<GameObject>, kStages - 1> locks;
    Ref<GameObject> StagePanal, ShopPanel, BikeShop;

    void Start() override;
    void Update() override;

    void initlizePlayerPrafrance();
    void LockOrUnlockCheck();
    void back_level();
    // The handler `level_<stage>`, stage 1..15.
    void PickLevel(int stage);

private:
    Ref<AudioSource> click_;
};

} // namespace rb
