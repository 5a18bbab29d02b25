// An empty SDL2 window, the yardstick of the desktop start benchmark: the
// window the game opens (same size, hints, flags and renderer), one frame
// cleared and presented, then exit. Whatever the game takes beyond this to
// show its first frame is its own start-up.
//
// With --picture the frame also shows one blended rectangle and one
// blended textured quad over the window: the least a frame with pictures
// costs (a software OpenGL such as Mesa's llvmpipe compiles a shader for
// each kind of drawing the first time it meets it).

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
    const bool picture = argc > 1 && std::strcmp(argv[1], "--picture") == 0;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "empty_window: %s\n", SDL_GetError());
        return 4;
    }
    SDL_Window* window = SDL_CreateWindow("empty", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr) {
        std::fprintf(stderr, "empty_window: %s\n", SDL_GetError());
        return 4;
    }
    SDL_SetWindowMinimumSize(window, 180, 320);
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer == nullptr) {
        std::fprintf(stderr, "empty_window: %s\n", SDL_GetError());
        return 4;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_Texture* texture = nullptr;
    if (picture) {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, 200, 120, 60, 128);
        const SDL_Rect box{20, 20, 300, 300};
        SDL_RenderFillRect(renderer, &box);
        std::vector<Uint32> pixels(540 * 960);
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = 0x80000000u | static_cast<Uint32>(i * 2654435761u >> 8);
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 540, 960);
        if (texture != nullptr) {
            SDL_UpdateTexture(texture, nullptr, pixels.data(), 540 * 4);
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        }
    }
    SDL_RenderPresent(renderer);
    if (texture != nullptr) SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
