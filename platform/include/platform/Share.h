#pragma once

#include <functional>
#include <string>

namespace Zorvik::Platform {

struct ShareRequest {
    std::string text;
    std::string imagePath;  // empty: text only
    std::string targetApp;  // empty: let the player choose
};

// The system's share sheet and clipboard.
class ShareSheet {
public:
    virtual ~ShareSheet() = default;

    // done tells whether the content was shared.
    virtual void Show(const ShareRequest& request, std::function<void(bool shared)> done) = 0;
    virtual std::string ClipboardText() const = 0;
    virtual void SetClipboardText(const std::string& text) = 0;
};

}  // namespace Zorvik::Platform
