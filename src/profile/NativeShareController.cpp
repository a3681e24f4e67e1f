/*
 * Hands texts and pictures to the platform's share sheet. The sheet, clipboard, picture directory
 * and screen capture sit in file-level variables filled by the Use setters, so all callers work
 * with one set. Text shares go straight to Open, while picture shares pass through OpenImage,
 * which writes a PNG first and gives Open its path. Open is the one place that calls the sheet;
 * its callback logs the answer and, where asked, reports the share.
 */
#include "profile/NativeShareController.h"

#include "analytics/AnalyticsEventsManager.h"
#include "backends/ImageEncoder.h"
#include "engine/Log.h"

namespace Zorvik::Profile {

namespace {

Platform::ShareSheet* sheet = nullptr;
Platform::Clipboard* clipboard = nullptr;
std::filesystem::path imageDirectory;
std::function<Engine::SpritePtr()> screenCapture;

// The error_code overload does not throw: if no temporary directory is found its path is empty,
// and the result is the bare file name, relative to the working directory. The name is fixed, so
// every picture share uses the same path within a directory.
std::filesystem::path ImagePath() {
    std::error_code error;
    const auto directory =
        imageDirectory.empty() ? std::filesystem::temp_directory_path(error) : imageDirectory;
    return directory / NativeShareController::ImageFileName;
}

}  // namespace

void NativeShareController::UseShareSheet(Platform::ShareSheet* given) { sheet = given; }

void NativeShareController::UseClipboard(Platform::Clipboard* given) { clipboard = given; }

void NativeShareController::UseImageDirectory(std::filesystem::path directory) {
    imageDirectory = std::move(directory);
}

Platform::Clipboard* NativeShareController::GetClipboard() { return clipboard; }

void NativeShareController::UseScreenCapture(std::function<Engine::SpritePtr()> capture) {
    screenCapture = std::move(capture);
}

Engine::SpritePtr NativeShareController::CaptureScreen() { return screenCapture ? screenCapture() : nullptr; }

void NativeShareController::Open(const Platform::ShareRequest& request, bool reportShare) {
    // Without a sheet no callback ever runs, so the share is neither shown nor reported.
    if (!sheet) {
        Engine::Log::Warning("Share result: no share sheet, selected app: ", request.targetApp);
        return;
    }
    // The callback copies the flag and holds no reference to the request, so it stays valid if the
    // sheet answers after Open has returned.
    sheet->Show(request, [reportShare](Platform::ShareResult result, const std::string& chosenApp) {
        Engine::Log::Info("Share result: ", Platform::ShareResultName(result), ", selected app: ", chosenApp);
        if (reportShare) Analytics::AnalyticsEventsManager::TriggerLinkShareDownloadEvent();
    });
}

void NativeShareController::Share(const std::string& filePath, const std::string& content) {
    // The request takes the text first and the file second, the reverse of this method's
    // parameters. Both arguments are strings, so a swap is easy to miss.
    Open({content, filePath, {}}, false);
}

void NativeShareController::Share(const std::string& content) { Open({content, {}, {}}, true); }

void NativeShareController::ShareOnWhatsapp(const std::string& content) {
    Open({content, {}, WhatsappPackage}, true);
}

void NativeShareController::ShareOnFacebook(const std::string& content) {
    Open({content, {}, FacebookPackage}, true);
}

void NativeShareController::ShareOnInstagram(const std::string& content) {
    Open({content, {}, InstagramPackage}, true);
}

void NativeShareController::OpenImage(const Engine::Sprite& texture, const std::string& content,
                                      const std::string& target) {
    const std::filesystem::path path = ImagePath();
    if (!Backends::EncodePng(texture, path)) {
        // The text still goes: a lost picture should not cost the player the share.
        Engine::Log::Warning("Share image could not be written to ", path.string());
        Open({content, {}, target}, true);
        return;
    }
    Open({content, path.string(), target}, true);
}

void NativeShareController::ShareImage(const Engine::Sprite& texture, const std::string& content) {
    OpenImage(texture, content, {});
}

void NativeShareController::ShareImageOnWhatsapp(const Engine::Sprite& texture, const std::string& content) {
    OpenImage(texture, content, WhatsappPackage);
}

void NativeShareController::ShareImageOnFacebook(const Engine::Sprite& texture, const std::string& content) {
    OpenImage(texture, content, FacebookPackage);
}

}  // namespace Zorvik::Profile
