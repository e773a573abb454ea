/*
 * Carries out the game's ad calls with one worker thread: the main thread asks, and the worker
 * fetches the answers and raises the callbacks. A filled full-screen load yields a handle, whose
 * Show puts a card on the AdScreen; the card's callbacks then post their events and beacons to the
 * worker. Handles and jobs share a small locked block that outlives the handle, so a job that runs
 * after Destroy finds no events to raise. Banners follow the same pattern, with a state that the
 * screen draws from as well.
 */
#include "host/sdk/AdsSdkClient.h"

#include <utility>

// Sections:
//   1. full-screen handles: the shared block, showing, the card's reports
//   2. banner views
//   3. the client: start-up, loads, app state, executor, clock

#include "platform/core/MainThread.h"
#include "platform/sdk/Application.h"

namespace rb::ads {

namespace {

// ---------------------------------------------------------------------------------------------
// 1. Full-screen handles

struct FullScreenShared {
    std::mutex mutex;
    bool destroyed = false;
    bool used = false;                  // shown (or failed to show) once: a handle shows at most one time
    FullScreenEvents* events = nullptr; // the handle's; valid while not destroyed
    // Set by ShowWith and empty for formats without a reward; called when a rewarded card's
    // countdown ends.
    std::function<void(const Reward&)> onEarned;
};

// Raises an event of a live handle. Worker thread.
template <class F>
void Raise(const std::shared_ptr<FullScreenShared>& s, F&& raise) {
    // Held while the handler runs, not just for the check: otherwise the handle and its events
    // could go between the two. Destroy therefore waits for a running handler.
    std::lock_guard lock(s->mutex);
    if (!s->destroyed && s->events) raise(*s->events);
}

// What the three full-screen formats have in common. Base is the SDK's interface and brings the
// `events` member; the classes below add only their own form of Show.
template <class Base>
class FullScreenImpl : public Base {
public:
    FullScreenImpl(AdNetwork& network, AdFormat format, std::string unit, AdCreative creative)
        : network_(network), format_(format), unit_(std::move(unit)), creative_(std::move(creative)),
          shared_(std::make_shared<FullScreenShared>()) {
        shared_->events = &this->events;
    }
    // The events live in Base, which is destroyed after this body, so the shared pointer to them
    // is cleared while they still exist.
    ~FullScreenImpl() override { Destroy(); }

