#pragma once
// The look of the sky around a scene part: while enabled on an active object, the renderer clears
// to `background` instead of the main camera's background colour (the one enabled first wins).
// A stage course carries one, so that its day, night or rain sky comes and goes with it.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EnabledList.h"
#include "platform/core/Math.h"

namespace rb {

class Environment : public Component {
public:
    Color background{0.55f, 0.70f, 0.88f, 1};
    // The light from all round that shades what the sun does not reach: from the sky above and
    // bounced off the ground below (a night is dim and blue, a noon bright and neutral).
    Color ambientSky{0.42f, 0.46f, 0.52f, 1};
    Color ambientGround{0.22f, 0.20f, 0.18f, 1};

    // The environment in force, or null: the camera decides.
    static const Environment* current() { return active_.empty() ? nullptr : active_.items().front(); }

    void OnEnable() override { active_.Add(this); }
    void OnDisable() override { active_.Remove(this); }
    ~Environment() override { active_.Remove(this); }

private:
    static inline EnabledList<Environment> active_;
};

} // namespace rb
