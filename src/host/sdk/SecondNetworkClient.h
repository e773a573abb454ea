#pragma once
// The desktop's second ad network: the same ad client as the ads SDK's (its own source, its own
// worker thread) behind the second network's interface. Loads and the start run on the worker;
// every listener call is handed to the main thread, as this network promises. A placement holds
// at most one loaded ad, used up by its show.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "host/sdk/AdNetwork.h"
#include "platform/sdk/SecondAdNetwork.h"

namespace rb::ads {

class SecondNetworkClient final : public ISecondAdNetwork {
public:
    SecondNetworkClient(IAdSource& source, AdScreen& screen);
    ~SecondNetworkClient() override;

    bool isSupported() const override { return true; }
    void Initialize(const std::string& gameId, bool testMode, IInitializationListener* listener) override;
    void Load(const std::string& placementId, ILoadListener* listener) override;
    void Show(const std::string& placementId, IShowListener* listener) override;
    void HideBanner() override { ++bannerHides_; }
    void Forget(const void* listener) override { listeners_.erase(listener); }

    // Host side, main thread.
    AdNetwork& network() { return network_; }
    // How the next start answers (`sdk second init ok` / `fail "<message>"`).
    void SetInitAnswer(bool ok, std::string message = {});
    bool initialized() const { return initialized_; }
    bool testMode() const { return testMode_; }
    const std::string& gameId() const { return gameId_; }
    bool loaded(const std::string& placementId) const { return loaded_.count(placementId) != 0; }
    int bannerHides() const { return bannerHides_; }

private:
    // A listener's registration: calls posted for an earlier registration (a forgotten listener
    // whose address was reused) are dropped.
    uint64_t Register(const void* listener);
    template <class F>
    void Deliver(const void* listener, F&& call);

    AdNetwork network_;
    bool initOk_ = true;
    std::string initMessage_;
    bool initialized_ = false;
    bool testMode_ = false;
    std::string gameId_;
    std::map<std::string, AdCreative> loaded_;
    std::map<const void*, uint64_t> listeners_;
    uint64_t nextRegistration_ = 1;
    int bannerHides_ = 0;
};

} // namespace rb::ads