    // Speaks for the handle alone: a busy screen or a scripted failure comes to light only in
    // ShowWith.
    bool CanShowAd() const override {
        std::lock_guard lock(shared_->mutex);
        return !shared_->destroyed && !shared_->used;
    }
    // May be called again, as the destructor does after an explicit call. A card already on screen
    // stays up and still sends its beacons, but raises no more events and earns no reward.
    void Destroy() override {
        std::lock_guard lock(shared_->mutex);
        shared_->destroyed = true;
        shared_->events = nullptr;
    }

protected:
    // Main thread.
    void ShowWith(std::function<void(const Reward&)> onEarned) {
        std::string failure;
        {
            std::lock_guard lock(shared_->mutex);
            if (shared_->destroyed) return; // a destroyed ad has no events to report anything on
            if (shared_->used) failure = "The ad has already been shown; load a new one.";
            // Set before the checks below, so a show refused because the screen is busy uses up
            // the handle too.
            shared_->used = true;
            shared_->onEarned = std::move(onEarned);
        }
        AdScreen& screen = network_.screen();
        // Taken only if the handle itself could be shown; a second Show of a used handle leaves
        // the scripted failure for the next request.
        if (failure.empty())
            if (auto scripted = screen.TakeShowFailure()) failure = *scripted;
        if (failure.empty() && screen.busy()) failure = "Another full-screen ad is already on screen.";
        if (!failure.empty()) {
            // The failure is raised on the worker like the other events, not from inside Show.
            network_.worker().Post([s = shared_, failure] {
                Raise(s, [&](FullScreenEvents& e) {
                    if (e.OnAdFullScreenContentFailed) e.OnAdFullScreenContentFailed(AdError{failure});
                });
            });
            return;
        }
        // Present calls none of the card's callbacks, so the opened event below is posted ahead of
        // any click, reward or close.
        screen.Present(Card());
        std::vector<std::string> seen = creative_.impressions;
        for (auto& url : TrackingFor(creative_, "start"))
            seen.push_back(std::move(url));
        network_.worker().Post([s = shared_, value = creative_.valueMicros] {
            Raise(s, [&](FullScreenEvents& e) {
                if (e.OnAdFullScreenContentOpened) e.OnAdFullScreenContentOpened();
                if (e.OnAdImpressionRecorded) e.OnAdImpressionRecorded();
                if (value > 0 && e.OnAdPaid) e.OnAdPaid(AdValue{"USD", value});
            });
        });
        network_.Beacons(std::move(seen));
    }

private:
    AdCard Card() {
        AdCard card;
        card.network = network_.name();
        card.format = format_;
        card.unit = unit_;
        card.creative = creative_;
        AdNetwork* network = &network_;
        // Used only while this function runs, to initialise captures; the callbacks keep copies of
        // what they need.
        const AdCreative* creative = &creative_;
        const std::shared_ptr<FullScreenShared> s = shared_;
        // The card lives on the screen, which outlives the handle's network but not always the
        // handle: everything it needs is copied or shared.
        card.onQuartile = [network, creative = creative_](int q) {
            // Quartiles run from 1 to 3, so index 0 is a filler: q = 2 reports "midpoint".
            static constexpr const char* kNames[] = {"", "firstQuartile", "midpoint", "thirdQuartile"};
            network->Beacons(TrackingFor(creative, kNames[q]));
        };
        // The reward hangs on the countdown, not on the close: a 5 s card closed after 4 s never
        // gets here and earns nothing.
        card.onCountdownEnd = [network, s, rewarded = format_ == AdFormat::Rewarded,
                               complete = TrackingFor(*creative, "complete")] {
            network->Beacons(complete);
            if (!rewarded) return;
            network->worker().Post([s] {
                // onEarned is not among the events that Raise passes on, so the same check is made
                // by hand.
                std::lock_guard lock(s->mutex);
                if (!s->destroyed && s->onEarned) s->onEarned(Reward{"coins", 1});
            });
        };
        // The finished flag is ignored: a close is reported alike whether or not the countdown
        // ended. When it did, the reward was posted earlier.
        card.onClosed = [network, s, close = TrackingFor(*creative, "close")](bool) {
            network->Beacons(close);
            network->worker().Post([s] {
                Raise(s, [](FullScreenEvents& e) {
                    if (e.OnAdFullScreenContentClosed) e.OnAdFullScreenContentClosed();
                });
            });
        };
        // Without an address nothing opens, but the click event is still raised.
        card.onClick = [network, s, url = creative_.clickThrough] {
            if (!url.empty()) Application::OpenURL(url);
            network->worker().Post([s] {
                Raise(s, [](FullScreenEvents& e) {
                    if (e.OnAdClicked) e.OnAdClicked();
                });
            });
        };
        return card;
    }

    AdNetwork& network_;
    AdFormat format_;
    std::string unit_;
    AdCreative creative_;
    std::shared_ptr<FullScreenShared> shared_;
};

class InterstitialImpl final : public FullScreenImpl<InterstitialAd> {
public:
    using FullScreenImpl::FullScreenImpl;
    // The card posts a reward only for AdFormat::Rewarded, so the empty callback is not called.
    void Show() override { ShowWith(nullptr); }
};

class AppOpenImpl final : public FullScreenImpl<AppOpenAd> {
public:
    using FullScreenImpl::FullScreenImpl;
    void Show() override { ShowWith(nullptr); }
};

class RewardedImpl final : public FullScreenImpl<RewardedAd> {
public:
    using FullScreenImpl::FullScreenImpl;
    void Show(std::function<void(const Reward&)> onEarned) override { ShowWith(std::move(onEarned)); }
};

// Leads from the interface a load promises to the class that implements it. The general template
// has no body, so a load of any other ad type does not compile.
template <class Ad>
struct ImplOf;
template <>
struct ImplOf<InterstitialAd> {
    using type = InterstitialImpl;
};
template <>
struct ImplOf<AppOpenAd> {
    using type = AppOpenImpl;
};
template <>
struct ImplOf<RewardedAd> {
    using type = RewardedImpl;
};

// ---------------------------------------------------------------------------------------------
// 2. Banner views. The state is shared with the screen (which draws it) and the worker's jobs;
// events are raised under the state's lock, after checking that the view is not destroyed.

struct BannerShared {
    // Held by the screen too, until banners() next finds it destroyed, so it can outlive the view.
    std::shared_ptr<BannerState> state;
    BannerEvents* events = nullptr; // guarded by state->mutex; null once destroyed
};

// For callers that do not hold the state's lock. LoadAd's job and Impress already hold it and call
// the handlers directly, since a std::mutex cannot be locked twice by one thread.
template <class F>
void RaiseBanner(const std::shared_ptr<BannerShared>& b, F&& raise) {
    std::lock_guard lock(b->state->mutex);
    if (!b->state->destroyed && b->events) raise(*b->events);
}

class BannerImpl final : public BannerView {
public:
    BannerImpl(AdNetwork& network, const std::string& unit, AdSize size, AdPosition position)
        : network_(network), shared_(std::make_shared<BannerShared>()) {
        // Filled in without the lock: the screen and the worker cannot reach it before AddBanner
        // below.
        auto state = std::make_shared<BannerState>();
        state->network = network.name();
        state->unit = unit;
        state->size = size;
        state->position = position;
        shared_->state = state;
        shared_->events = &events;
        // Weak, because the state stores onClick and BannerShared owns the state: a shared pointer
        // here would close a cycle and neither would be freed.
        std::weak_ptr<BannerShared> weak = shared_;
        AdNetwork* net = &network_;
        state->onClick = [weak, net] {
            auto b = weak.lock();
            if (!b) return;
            std::string url;
            {
                // The worker may be replacing the creative, so the address is copied under the
                // lock and opened after it is released.
                std::lock_guard lock(b->state->mutex);
                url = b->state->creative.clickThrough;
            }
            if (!url.empty()) Application::OpenURL(url);
            // A click opens the advertiser's page over the game; on a desktop that is the
            // browser, so the full-screen content opens and closes with the click.
            net->worker().Post([b] {
                RaiseBanner(b, [](BannerEvents& e) {
                    if (e.OnAdClicked) e.OnAdClicked();
                    if (e.OnAdFullScreenContentOpened) e.OnAdFullScreenContentOpened();
                    if (e.OnAdFullScreenContentClosed) e.OnAdFullScreenContentClosed();
                });
            });
        };
        network.screen().AddBanner(state);
    }
    ~BannerImpl() override { Destroy(); }

