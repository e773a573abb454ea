/*
 * Turns a VAST answer into an ad with one picture, or into "no ad" or an error that says why.
 * ParseVast walks the XML from the root down and stops at the first required part that is missing,
 * so an ad is returned only when it has a valid duration and a PNG or JPEG address. Optional parts
 * such as impressions, tracking and click-through may be absent. The parser keeps no state between
 * calls.
 */
#include "host/sdk/Vast.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>

namespace rb::ads {
namespace {

// Text content with surrounding white space (and CDATA) taken off.
std::string Trimmed(const pugi::xml_node& node) {
    // child_value gives the first text or CDATA child. Only when that is empty are the values of
    // all such children joined.
    std::string s = node.child_value();
    if (s.empty())
        for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
            if (c.type() == pugi::node_cdata || c.type() == pugi::node_pcdata) s += c.value();
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// The cast to unsigned char is needed because tolower is undefined for negative char values.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

VastResult Failure(std::string why) {
    VastResult r;
    r.kind = VastResult::Kind::Error;
    r.error = std::move(why);
    return r;
}

constexpr const char* kEvents[] = {"start",         "firstQuartile", "midpoint",
                                   "thirdQuartile", "complete",      "close"};

} // namespace

// Accepts exactly 8 characters, or 12 with milliseconds: "00:01:30.500" gives 60 + 30 + 0.5 =
// 90.5. `seconds` is written only on success.
bool ParseVastDuration(std::string_view text, double& seconds) {
    int h = 0, m = 0, s = 0, ms = 0;
    auto number = [&](std::string_view part, int& out, std::size_t digits) {
        if (part.size() != digits && !(digits == 0 && !part.empty())) return false;
        auto [p, ec] = std::from_chars(part.data(), part.data() + part.size(), out);
        // The whole part must be consumed, so "1x" fails although from_chars would read the 1.
        return ec == std::errc() && p == part.data() + part.size();
    };
    // The size test comes first, since the colons are then read by index.
    if (text.size() < 8 || text[2] != ':' || text[5] != ':') return false;
    if (!number(text.substr(0, 2), h, 2) || !number(text.substr(3, 2), m, 2) ||
        !number(text.substr(6, 2), s, 2))
        return false;
    if (text.size() > 8) {
        // Three digits are required after the point, so "00:00:05.5" is refused.
        if (text[8] != '.' || text.size() != 12 || !number(text.substr(9, 3), ms, 3)) return false;
    }
    if (m > 59 || s > 59) return false;
    seconds = h * 3600.0 + m * 60.0 + s + ms / 1000.0;
    return true;
}

VastResult ParseVast(std::string_view xml) {
    pugi::xml_document doc;
    // load_buffer copies the text, so `xml` need not outlive the parse or be null-terminated.
    const pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed)
        return Failure(std::string("the VAST answer is not XML: ") + parsed.description() + " at offset " +
                       std::to_string(parsed.offset));
    const pugi::xml_node vast = doc.child("VAST");
    if (!vast)
        return Failure("the answer is XML but not VAST (its root is <" +
                       std::string(doc.first_child().name()) + ">)");
    const pugi::xml_node ad = vast.child("Ad");
    // A VAST root without an Ad is a valid answer meaning no fill, so it is kept apart from the
    // errors.
    if (!ad) {
        VastResult r;
        r.kind = VastResult::Kind::NoAd;
        return r;
    }
    if (ad.child("Wrapper")) return Failure("VAST wrapper ads are not supported; serve an InLine ad");
    const pugi::xml_node inLine = ad.child("InLine");
    if (!inLine) return Failure("the VAST ad has no InLine element");

    VastAd out;
    out.creative.adId = ad.attribute("id").value();
    out.creative.title = Trimmed(inLine.child("AdTitle"));
    // Blank impressions are skipped, so no empty address is ever sent as a beacon.
    for (pugi::xml_node i = inLine.child("Impression"); i; i = i.next_sibling("Impression"))
        if (std::string url = Trimmed(i); !url.empty()) out.creative.impressions.push_back(url);

    // Takes the first Creative that has a Linear child; others, such as companions, are passed
    // over. A missing Creatives element gives a null node and the loop does not run.
    pugi::xml_node linear;
    for (pugi::xml_node c = inLine.child("Creatives").child("Creative"); c && !linear;
         c = c.next_sibling("Creative"))
        linear = c.child("Linear");
    if (!linear) return Failure("the VAST ad has no Linear creative");

    const std::string duration = Trimmed(linear.child("Duration"));
    if (!ParseVastDuration(duration, out.creative.durationSeconds))
        return Failure("the VAST Duration '" + duration + "' is not HH:MM:SS or HH:MM:SS.mmm");

    for (pugi::xml_node t = linear.child("TrackingEvents").child("Tracking"); t;
         t = t.next_sibling("Tracking")) {
        const char* event = t.attribute("event").value();
        const std::string url = Trimmed(t);
        if (url.empty()) continue;
        // Events outside kEvents are dropped. The match is case-sensitive, and several addresses
        // for one event are all kept in document order.
        for (const char* known : kEvents)
            if (std::strcmp(event, known) == 0) out.creative.tracking.emplace_back(known, url);
    }
    out.creative.clickThrough = Trimmed(linear.child("VideoClicks").child("ClickThrough"));

    std::string otherTypes;
    for (pugi::xml_node m = linear.child("MediaFiles").child("MediaFile"); m;
         m = m.next_sibling("MediaFile")) {
        const std::string type = Lower(m.attribute("type").value());
        if (type == "image/png" || type == "image/jpeg" || type == "image/jpg") {
            // "image/jpg" is stored as "image/jpeg", so users of mediaType have two values to
            // handle.
            out.mediaType = type == "image/png" ? "image/png" : "image/jpeg";
            out.mediaUrl = Trimmed(m);
            // The first picture with an address wins; one with a blank address is passed over and
            // the search goes on.
            if (!out.mediaUrl.empty()) break;
        }
        // Collected only for the error text: a video and an untyped file give "video/mp4, (no
        // type)".
        otherTypes += (otherTypes.empty() ? "" : ", ") + (type.empty() ? std::string("(no type)") : type);
    }
    if (out.mediaUrl.empty())
        return Failure(otherTypes.empty() ? "the VAST ad has no MediaFile"
                                          : "the VAST ad has no picture to show (media types: " + otherTypes +
                                                "; a PNG or JPEG is needed)");
    VastResult r;
    r.kind = VastResult::Kind::Ad;
    r.ad = std::move(out);
    return r;
}

} // namespace rb::ads
