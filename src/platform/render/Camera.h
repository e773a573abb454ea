#pragma once
// A point of view for the host's renderer. Headless runs keep the values (scripts widen the field
// of view with speed, switch cameras on and off) without drawing anything.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EnabledList.h"
#include "platform/core/Math.h"

namespace rb {

class Camera : public Component {
public:
    // Vertical field of view in degrees.
    float fieldOfView = 60.0f;
    // Clip distances in metres.
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    // Cameras draw in increasing depth; the highest one ends on top.
    float depth = 0.0f;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

    // The first enabled camera on an active object tagged "MainCamera" (in the order they were
    // enabled), or nullptr.
    static Camera* main();
    // Every enabled camera on an active object, in the order they were enabled. The host draws
    // them sorted by depth.
    static const std::vector<Camera*>& allCameras() { return enabled_.items(); }

    ~Camera() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static inline EnabledList<Camera> enabled_;
};

} // namespace rb
