#pragma once

#include <string>

#include "engine/Event.h"

namespace Zorvik::Platform {

// A secure browser view over the game, used for payment and legal pages.
class Browser {
public:
    virtual ~Browser() = default;

    // The view closes by itself once it navigates to an address starting with returnUrl (when given).
    virtual void Open(const std::string& url, const std::string& returnUrl) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;

    // Raised once per Open, with the last address the view showed.
    Engine::Event<const std::string&> OnClosed;
};

}  // namespace Zorvik::Platform
