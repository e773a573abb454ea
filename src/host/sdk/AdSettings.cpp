/*
 * Builds the ad settings in layers: the defaults, then the content file, then the data directory's
 * file, each changing only the keys it holds. A file is applied to a copy that replaces the
 * settings once all of it has been read, so one bad value discards that file as a whole and leaves
 * the earlier layers in force.
 */
#include "host/sdk/AdSettings.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace rb::ads {
namespace {

using nlohmann::json;

template <class T>
void Take(const json& j, const char* key, T& out) {
    // A missing or null key keeps the value so far; a value of the wrong type throws, and ReadInto
    // reports it.
    if (auto it = j.find(key); it != j.end() && !it->is_null()) out = it->get<T>();
}

void Apply(const json& j, AdSettings& s, const std::filesystem::path& contentDir) {
    if (auto ads = j.find("ads"); ads != j.end() && ads->is_object()) {
        Take(*ads, "server", s.adsServer);
        if (auto u = ads->find("units"); u != ads->end() && u->is_object()) {
            AdPlacements& p = s.placements;
            Take(*u, "TopBannerID", p.TopBannerID);
            Take(*u, "TopLeftBannerID", p.TopLeftBannerID);
            Take(*u, "RectBannerID", p.RectBannerID);
            Take(*u, "InterstitialID", p.InterstitialID);
            Take(*u, "InterstitialIDRes", p.InterstitialIDRes);
            Take(*u, "RewardedID", p.RewardedID);
            Take(*u, "AppOpenID", p.AppOpenID);
        }
    }
    if (auto second = j.find("second"); second != j.end() && second->is_object()) {
        Take(*second, "server", s.secondServer);
        Take(*second, "gameId", s.placements.GAME_ID);
        Take(*second, "testMode", s.placements.testMode);
    }
    Take(j, "timeoutSeconds", s.timeoutSeconds);
    Take(j, "maxDocumentBytes", s.maxDocumentBytes);
    Take(j, "maxMediaBytes", s.maxMediaBytes);
    std::string house;
    Take(j, "houseAds", house);
    // Relative to the content directory even when the key comes from the data directory's file; an
    // absolute path replaces it altogether.
    if (!house.empty()) s.houseAdsDir = (contentDir / house).string();
}

void ReadInto(const std::filesystem::path& file, AdSettings& s, const std::filesystem::path& contentDir,
              std::string& error) {
    std::ifstream in(file);
    if (!in) return;
    try {
        const json j = json::parse(in);
        AdSettings merged = s;
        Apply(j, merged, contentDir);
        if (!(merged.timeoutSeconds > 0)) throw std::runtime_error("timeoutSeconds must be above 0");
        s = merged;
    } catch (const std::exception& e) {
        // Messages are appended, so trouble in both files is told in one string.
        if (!error.empty()) error += "; ";
        error += file.string() + ": " + e.what();
    }
}

} // namespace

AdSettings LoadAdSettings(const std::string& contentDir, const std::string& dataDir, std::string& error) {
    AdSettings s;
    s.houseAdsDir = (std::filesystem::path(contentDir) / "ads/house").string();
    ReadInto(std::filesystem::path(contentDir) / "settings/ads.json", s, contentDir, error);
    // Last, so it wins: with timeoutSeconds 8 in the content file and 2 here, the result is 2.
    if (!dataDir.empty()) ReadInto(std::filesystem::path(dataDir) / "ads.json", s, contentDir, error);
    return s;
}

} // namespace rb::ads
