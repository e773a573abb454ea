/*
 * Checks a mesh name against the five built-in shapes by exact, case-sensitive match, so "Box" or
 * an empty name gives false.
 */
#include "platform/render/MeshRenderer.h"

#include <array>

namespace rb {

bool IsBuiltinMesh(std::string_view name) {
    static constexpr std::array<std::string_view, 5> kBuiltin = {"box", "sphere", "cylinder", "capsule",
                                                                 "plane"};
    for (std::string_view b : kBuiltin)
        if (b == name) return true;
    return false;
}

} // namespace rb
