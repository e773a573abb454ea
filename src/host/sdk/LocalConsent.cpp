/*
 * Answers consent requests from scripted state and hands the results to callbacks through
 * MainThread::Post. Update and LoadForm share one pending failure, used up by whichever is called
 * first. A loaded Form writes back to the LocalConsent that made it, so that object must outlive
 * the form.
 */
#include "host/sdk/LocalConsent.h"

#include <utility>

#include "platform/core/MainThread.h"

namespace rb::ads {

// Showing the form stands for the user answering it: consent is then obtained.
class LocalConsent::Form final : public ConsentForm {
public:
    explicit Form(LocalConsent& owner) : owner_(owner) {}
    void Show(std::function<void(const FormError*)> onDismissed) override {
        ++owner_.formsShown_;
        // Set before the callback is posted, so onDismissed already reads Obtained.
        owner_.status_ = ConsentStatus::Obtained;
        MainThread::Post([onDismissed = std::move(onDismissed)] {
            if (onDismissed) onDismissed(nullptr);
        });
    }

private:
    LocalConsent& owner_;
};

void LocalConsent::Update(const ConsentRequestParameters& parameters,
                          std::function<void(const FormError*)> onUpdated) {
    last_ = parameters;
    std::optional<std::string> failure = std::exchange(failNext_, std::nullopt);
    MainThread::Post([failure, onUpdated = std::move(onUpdated)] {
        if (!onUpdated) return;
        if (failure) {
            // The error lives only for this call, so a handler that needs it later must copy it.
            const FormError error{1, *failure};
            onUpdated(&error);
        } else {
            onUpdated(nullptr);
        }
    });
}

void LocalConsent::LoadForm(std::function<void(std::unique_ptr<ConsentForm>, const FormError*)> onLoaded) {
    ++formsLoaded_;
    std::optional<std::string> failure = std::exchange(failNext_, std::nullopt);
    // A captured unique_ptr would make the lambda move-only; the shared_ptr around it keeps the
    // lambda copyable.
    auto form =
        std::make_shared<std::unique_ptr<ConsentForm>>(failure ? nullptr : std::make_unique<Form>(*this));
    MainThread::Post([failure, form, onLoaded = std::move(onLoaded)] {
        if (!onLoaded) return;
        if (failure) {
            const FormError error{2, *failure};
            onLoaded(nullptr, &error);
        } else {
            onLoaded(std::move(*form), nullptr);
        }
    });
}

} // namespace rb::ads
