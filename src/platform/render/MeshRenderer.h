#pragma once
// What a scene object looks like: a mesh by name and the material it is drawn with. Data only;
// the desktop host draws it, headless runs just keep the values scripts read and write.
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rb {

// The look of a surface. Each renderer owns its own copy, so a script tinting one bike's paint
// leaves every other object alone.
struct Material {
    Color color = Color::white();
    // Texture by name (content/textures/<name>.png); empty: plain colour.
    std::string mainTexture;
    // Texture-space offset and tiling, in texture widths; scrolling belts animate the offset.
    Vector2 mainTextureOffset{0, 0};
    Vector2 mainTextureScale{1, 1};
};

class MeshRenderer : public Component {
public:
    // A built-in shape ("box", "sphere", "cylinder", "capsule", "plane"), unit-sized and centred
    // on the object, or the name of a course piece mesh the host knows.
    std::string mesh = "box";
    Material material;
    bool castShadows = true;
};

// True for the shapes every host can draw without a mesh file.
bool IsBuiltinMesh(std::string_view name);

} // namespace rb
