#pragma once

#include <string>

namespace Zorvik::Platform {

// The device the game runs on.
class Device {
public:
    virtual ~Device() = default;

    // Stable for the installation.
    virtual std::string UniqueId() = 0;
    virtual std::string AppVersion() const = 0;
    virtual void Vibrate() = 0;
    // Opens an address outside the game, in the system's browser.
    virtual void OpenUrl(const std::string& url) = 0;
    virtual void Quit() = 0;
};

}  // namespace Zorvik::Platform
