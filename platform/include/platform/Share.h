#pragma once

#include <functional>
#include <string>

namespace Zorvik::Platform {

struct ShareRequest {
    std::string text;
    std::string imagePath;  // empty: text only
    std::string targetApp;  // a package name; empty: let the player choose
};

enum class ShareResult { Shared, NotShared, Unknown };

const char* ShareResultName(ShareResult result);

// The system's share sheet.
class ShareSheet {
public:
    virtual ~ShareSheet() = default;

    // done gets the outcome and the app the player chose (empty when unknown).
    virtual void Show(const ShareRequest& request,
                      std::function<void(ShareResult result, const std::string& chosenApp)> done) = 0;
};

// The system clipboard.
class Clipboard {
public:
    virtual ~Clipboard() = default;

    virtual std::string Text() const = 0;
    // False when the clipboard refused the text; what it held before stays.
    virtual bool SetText(const std::string& text) = 0;
};

}  // namespace Zorvik::Platform
