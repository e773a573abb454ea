#pragma once
// The bridge to classes of the device's native side: a class found by name, and its static
// methods called without arguments. Hosts install an implementation; with none installed every
// lookup fails. Main thread only.
#include <memory>
#include <string>
#include <string_view>

#include "platform/sdk/ServicePlatform.h"

namespace rb {

class INativeClass {
public:
    virtual ~INativeClass() = default;
    virtual const std::string& Name() const = 0;
    // Throws services::ServiceError when the class has no such method or the call fails.
    virtual void CallStatic(std::string_view method) = 0;
};

class INativeBridge {
public:
    virtual ~INativeBridge() = default;
    // Throws services::ServiceError when the class is not there.
    virtual std::shared_ptr<INativeClass> FindClass(std::string_view name) = 0;
};

class NativeBridge {
public:
    // Not owned: the installer keeps it alive until it installs another one or null.
    static void Set(INativeBridge* bridge) { bridge_ = bridge; }
    static INativeBridge* Get() { return bridge_; }
    // The installed bridge's class of that name; throws ServiceError when there is no bridge or no
    // such class.
    static std::shared_ptr<INativeClass> FindClass(std::string_view name);

private:
    static inline INativeBridge* bridge_ = nullptr;
};

} // namespace rb
