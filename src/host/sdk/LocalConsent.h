#pragma once
// The desktop's consent SDK. A desktop is not placed in any region, so consent is not required
// and no form is offered, unless a test or the runner scripts another answer. Callbacks are
// handed to the main thread, as the consent SDK promises.
#include <optional>
#include <string>

#include "platform/sdk/ConsentSdk.h"

namespace rb::ads {

class LocalConsent final : public IConsentSdk {
public:
    void Update(const ConsentRequestParameters& parameters,
                std::function<void(const FormError*)> onUpdated) override;
    bool IsConsentFormAvailable() const override { return formAvailable_; }
    ConsentStatus status() const override { return status_; }
    void LoadForm(std::function<void(std::unique_ptr<ConsentForm>, const FormError*)> onLoaded) override;

    // Scripted answers.
    void SetStatus(ConsentStatus status, bool formAvailable) {
        status_ = status;
        formAvailable_ = formAvailable;
    }
    void FailNext(std::string message) { failNext_ = std::move(message); }
    const ConsentRequestParameters& lastParameters() const { return last_; }
    int formsShown() const { return formsShown_; }
    int formsLoaded() const { return formsLoaded_; }

private:
    class Form;
    ConsentStatus status_ = ConsentStatus::NotRequired;
    bool formAvailable_ = false;
    std::optional<std::string> failNext_;
    ConsentRequestParameters last_;
    int formsShown_ = 0;
    int formsLoaded_ = 0;
};

} // namespace rb::ads
