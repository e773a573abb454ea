/*
 * Validates scripted ad commands and turns them into calls on an AdSystem. Check judges the words
 * alone and needs no system; Execute relies on that verdict and dereferences parsed values without
 * testing them, so it must run only on words for which Check returned an empty string. Answers for
 * loads go into the two sources this object owns. Latency, the init answer and the clock shift are
 * sent to the live system and also kept in members, from which ApplyTo brings a new system to the
 * same state. Actions on the screen or the app state are passed on and not kept.
 */
#include "app/RunnerSdk.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "host/sdk/AdSystem.h"

namespace rb {

using namespace ads;

// A new subcommand also belongs in Check, in Execute or Query, and in the list that ends Check's
// last message.
const char* const kRunnerSdkHelp =
    R"(  sdk ads <banner|interstitial|rewarded|appopen> fill|nofill|error "<message>"
                                how the ads SDK answers loads of that kind from now on (default
                                fill); loads are answered on the network's worker thread and reach
                                the game at the next frame
  sdk second <placement> fill|nofill|error "<message>"
                                the same for a placement of the second network
  sdk second init ok|fail "<message>"
                                how the second network's next start answers
  sdk latency <seconds>         loads of both networks are answered after that much unscaled time
  sdk showing                   {"showing":null} or {"showing":{"network":"ads" or "second",
                                "format":...,"unit":...}}
  sdk finish                    the full-screen ad on screen plays to its end (a rewarded video
                                reports the reward, then closes); the game hears it next frame
  sdk close                     the ad on screen is closed early (no reward)
  sdk failshow "<message>"      the next show request of either network fails with that message
  sdk app background|foreground app-state notification to the ads SDK
  sdk banners                   {"banners":{"top":{...},"topLeft":{...},"rect":{...}}}, each with
                                requested, loaded, visible
  sdk clock <+hours>            moves the ads SDK's clock (app-open expiry) by that many hours
)";

namespace {

// Serves both the hours of the clock and the seconds of latency. std::from_chars refuses a leading
// plus, so one is dropped first. The whole word must be consumed: 4h fails, although hours already
// holds 4 by then. The isfinite test is needed because from_chars reads inf and nan as numbers.
bool ParseHours(const std::string& s, double& hours) {
    std::string_view v = s;
    if (!v.empty() && v.front() == '+') v.remove_prefix(1);
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), hours);
    return ec == std::errc() && p == v.data() + v.size() && !v.empty() && std::isfinite(hours);
}

// Compares with FormatName, so a script uses the same words that the showing query prints.
std::optional<AdFormat> FormatFrom(const std::string& s) {
    for (AdFormat f : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen})
        if (FormatName(f) == s) return f;
    return std::nullopt;
}

std::optional<AdAnswer::Kind> KindFrom(const std::string& s) {
    if (s == "fill") return AdAnswer::Kind::Fill;
    if (s == "nofill") return AdAnswer::Kind::NoFill;
    if (s == "error") return AdAnswer::Kind::Error;
    return std::nullopt;
}

// "fill" | "nofill" | "error <message>": a[at] and what follows it.
std::string CheckAnswer(const std::vector<std::string>& a, std::size_t at, const std::string& usage) {
    if (a.size() <= at || !KindFrom(a[at])) return usage + ": expected fill, nofill or error \"<message>\"";
    const bool error = a[at] == "error";
    // For at = 3, fill and nofill need 4 words in all and error needs 5, its message included.
    if (a.size() != at + (error ? 2 : 1))
        return usage + (error ? ": error takes one message" : ": " + a[at] + " takes nothing after it");
    return {};
}

Json BannerJson(AdSystem& system, AdPosition position) {
    Json b = {{"requested", false}, {"loaded", false}, {"visible", false}};
    if (auto banner = system.screen().BannerAt(position)) {
        // Held for all three reads, so the flags describe one moment even if another thread is
        // changing the banner.
        std::lock_guard lock(banner->mutex);
        b["requested"] = banner->requested;
        b["loaded"] = banner->loaded;
        b["visible"] = banner->loaded && !banner->hidden;
    }
    return b;
}

} // namespace

