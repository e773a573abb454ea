#pragma once
// Services of the application around the game: open a web or store address, quit, and the name
// of the platform it runs on. Hosts install an implementation (host/sdk); scripts use the static
// façade. With none installed, OpenURL and Quit do nothing and the platform reads "Unknown".
#include <string>
#include <string_view>

namespace rb {

class IApplicationServices {
public:
    virtual ~IApplicationServices() = default;
    virtual void OpenURL(std::string_view url) = 0;
    // A request: the host ends the application at the end of the frame.
    virtual void Quit() = 0;
    virtual std::string platform() const = 0;
};

class Application {
public:
    static void OpenURL(std::string_view url);
    static void Quit();
    static std::string platform();

    // Not owned; it must outlive its installation (set nullptr to remove it).
    static void SetServices(IApplicationServices* services) { services_ = services; }
    static IApplicationServices* services() { return services_; }

private:
    static inline IApplicationServices* services_ = nullptr;
};

} // namespace rb
