#pragma once
// Where the game finds the SDKs the host installed. Not owned: an installer keeps each alive
// until it installs another one or null. Main thread only.
namespace rb {
namespace ads {
class IAdsSdk;
class ISecondAdNetwork;
class IConsentSdk;
} // namespace ads

struct Sdks {
    static inline ads::IAdsSdk* ads = nullptr;
    static inline ads::ISecondAdNetwork* second = nullptr;
    static inline ads::IConsentSdk* consent = nullptr;
};

} // namespace rb