// Needs at least two words: with fewer, a[1] would not exist and the unsigned n would wrap round.
std::string RunnerSdk::Check(const std::vector<std::string>& a) {
    const std::string& sub = a[1];
    const std::size_t n = a.size() - 2; // arguments after the subcommand
    if (sub == "ads") {
        if (n < 1 || !FormatFrom(a[2])) return "sdk ads: expected banner, interstitial, rewarded or appopen";
        return CheckAnswer(a, 3, "sdk ads " + a[2]);
    }
    if (sub == "second") {
        if (n < 1) return "sdk second: expected a placement or init";
        // init is taken before placements, so a placement of that name cannot be given an answer;
        // other placement names are accepted unchecked.
        if (a[2] == "init") {
            if (n == 2 && a[3] == "ok") return {};
            if (n == 3 && a[3] == "fail") return {};
            return "sdk second init: expected ok or fail \"<message>\"";
        }
        return CheckAnswer(a, 3, "sdk second " + a[2]);
    }
    if (sub == "latency") {
        double s = 0;
        // ParseHours accepts a sign, so negative values and a plus are refused here. An empty word
        // already fails in ParseHours, so front() has a character to read.
        if (n != 1 || !ParseHours(a[2], s) || s < 0 || a[2].front() == '+')
            return "sdk latency: expected seconds (a number >= 0)";
        return {};
    }
    if (sub == "clock") {
        double h = 0;
        if (n != 1 || !ParseHours(a[2], h)) return "sdk clock: expected hours (+4, 0.5, -1)";
        return {};
    }
    if (sub == "failshow") return n == 1 ? "" : "sdk failshow: expected one message";
    if (sub == "app") {
        if (n == 1 && (a[2] == "background" || a[2] == "foreground")) return {};
        return "sdk app: expected background or foreground";
    }
    if (sub == "showing" || sub == "banners" || sub == "finish" || sub == "close")
        return n == 0 ? "" : "sdk " + sub + ": takes no arguments";
    return "sdk: unknown subcommand '" + sub +
           "' (ads, second, latency, showing, finish, close, failshow, app, banners, clock)";
}

// Load answers are absent here because they live in ads_ and second_. The clock receives the sum
// of the run's shifts: after +4 and -1, a new system is moved once, by 10800 seconds.
void RunnerSdk::ApplyTo(AdSystem& system) const {
    system.SetLatency(latency_);
    system.second().SetInitAnswer(initOk_, initMessage_);
    system.ads().MoveClock(clock_);
}

Json RunnerSdk::Query(const std::string& sub, AdSystem& system) {
    if (sub == "showing") {
        const AdCard* card = system.screen().card();
        if (!card) return {{"showing", nullptr}};
        return {{"showing",
                 {{"network", card->network}, {"format", FormatName(card->format)}, {"unit", card->unit}}}};
    }
    return {{"banners",
             {{"top", BannerJson(system, AdPosition::TopRight)},
              {"topLeft", BannerJson(system, AdPosition::TopLeft)},
              {"rect", BannerJson(system, AdPosition::BottomLeft)}}}};
}

std::optional<Json> RunnerSdk::Execute(const std::vector<std::string>& a, AdSystem& system) {
    const std::string& sub = a[1];
    if (IsQuery(sub)) return Query(sub, system);
    if (sub == "ads") {
        ads_.SetAnswer(*FormatFrom(a[2]), *KindFrom(a[3]), a.size() > 4 ? a[4] : "");
    } else if (sub == "second" && a[2] == "init") {
        initOk_ = a[3] == "ok";
        initMessage_ = a.size() > 4 ? a[4] : "";
        system.second().SetInitAnswer(initOk_, initMessage_);
    } else if (sub == "second") {
        second_.SetPlacementAnswer(a[2], *KindFrom(a[3]), a.size() > 4 ? a[4] : "");
    } else if (sub == "latency") {
        double s = 0;
        ParseHours(a[2], s);
        latency_ = s;
        system.SetLatency(s);
    } else if (sub == "clock") {
        double h = 0;
        ParseHours(a[2], h);
        // Rounded to whole seconds: 0.5 gives 1800 and -1 gives -3600. The live system gets only
        // this step, while clock_ keeps the sum for ApplyTo.
        const auto by = std::chrono::seconds(static_cast<int64_t>(std::llround(h * 3600.0)));
        clock_ += by;
        system.ads().MoveClock(by);
    } else if (sub == "failshow") {
        system.screen().FailNextShow(a[2]);
    } else if (sub == "app") {
        system.ads().NotifyAppState(a[2] == "foreground" ? AppState::Foreground : AppState::Background);
    } else if (sub == "finish") {
        system.screen().Finish();
    } else if (sub == "close") {
        system.screen().Close();
    }
    return std::nullopt;
}

} // namespace rb
