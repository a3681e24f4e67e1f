#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "engine/Sprite.h"
#include "platform/Share.h"

namespace Zorvik::Profile {

// The system share sheet for texts and pictures, to any app or to a named one. Every share but the
// one with a file of the caller's reports "link_share_download" when the sheet answers, whatever
// the answer. Main thread only.
class NativeShareController {
public:
    static constexpr const char* WhatsappPackage = "com.whatsapp";
    static constexpr const char* FacebookPackage = "com.facebook.katana";
    static constexpr const char* InstagramPackage = "com.instagram.android";
    static constexpr const char* ImageFileName = "Image.png";

    // The app sets them at start and clears them before the services go.
    static void UseShareSheet(Platform::ShareSheet* sheet);
    static void UseClipboard(Platform::Clipboard* clipboard);
    // Where shared pictures are written; the system's temporary directory when unset.
    static void UseImageDirectory(std::filesystem::path directory);
    static Platform::Clipboard* GetClipboard();
    // The screen as it was last drawn; the app sets it with the share sheet.
    static void UseScreenCapture(std::function<Engine::SpritePtr()> capture);
    // A picture of the screen, or null when it cannot be taken.
    static Engine::SpritePtr CaptureScreen();

    static void Share(const std::string& filePath, const std::string& content);
    static void Share(const std::string& content);
    static void ShareOnWhatsapp(const std::string& content);
    static void ShareOnFacebook(const std::string& content);
    static void ShareOnInstagram(const std::string& content);
    static void ShareImage(const Engine::Sprite& texture, const std::string& content);
    static void ShareImageOnWhatsapp(const Engine::Sprite& texture, const std::string& content);
    static void ShareImageOnFacebook(const Engine::Sprite& texture, const std::string& content);

private:
    static void Open(const Platform::ShareRequest& request, bool reportShare);
    static void OpenImage(const Engine::Sprite& texture, const std::string& content,
                          const std::string& target);
};

}  // namespace Zorvik::Profile
