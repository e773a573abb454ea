/*
 * Runs the consent flow as a chain of SDK callbacks. Start updates the consent information, an
 * update without error leads to LoadForm when a form is available, and LoadForm shows its form
 * only while consent is required. Each callback looks its script up through a weak handle before
 * using it.
 */
#include "ads/GDPRScript.h"

#include "platform/core/Debug.h"
#include "platform/sdk/Sdks.h"

namespace rb {

using namespace ads;

GDPRScript::GDPRScript() = default;
GDPRScript::~GDPRScript() = default;

namespace {
void LogFormError(const char* step, const FormError& error) {
    Debug::LogError(std::string("consent: ") + step + " failed (" + std::to_string(error.errorCode) +
                    "): " + error.message);
}
} // namespace

void GDPRScript::Start() {
    IConsentSdk* consent = Sdks::consent;
    if (!consent) return;
    ConsentRequestParameters parameters;
    parameters.tagForUnderAgeOfConsent = false;
    parameters.debugSettings.debugGeography = DebugGeography::EEA;
    parameters.debugSettings.testDeviceHashedIds = {testDeviceId};
    // The consent SDK calls back on the main thread; the weak handle drops a late answer.
    const Ref<GDPRScript> self = this;
    consent->Update(parameters, [self](const FormError* error) {
        GDPRScript* script = self.get();
        if (!script) return;
        if (error) {
            LogFormError("consent information update", *error);
            return;
        }
        if (Sdks::consent && Sdks::consent->IsConsentFormAvailable()) script->LoadForm();
    });
}

// After a dismissal this runs again, so the loop goes on until the status is no longer Required, a
// load fails or the script is gone. The form loaded last is then held without being shown.
void GDPRScript::LoadForm() {
    IConsentSdk* consent = Sdks::consent;
    if (!consent) return;
    const Ref<GDPRScript> self = this;
    consent->LoadForm([self](std::unique_ptr<ConsentForm> form, const FormError* error) {
        GDPRScript* script = self.get();
        if (!script) return;
        if (error) {
            LogFormError("consent form load", *error);
            return;
        }
        // Stored before Show, so the member and not this callback owns the form while it is on
        // screen.
        script->consentForm_ = std::move(form);
        if (!script->consentForm_ || !Sdks::consent || Sdks::consent->status() != ConsentStatus::Required)
            return;
        script->consentForm_->Show([self](const FormError* dismissError) {
            if (dismissError) LogFormError("consent form", *dismissError);
            if (GDPRScript* s = self.get()) s->LoadForm();
        });
    });
}

} // namespace rb
