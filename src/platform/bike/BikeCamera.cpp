#include "platform/bike/BikeCamera.h"

#include "platform/bike/BikeControl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"

namespace rb {

void BikeCamera::Start() {
    target_ = a >= 0 && a < static_cast<int>(targets.size()) ? targets[static_cast<std::size_t>(a)] : nullptr;
    rider_ = b >= 0 && b < static_cast<int>(riders.size()) ? riders[static_cast<std::size_t>(b)] : nullptr;
}

void BikeCamera::CameraSwitch() {
    int views = 0;
    if (GameObject* t = target_.get())
        if (auto* control = ControlOf(*t))
            views = static_cast<int>(control->bikeSetting.cameraSwitchView.size());
    ++Switch;
    if (Switch > views) Switch = 0;
}

BikeControl* BikeCamera::ControlOf(GameObject& t) {
    // Looked up by type once per target; again only once the one found is gone.
    BikeControl* c = control_.get();
    if (!c || controlOf_.get() != &t) {
        c = t.GetComponent<BikeControl>();
        control_ = c;
        body_ = t.GetComponent<Rigidbody>();
        controlOf_ = &t;
    }
    return c;
}

void BikeCamera::LateUpdate() {
    GameObject* t = target_.get();
    if (!t) return;
    Transform& self = transform();
    const float dt = Time::deltaTime;
    BikeControl* control = ControlOf(*t);
    if (control && control->crash) {
        GameObject* rider = rider_.get();
        if (!rider) rider = control->bikeSetting.bikerMan.get();
        if (rider) self.LookAt(rider->transform().position());
        return;
    }
    if (control && control->wheelsOnGround() > 0) clearance_.Stood(t->transform().position().y);
    if (Switch > 0 && control) {
        const auto& views = control->bikeSetting.cameraSwitchView;
        const std::size_t k = static_cast<std::size_t>(Switch - 1);
        if (k < views.size())
            if (GameObject* view = views[k].get()) {
                self.SetPosition(
                    clearance_.Keep(view->transform().position(), dt, groundMask, body_.get(), water.get()));
                self.SetRotation(Quaternion::Lerp(self.rotation(), view->transform().rotation(), 5.0f * dt));
                return;
            }
    }
    // Its own heading is the one it set last frame unless something else turned it since. Read
    // back from the turn it would differ only in rounding; beyond ±90° of pitch it reads half a
    // turn round, so then it is read back as before.
    const Quaternion was = self.rotation();
    const bool unturned = ownSet_ && was.x == ownRotation_.x && was.y == ownRotation_.y &&
                          was.z == ownRotation_.z && was.w == ownRotation_.w && Angle == ownAngle_ &&
                          std::fabs(Angle) < 90.0f;
    const float own = unturned ? ownYaw_ : was.eulerYaw();
    const float yaw = Mathf::SmoothDampAngle(own, t->transform().rotation().eulerYaw(), yVelocity_, smooth,
                                             Mathf::Infinity, dt);
    self.SetEulerAngles({Angle, yaw, 0});
    const Quaternion now = self.rotation();
    ownSet_ = true;
    ownRotation_ = now;
    ownAngle_ = Angle;
    ownYaw_ = Mathf::Repeat(yaw, 360.0f);
    const Vector3 dir = now * Vector3::back();
    self.SetPosition(clearance_.Keep(t->transform().position() + Vector3(0, height, 0) + dir * distance, dt,
                                     groundMask, body_.get(), water.get()));
}

} // namespace rb
