#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/Device.h"
#include "platform/Recorder.h"

namespace Zorvik::Platform {

// The desktop as the device: the id lives in the data directory, URLs open through xdg-open.
class DesktopDevice final : public Device {
public:
    // quit runs when the game asks to quit; headless never starts a browser.
    DesktopDevice(PlatformRecorder& recorder, std::filesystem::path dataDir, bool headless,
                  std::function<void()> quit);

    // A random UUID kept in <dataDir>/device-id, made on first use.
    std::string UniqueId() override;
    std::string AppVersion() const override;
    void Vibrate() override;
    void OpenUrl(const std::string& url) override;
    void Quit() override;

private:
    PlatformRecorder& recorder_;
    std::filesystem::path dataDir_;
    bool headless_;
    std::function<void()> quit_;
    std::string uniqueId_;
};

// A fresh random (version 4) UUID in its usual 36-character form.
std::string NewUuid();
bool IsUuid(std::string_view text);
// Only http and https addresses may leave the game.
bool IsWebUrl(std::string_view url);

}  // namespace Zorvik::Platform
