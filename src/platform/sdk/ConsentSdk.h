#pragma once
// The consent SDK: updating the user's consent information, loading and showing the consent form,
// and the consent status. An implementation raises its callbacks on the main thread.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rb::ads {

enum class DebugGeography { Disabled, EEA, NotEEA };
enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };

struct ConsentDebugSettings {
    DebugGeography debugGeography = DebugGeography::Disabled;
    std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
    ConsentDebugSettings debugSettings;
};

struct FormError {
    int errorCode = 0;
    std::string message;
};

class ConsentForm {
public:
    virtual ~ConsentForm() = default;
    // `onDismissed` receives null, or the error when the form could not be shown.
    virtual void Show(std::function<void(const FormError*)> onDismissed) = 0;
};

class IConsentSdk {
public:
    virtual ~IConsentSdk() = default;
    virtual void Update(const ConsentRequestParameters& parameters,
                        std::function<void(const FormError*)> onUpdated) = 0;
    virtual bool IsConsentFormAvailable() const = 0;
    virtual ConsentStatus status() const = 0;
    virtual void LoadForm(std::function<void(std::unique_ptr<ConsentForm>, const FormError*)> onLoaded) = 0;
};

} // namespace rb::ads
