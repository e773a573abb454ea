/*
 * Turns the ad enums into fixed text, one switch or test per enum, with no state. Every result
 * views a string literal, so it stays valid for the whole run and needs no freeing. The switches
 * have no default label, which lets a compiler warn about an enumerator without a case; the return
 * after each one catches values outside the enum.
 */
#include "platform/sdk/AdsSdk.h"
#include "platform/sdk/SecondAdNetwork.h"

namespace rb::ads {

std::string_view FormatName(AdFormat format) {
    switch (format) {
    case AdFormat::Banner:
        return "banner";
    case AdFormat::Interstitial:
        return "interstitial";
    case AdFormat::Rewarded:
        return "rewarded";
    case AdFormat::AppOpen:
        return "appopen";
    }
    // "?" matches no real format name, so an out-of-range value stands out.
    return "?";
}

// Corner names are camel case ("topLeft"), unlike the all-lower-case "appopen" of FormatName, so a
// text comparison must keep the case.
std::string_view PositionName(AdPosition position) {
    switch (position) {
    case AdPosition::Top:
        return "top";
    case AdPosition::Bottom:
        return "bottom";
    case AdPosition::TopLeft:
        return "topLeft";
    case AdPosition::TopRight:
        return "topRight";
    case AdPosition::BottomLeft:
        return "bottomLeft";
    case AdPosition::BottomRight:
        return "bottomRight";
    case AdPosition::Center:
        return "center";
    }
    return "?";
}

// Any value other than Foreground reads as "Background".
std::string_view AppStateName(AppState state) {
    return state == AppState::Foreground ? "Foreground" : "Background";
}

std::string_view ErrorName(InitializationError e) {
    switch (e) {
    case InitializationError::UNKNOWN:
        return "UNKNOWN";
    case InitializationError::INTERNAL_ERROR:
        return "INTERNAL_ERROR";
    case InitializationError::INVALID_ARGUMENT:
        return "INVALID_ARGUMENT";
    case InitializationError::AD_BLOCKER_DETECTED:
        return "AD_BLOCKER_DETECTED";
    }
    // Same text as the UNKNOWN enumerator, so a caller cannot tell the two apart from the name.
    return "UNKNOWN";
}

std::string_view ErrorName(LoadError e) {
    switch (e) {
    case LoadError::UNKNOWN:
        return "UNKNOWN";
    case LoadError::INITIALIZE_FAILED:
        return "INITIALIZE_FAILED";
    case LoadError::INTERNAL_ERROR:
        return "INTERNAL_ERROR";
    case LoadError::INVALID_ARGUMENT:
        return "INVALID_ARGUMENT";
    case LoadError::NO_FILL:
        return "NO_FILL";
    case LoadError::TIMEOUT:
        return "TIMEOUT";
    }
    return "UNKNOWN";
}

std::string_view ErrorName(ShowError e) {
    switch (e) {
    case ShowError::NOT_INITIALIZED:
        return "NOT_INITIALIZED";
    case ShowError::NOT_READY:
        return "NOT_READY";
    case ShowError::VIDEO_PLAYER_ERROR:
        return "VIDEO_PLAYER_ERROR";
    case ShowError::INVALID_ARGUMENT:
        return "INVALID_ARGUMENT";
    case ShowError::NO_CONNECTION:
        return "NO_CONNECTION";
    case ShowError::ALREADY_SHOWING:
        return "ALREADY_SHOWING";
    case ShowError::INTERNAL_ERROR:
        return "INTERNAL_ERROR";
    case ShowError::TIMEOUT:
        return "TIMEOUT";
    }
    // This switch has no UNKNOWN case, so an unlisted value is reported as INTERNAL_ERROR, unlike
    // the other two overloads.
    return "INTERNAL_ERROR";
}

std::string_view StateName(ShowCompletionState s) {
    switch (s) {
    case ShowCompletionState::SKIPPED:
        return "SKIPPED";
    case ShowCompletionState::COMPLETED:
        return "COMPLETED";
    case ShowCompletionState::UNKNOWN:
        return "UNKNOWN";
    }
    return "UNKNOWN";
}

} // namespace rb::ads
