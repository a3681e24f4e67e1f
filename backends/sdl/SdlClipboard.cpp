/*
 * Reads and writes the system clipboard through SDL, giving nullopt or false when the video
 * subsystem is not running or SDL reports failure.
 */
#include <SDL.h>

#include "backends/Clipboard.h"

namespace Zorvik::Backends {

std::optional<std::string> SystemClipboardText() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return std::nullopt;
    char* text = SDL_GetClipboardText();
    if (!text) return std::nullopt;
    // SDL allocated the text, so it is copied and then released with SDL_free.
    std::string copy(text);
    SDL_free(text);
    return copy;
}

bool SetSystemClipboardText(const std::string& text) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    return SDL_SetClipboardText(text.c_str()) == 0;
}

}  // namespace Zorvik::Backends