    void LoadAd(const AdRequest& request) override {
        (void)request;
        {
            std::lock_guard lock(shared_->state->mutex);
            if (shared_->state->destroyed) return;
            shared_->state->requested = true;
        }
        AdNetwork* net = &network_;
        network_.ScheduleLoad([net, b = shared_] {
            const std::string unit = b->state->unit; // fixed since construction
            // Fetched without the lock, so a slow source does not block Hide, Destroy or the
            // drawing. The view may be destroyed meanwhile, hence the check that follows.
            AdAnswer answer = net->source().Fetch(AdFormat::Banner, unit);
            std::vector<std::string> seen;
            {
                std::lock_guard lock(b->state->mutex);
                if (b->state->destroyed || !b->events) return;
                BannerEvents& e = *b->events;
                // A load that fails changes neither `loaded` nor the creative, so a banner filled
                // earlier keeps its picture.
                if (answer.kind != AdAnswer::Kind::Fill) {
                    const std::string message =
                        answer.kind == AdAnswer::Kind::NoFill ? "No fill." : answer.error;
                    if (e.OnBannerAdLoadFailed) e.OnBannerAdLoadFailed(AdError{message});
                    return;
                }
                b->state->loaded = true;
                b->state->creative = std::move(answer.creative);
                if (e.OnBannerAdLoaded) e.OnBannerAdLoaded();
                // A banner filled while hidden has not been seen yet; Show records its impression
                // later.
                if (!b->state->hidden) seen = Impress(*b);
            }
            // Reported after the lock is released, for the same reason as the fetch.
            for (const std::string& url : seen)
                net->source().Beacon(url);
        });
    }
    void Show() override {
        std::vector<std::string> seen;
        {
            std::lock_guard lock(shared_->state->mutex);
            shared_->state->hidden = false;
            // With nothing loaded yet there is no impression to record: the load's job does it
            // when the fill arrives and the view is not hidden.
            if (!shared_->state->loaded || shared_->state->destroyed || shared_->state->impressed) return;
        }
        network_.worker().Post([b = shared_, net = &network_] {
            std::vector<std::string> urls;
            {
                std::lock_guard lock(b->state->mutex);
                // Checked again because things may have changed before the job runs: of two Show
                // calls in quick succession, the second job finds `impressed` set and reports
                // nothing.
                if (b->state->destroyed || !b->events || b->state->impressed || b->state->hidden) return;
                urls = Impress(*b);
            }
            for (const std::string& url : urls)
                net->source().Beacon(url);
        });
    }
    void Hide() override {
        std::lock_guard lock(shared_->state->mutex);
        shared_->state->hidden = true;
    }
    // Clears the events under the lock, so no handler is running or can start once this returns.
    // The screen drops the state at its next banners() call.
    void Destroy() override {
        std::lock_guard lock(shared_->state->mutex);
        shared_->state->destroyed = true;
        shared_->state->loaded = false;
        shared_->events = nullptr;
    }

private:
    // The first time a loaded banner is displayed. Under the state's lock, on the worker;
    // returns the impression addresses to report.
    static std::vector<std::string> Impress(BannerShared& b) {
        // Both callers have checked that `events` is not null. The addresses are returned rather
        // than reported here, so that no beacon is sent under the lock.
        b.state->impressed = true;
        if (b.events->OnAdImpressionRecorded) b.events->OnAdImpressionRecorded();
        if (b.state->creative.valueMicros > 0 && b.events->OnAdPaid)
            b.events->OnAdPaid(AdValue{"USD", b.state->creative.valueMicros});
        return b.state->creative.impressions;
    }

