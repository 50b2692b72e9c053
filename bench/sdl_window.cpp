// The least a program on SDL does before its first frame is shown: start
// SDL's video with the hints the sdl backend sets, open one window, fill it,
// show it, end. bench/startup.sh times it beside curvix under Xvfb, which
// tells how much of curvix's start-up is SDL's own.
//   sdl_window [width height]      (default 673 439, curvix's window)
#include <SDL.h>
#include <unistd.h>

#include <cstdlib>

int main(int argc, char** argv) {
    const int w = argc > 2 ? std::atoi(argv[1]) : 673, h = argc > 2 ? std::atoi(argv[2]) : 439;
    if (std::getenv("DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* win = SDL_CreateWindow("sdl_window", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h,
                                       SDL_WINDOW_HIDDEN);
    if (!win) return 1;
    SDL_ShowWindow(win);
    SDL_Surface* surface = SDL_GetWindowSurface(win);
    if (!surface) return 1;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0xC0, 0xC0, 0xC0));
    SDL_UpdateWindowSurface(win);
    _exit(0);  // as curvix with YALO_EXIT_AT_FIRST_FRAME=1
}
