/*
 * Checks scripted service commands, carries them out on a ServiceHost, and lists the analytics
 * events of the run. Execute ignores the parsers' results, so it must run only after Check
 * returned an empty string for the same words. Started notes the analytics session of the host it
 * is given; Analytics later keeps just the stored events of the noted sessions, so a session that
 * never went through Started contributes no names.
 */
#include "app/RunnerServices.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "host/sdk/ServiceHost.h"

namespace rb {

const char* const kRunnerServicesHelp =
    R"(  sdk remote <json object>      the next remote-configuration fetch answers those values
  sdk remote offline|pending    the next fetch fails (status Failure) or is refused (Pending)
  sdk deps <status name>        the next dependency check answers that status (Available,
                                UnavailableDisabled, ..., UnavailableOther)
  sdk token "<text>"            push messaging hands out that registration token
  sdk message "<sender>"        push messaging delivers a message from that sender
  sdk stall <seconds>           the main loop sleeps that long in the next frame (the watchdog
                                reports a stall of more than 5 s)
  analytics                     {"analytics":[...]}: the names of the events this run kept in the
                                analytics queue, in order (also after expect)
)";

namespace {

// The whole word must be a number: 2s fails. The cap of 600 also bounds the millisecond value that
// Execute computes, at 600000.
bool ParseStall(const std::string& s, double& seconds) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), seconds);
    return ec == std::errc() && p == s.data() + s.size() && !s.empty() && std::isfinite(seconds) &&
           seconds >= 0 && seconds <= 600;
}

} // namespace

bool RunnerServices::Handles(const std::string& sub) {
    return sub == "remote" || sub == "deps" || sub == "token" || sub == "message" || sub == "stall";
}

std::string RunnerServices::Check(const std::vector<std::string>& a) {
    const std::string& sub = a[1];
    // Each command here is exactly three words, which is what makes a[2] readable below.
    if (a.size() != 3) return "sdk " + sub + ": takes one argument";
    const std::string& v = a[2];
    if (sub == "remote") {
        if (v == "offline" || v == "pending") return {};
        // The false argument turns parse errors into a discarded value instead of an exception.
        // That value is not an object, so broken text, arrays and plain numbers all get the same
        // refusal.
        const Json j = Json::parse(v, nullptr, false);
        if (!j.is_object()) return "sdk remote: expected a JSON object, offline or pending, got '" + v + "'";
    } else if (sub == "deps") {
        services::DependencyStatus s{};
        if (!services::ParseDependencyStatus(v, s)) return "sdk deps: unknown dependency status '" + v + "'";
    } else if (sub == "stall") {
        double seconds = 0;
        if (!ParseStall(v, seconds)) return "sdk stall: expected seconds in [0, 600], got '" + v + "'";
    }
    return {};
}

void RunnerServices::Execute(const std::vector<std::string>& a, ServiceHost& host) {
    const std::string& sub = a[1];
    const std::string& v = a[2];
    // The object's text is handed over as written; the parse in Check only tests its form.
    if (sub == "remote") {
        using S = services::LastFetchStatus;
        if (v == "offline")
            host.remote().SetNextAnswer({S::Failure, ""});
        else if (v == "pending")
            host.remote().SetNextAnswer({S::Pending, ""});
        else
            host.remote().SetNextAnswer({S::Success, v});
    } else if (sub == "deps") {
        services::DependencyStatus s{};
        services::ParseDependencyStatus(v, s);
        host.SetNextDependencyStatus(s);
    } else if (sub == "token") {
        host.push().DeliverToken(v);
    } else if (sub == "message") {
        host.push().DeliverMessage(v);
    } else if (sub == "stall") {
        double seconds = 0;
        ParseStall(v, seconds);
        // The cast drops fractions of a millisecond: 0.25 becomes 250 and 0.0015 becomes 1.
        host.StallNextFrame(std::chrono::milliseconds(static_cast<long long>(seconds * 1000.0)));
    }
}

void RunnerServices::Started(ServiceHost& host) {
    if (AnalyticsQueue* q = host.analyticsQueue()) sessions_.push_back(q->session());
}

Json RunnerServices::Analytics(ServiceHost& host) const {
    Json names = Json::array();
    AnalyticsQueue* q = host.analyticsQueue();
    if (!q) return {{"analytics", names}};
    // Events are read back from the file, so the queue is flushed first; otherwise the newest
    // could be missing.
    q->Flush();
    std::vector<StoredEvent> events;
    std::string error;
    // The file may hold events of sessions outside this run, so each event's session is looked up.
    // A failed read gives an empty list.
    if (AnalyticsQueue::ReadEvents(q->file(), 0, events, error))
        for (const StoredEvent& e : events)
            if (std::find(sessions_.begin(), sessions_.end(), e.session) != sessions_.end())
                names.push_back(e.name);
    return {{"analytics", names}};
}

} // namespace rb