    AdNetwork& network_;
    std::shared_ptr<BannerShared> shared_;
};

} // namespace

// ---------------------------------------------------------------------------------------------
// 3. The client

AdsSdkClient::AdsSdkClient(IAdSource& source, AdScreen& screen) : network_("ads", source, screen) {}

// Jobs on the worker use raw pointers to the network and must finish before it goes. Loads still
// held back by a latency are dropped without a callback.
AdsSdkClient::~AdsSdkClient() {
    network_.WaitIdle();
}

void AdsSdkClient::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    network_.worker().Post([onComplete = std::move(onComplete)] {
        if (onComplete) onComplete(InitializationStatus{true});
    });
}

std::unique_ptr<BannerView> AdsSdkClient::CreateBannerView(const std::string& unitId, AdSize size,
                                                           AdPosition position) {
    return std::make_unique<BannerImpl>(network_, unitId, size, position);
}

// One body for the three formats. `Ad` picks the handle's class and `format` what is fetched and
// whether a reward is due, so the two must agree.
template <class Ad>
void AdsSdkClient::LoadFullScreen(AdFormat format, const std::string& unitId, const AdRequest& request,
                                  LoadCallback<Ad> onLoaded) {
    // Noted at the call, before any latency, so TakeRequests returns them in the order made.
    // Banner loads are not noted.
    requests_.push_back(request);
    AdNetwork* net = &network_;
    network_.ScheduleLoad([net, format, unitId, onLoaded = std::move(onLoaded)] {
        AdAnswer answer = net->source().Fetch(format, unitId);
        if (!onLoaded) return;
        switch (answer.kind) {
        case AdAnswer::Kind::Fill:
            // Ownership of the new handle passes to the callback; a null error marks success.
            onLoaded(
                std::make_unique<typename ImplOf<Ad>::type>(*net, format, unitId, std::move(answer.creative)),
                nullptr);
            return;
        case AdAnswer::Kind::NoFill: {
            // Lives on this stack, so the pointer is good only during the callback.
            const AdError error{"No fill."};
            onLoaded(nullptr, &error);
            return;
        }
        case AdAnswer::Kind::Error: {
            const AdError error{answer.error};
            onLoaded(nullptr, &error);
            return;
        }
        }
    });
}

void AdsSdkClient::LoadInterstitial(const std::string& unitId, const AdRequest& request,
                                    LoadCallback<InterstitialAd> onLoaded) {
    LoadFullScreen<InterstitialAd>(AdFormat::Interstitial, unitId, request, std::move(onLoaded));
}

void AdsSdkClient::LoadRewarded(const std::string& unitId, const AdRequest& request,
                                LoadCallback<RewardedAd> onLoaded) {
    LoadFullScreen<RewardedAd>(AdFormat::Rewarded, unitId, request, std::move(onLoaded));
}

void AdsSdkClient::LoadAppOpen(const std::string& unitId, ScreenOrientation orientation,
                               const AdRequest& request, LoadCallback<AppOpenAd> onLoaded) {
    (void)orientation; // the desktop window has one orientation
    LoadFullScreen<AppOpenAd>(AdFormat::AppOpen, unitId, request, std::move(onLoaded));
}

void AdsSdkClient::SetAppStateListener(std::function<void(AppState)> listener) {
    appStateListener_ = std::move(listener);
}

void AdsSdkClient::NotifyAppState(AppState state) {
    if (!appStateListener_) return;
    // The job takes its own copy, so replacing the listener later does not affect a state already
    // posted.
    network_.worker().Post([listener = appStateListener_, state] { listener(state); });
}

// The way back for handlers, which run on the worker, to code that must run on the main thread.
void AdsSdkClient::RunOnMainThread(std::function<void()> work) {
    MainThread::Post(std::move(work));
}

// The offset shifts the time the game sees without touching the system clock.
std::chrono::system_clock::time_point AdsSdkClient::Now() const {
    return std::chrono::system_clock::now() + clockOffset_;
}

// Leaves the list empty, so each request is handed out once.
std::vector<AdRequest> AdsSdkClient::TakeRequests() {
    return std::exchange(requests_, {});
}

} // namespace rb::ads
