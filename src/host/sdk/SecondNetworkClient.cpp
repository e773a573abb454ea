/*
 * Runs the start, loads and shows of an ad network and reports each outcome to a listener on the
 * main thread. Initialize and Load go through the network's worker and come back by
 * MainThread::Post; Show works directly on the screen and on the ads that earlier loads stored.
 * Listener calls carry a registration number that is compared again just before the call. The maps
 * and flags have no lock: jobs on the worker use only their captured values and the source, and
 * the state is changed after the hop back to the main thread.
 */
#include "host/sdk/SecondNetworkClient.h"

#include <algorithm>
#include <cctype>

#include "platform/core/MainThread.h"
#include "platform/sdk/Application.h"

namespace rb::ads {

SecondNetworkClient::SecondNetworkClient(IAdSource& source, AdScreen& screen)
    : network_("second", source, screen) {}

SecondNetworkClient::~SecondNetworkClient() {
    // Load jobs hold a pointer to network_ and fetch through it, so the worker must run dry before
    // the members go.
    network_.WaitIdle();
}

void SecondNetworkClient::SetInitAnswer(bool ok, std::string message) {
    initOk_ = ok;
    initMessage_ = std::move(message);
}

// Returns the number the listener already has, or gives it the next one. Numbers are not reused: a
// listener registered as 1, forgotten, and followed by another at the same address gets 2, so a
// call still carrying 1 no longer matches.
uint64_t SecondNetworkClient::Register(const void* listener) {
    auto [it, added] = listeners_.try_emplace(listener, nextRegistration_);
    if (added) ++nextRegistration_;
    return it->second;
}

// Runs `call` on the main thread at the next frame, if the listener is still registered as it
// was when the call was made.
template <class F>
void SecondNetworkClient::Deliver(const void* listener, F&& call) {
    // A null listener is allowed here and simply hears nothing.
    if (!listener) return;
    const uint64_t registration = Register(listener);
    MainThread::Post([this, listener, registration, call = std::forward<F>(call)]() mutable {
        auto it = listeners_.find(listener);
        if (it != listeners_.end() && it->second == registration) call();
    });
}

void SecondNetworkClient::Initialize(const std::string& gameId, bool testMode,
                                     IInitializationListener* listener) {
    gameId_ = gameId;
    testMode_ = testMode;
    // An empty id counts as not numeric, since all_of is true for an empty range. The cast to
    // unsigned char matters because isdigit is undefined for negative values.
    const bool numeric = !gameId.empty() && std::all_of(gameId.begin(), gameId.end(),
                                                        [](unsigned char c) { return std::isdigit(c) != 0; });
    // The answer is settled now, so a SetInitAnswer made after this call affects only the next
    // start. A bad id wins over the scripted answer: "12a4" fails with INVALID_ARGUMENT even when
    // initOk_ is true.
    const bool ok = initOk_ && numeric;
    const std::string message = !numeric ? "The game id must be a numeric string, got \"" + gameId + "\"."
                                : initMessage_.empty() ? std::string("Initialization failed.")
                                                       : initMessage_;
    const uint64_t registration = Register(listener);
    // The start is answered from the worker, then reaches the listener on the main thread.
    network_.worker().Post([this, listener, registration, ok, message, numeric] {
        MainThread::Post([this, listener, registration, ok, message, numeric] {
            auto it = listeners_.find(listener);
            if (it == listeners_.end() || it->second != registration) return;
            IInitializationListener* l = listener;
            if (ok) {
                // Set before the listener is told, so a Load made from inside the callback passes
                // the initialized check.
                initialized_ = true;
                l->OnInitializationComplete();
            } else {
                l->OnInitializationFailed(numeric ? InitializationError::INTERNAL_ERROR
                                                  : InitializationError::INVALID_ARGUMENT,
                                          message);
            }
        });
    });
}

void SecondNetworkClient::Load(const std::string& placementId, ILoadListener* listener) {
    if (!initialized_) {
        Deliver(listener, [listener, placementId] {
            listener->OnFallbackAdFailedToLoad(placementId, LoadError::INITIALIZE_FAILED,
                                               "The network is not initialized.");
        });
        // Nothing is fetched before the start has completed; the failure still arrives through the
        // main-thread queue, not from within this call.
        return;
    }
    const uint64_t registration = Register(listener);
    AdNetwork* net = &network_;
    network_.ScheduleLoad([this, net, listener, registration, placementId] {
        // A placement's format follows its name: a rewarded placement or an interstitial one.
        const AdFormat format =
            placementId.find("Rewarded") != std::string::npos ? AdFormat::Rewarded : AdFormat::Interstitial;
        // Fetch runs on the worker. The answer is held by a shared pointer so that the main-thread
        // call can capture it cheaply and move the creative out of it.
        auto answer = std::make_shared<AdAnswer>(net->source().Fetch(format, placementId));
        MainThread::Post([this, listener, registration, placementId, answer] {
            auto it = listeners_.find(listener);
            const bool live = it != listeners_.end() && it->second == registration;
            switch (answer->kind) {
            case AdAnswer::Kind::Fill:
                // The ad is kept even if its listener has been forgotten, because it belongs to
                // the placement. A second fill for the same placement replaces the first.
                loaded_[placementId] = std::move(answer->creative);
                if (live) listener->OnFallbackAdLoaded(placementId);
                return;
            case AdAnswer::Kind::NoFill:
                if (live)
                    listener->OnFallbackAdFailedToLoad(placementId, LoadError::NO_FILL,
                                                       "No fill for " + placementId + ".");
                return;
            case AdAnswer::Kind::Error:
                if (live)
                    listener->OnFallbackAdFailedToLoad(placementId, LoadError::INTERNAL_ERROR, answer->error);
                return;
            }
        });
    });
}

void SecondNetworkClient::Show(const std::string& placementId, IShowListener* listener) {
    AdScreen& screen = network_.screen();
    const auto fail = [&](ShowError error, std::string message) {
        Deliver(listener, [listener, placementId, error, message] {
            listener->OnFallbackShowFailure(placementId, error, message);
        });
    };
    // The checks run from the network's state to the screen's, and the first that fails is the one
    // reported. A scripted failure is asked for only when an ad is loaded.
    if (!initialized_) return fail(ShowError::NOT_INITIALIZED, "The network is not initialized.");
    auto it = loaded_.find(placementId);
    if (it == loaded_.end()) return fail(ShowError::NOT_READY, "Placement " + placementId + " is not ready.");
    if (auto scripted = screen.TakeShowFailure()) {
        // A player failure uses up the ad, so the placement needs a new load. The busy case below
        // leaves it loaded for a later try.
        loaded_.erase(it);
        return fail(ShowError::VIDEO_PLAYER_ERROR, *scripted);
    }
    if (screen.busy())
        return fail(ShowError::ALREADY_SHOWING, "Another full-screen ad is already on screen.");

    AdCreative creative = std::move(it->second);
    // Taken out before presenting, so loaded() is already false while the ad is on screen.
    loaded_.erase(it);
    AdCard card;
    card.network = network_.name();
    card.format =
        placementId.find("Rewarded") != std::string::npos ? AdFormat::Rewarded : AdFormat::Interstitial;
    card.unit = placementId;
    card.creative = creative;
    AdNetwork* net = &network_;
    // The callbacks own copies of what they need, since the card is moved away and this call
    // returns long before they run. The quartile indexes the table directly and must be 0 to 3;
    // for example, 2 sends the midpoint beacons.
    card.onQuartile = [net, creative](int q) {
        static constexpr const char* kNames[] = {"", "firstQuartile", "midpoint", "thirdQuartile"};
        net->Beacons(TrackingFor(creative, kNames[q]));
    };
    card.onCountdownEnd = [net, complete = TrackingFor(creative, "complete")] { net->Beacons(complete); };
    card.onClosed = [this, net, listener, placementId,
                     close = TrackingFor(creative, "close")](bool finished) {
        net->Beacons(close);
        Deliver(listener, [listener, placementId, finished] {
            listener->OnFallbackShowComplete(placementId, finished ? ShowCompletionState::COMPLETED
                                                                   : ShowCompletionState::SKIPPED);
        });
    };
    card.onClick = [this, listener, placementId, url = creative.clickThrough] {
        // A creative without a click-through address opens nothing, but the click is still
        // reported.
        if (!url.empty()) Application::OpenURL(url);
        Deliver(listener, [listener, placementId] { listener->OnFallbackShowClick(placementId); });
    };
    screen.Present(std::move(card));
    // Impression and start beacons go out as one batch, impressions first, once the card has been
    // handed to the screen.
    std::vector<std::string> seen = creative.impressions;
    for (auto& url : TrackingFor(creative, "start"))
        seen.push_back(std::move(url));
    network_.Beacons(std::move(seen));
    Deliver(listener, [listener, placementId] { listener->OnFallbackShowStart(placementId); });
}

} // namespace rb::ads
