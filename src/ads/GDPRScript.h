#pragma once
// The consent step beside the ad controller: updates the user's consent information (with debug
// settings that place one test device in the EEA), loads the consent form when one is available,
// shows it while consent is required, and loads a fresh form after each dismissal. Errors are
// logged as error lines; nothing reads the result and no ad request waits for it.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/sdk/ConsentSdk.h"

namespace rb {

class GDPRScript : public Component {
public:
    GDPRScript();
    ~GDPRScript() override;

    // Debug settings (scene data): the device id that counts as in the EEA.
    std::string testDeviceId = "RIDGEBACK-TEST-DEVICE";

    void Start() override;
    void LoadForm();

private:
    std::unique_ptr<ads::ConsentForm> consentForm_;
};

} // namespace rb
