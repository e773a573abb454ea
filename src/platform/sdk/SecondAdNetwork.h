#pragma once
// The second ad network, which stands in when the ads SDK has no interstitial or rewarded video
// ready: a platform test, start-up with a game id and a test-mode flag, and loading and showing
// named placements, each with a listener. An implementation raises every listener call on the
// main thread.
#include <string>
#include <string_view>

namespace rb::ads {

enum class InitializationError { UNKNOWN, INTERNAL_ERROR, INVALID_ARGUMENT, AD_BLOCKER_DETECTED };
enum class LoadError { UNKNOWN, INITIALIZE_FAILED, INTERNAL_ERROR, INVALID_ARGUMENT, NO_FILL, TIMEOUT };
enum class ShowError {
    NOT_INITIALIZED,
    NOT_READY,
    VIDEO_PLAYER_ERROR,
    INVALID_ARGUMENT,
    NO_CONNECTION,
    ALREADY_SHOWING,
    INTERNAL_ERROR,
    TIMEOUT
};
enum class ShowCompletionState { SKIPPED = 0, COMPLETED = 1, UNKNOWN = 2 };

std::string_view ErrorName(InitializationError e);
std::string_view ErrorName(LoadError e);
std::string_view ErrorName(ShowError e);
std::string_view StateName(ShowCompletionState s);

class IInitializationListener {
public:
    virtual ~IInitializationListener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(InitializationError error, const std::string& message) = 0;
};

class ILoadListener {
public:
    virtual ~ILoadListener() = default;
    virtual void OnFallbackAdLoaded(const std::string& placementId) = 0;
    virtual void OnFallbackAdFailedToLoad(const std::string& placementId, LoadError error,
                                          const std::string& message) = 0;
};

class IShowListener {
public:
    virtual ~IShowListener() = default;
    virtual void OnFallbackShowFailure(const std::string& placementId, ShowError error,
                                       const std::string& message) = 0;
    virtual void OnFallbackShowStart(const std::string& placementId) = 0;
    virtual void OnFallbackShowClick(const std::string& placementId) = 0;
    virtual void OnFallbackShowComplete(const std::string& placementId, ShowCompletionState state) = 0;
};

// Listeners are not owned. A listener that goes away first calls Forget(listener), after which no
// call reaches it.
class ISecondAdNetwork {
public:
    virtual ~ISecondAdNetwork() = default;
    virtual bool isSupported() const = 0;
    virtual void Initialize(const std::string& gameId, bool testMode, IInitializationListener* listener) = 0;
    virtual void Load(const std::string& placementId, ILoadListener* listener) = 0;
    virtual void Show(const std::string& placementId, IShowListener* listener) = 0;
    virtual void HideBanner() = 0;
    virtual void Forget(const void* listener) = 0;
};

} // namespace rb::ads
