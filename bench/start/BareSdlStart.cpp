// The yardstick of the start benchmark: what any SDL program pays to show its first frame (SDL with a
// window and renderer, one font, one line of text, one presented frame), then it exits. Given a number of
// seconds it goes on presenting that frame 60 times a second for so long: the idle benchmark's yardstick.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    const char* fontPath = argc > 1 && *argv[1] ? argv[1] : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    const double seconds = argc > 2 ? std::atof(argv[2]) : 0;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "bare_sdl_start: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 720, 1280,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    TTF_Font* font = TTF_OpenFont(fontPath, 32);
    if (!renderer || !font) {
        std::fprintf(stderr, "bare_sdl_start: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Surface* text = TTF_RenderUTF8_Blended(font, "Play as guest", SDL_Color{255, 255, 255, 255});
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, text);
    const Uint64 start = SDL_GetPerformanceCounter();
    const double ticksPerFrame = static_cast<double>(SDL_GetPerformanceFrequency()) / 60;
    const auto frames = static_cast<Uint64>(seconds * 60);
    for (Uint64 frame = 0; frame == 0 || frame < frames; ++frame) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        const SDL_Rect where{100, 600, text->w, text->h};
        SDL_RenderCopy(renderer, texture, nullptr, &where);
        SDL_RenderPresent(renderer);
        const auto due = start + static_cast<Uint64>(static_cast<double>(frame + 1) * ticksPerFrame);
        const Uint64 now = SDL_GetPerformanceCounter();
        if (frame + 1 < frames && now < due)
            SDL_Delay(static_cast<Uint32>((due - now) * 1000 / SDL_GetPerformanceFrequency()));
    }
    SDL_DestroyTexture(texture);
    SDL_FreeSurface(text);
    TTF_CloseFont(font);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    TTF_Quit();
    SDL_Quit();
    return 0;
}
