#pragma once
// A plain level picker for build index 0 until the real main menu exists: a button per level of
// each mode, open up to the mode's unlock key, and the coin balance. It writes the progress keys'
// defaults when they are absent, as the first menu of a fresh installation must (a level reads a
// missing "sound" as muted), and starts a level the way the menu will: the level's index in the
// mode's current-level key, time scale 1, then the mode's level scene.
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace rb {

class TypeRegistry;

class LevelMenu : public Component {
public:
    std::vector<Ref<Button>> skyButtons;   // level 1 .. 30
    std::vector<Ref<Button>> waterButtons; // level 1 .. 10
    Ref<Text> coinsText;
    int skyScene = 1;
    int waterScene = 2;

    void Start() override;

    void PlaySky(int level);
    void PlayWater(int level);

private:
    void Play(std::string_view levelKey, int level, int scene);
};

void RegisterLevelMenuTypes(TypeRegistry& registry);

} // namespace rb
