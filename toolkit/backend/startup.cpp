// Toolkit start-up and shutdown: window classes, fonts, cursors, screen
// size, colour table and the periodic timer.
#include "backend/startup.h"

#include <cstdio>
#include <cstring>

#include "backend/colors.h"
#include "backend/cursors.h"
#include "backend/draw.h"
#include "backend/fonts.h"
#include "backend/wndproc.h"
#include "core/memory.h"
#include "yalo.h"

namespace {

// toolkit state for the whole run
bool running = false;
int timer_id = 0;
// started by YALOStartEarly: the next Initialize makes the chosen display
// anew instead of starting again
bool started_early = false;

// the display the application chose before start-up (YChooseDisplay)
char chosen_backend[16] = "";

// window classes, registered by Initialize
YALO_CLASS_REC classes[2];
int n_classes = 0;

void RegisterClass(const char *name, std::uint32_t flags) {
    for (int i = 0; i < n_classes; ++i)
        if (std::strcmp(classes[i].name, name) == 0) return;
    classes[n_classes++] = YALO_CLASS_REC{name, flags, WNDPROC};
}

}  // namespace

const YALO_CLASS_REC *FindYaloClass(const char *name) {
    if (!name) return nullptr;
    for (int i = 0; i < n_classes; ++i)
        if (std::strcmp(classes[i].name, name) == 0) return &classes[i];
    return nullptr;
}

void TIMERCB(int, void *) {
    YTimeVal now;
    if (YTimeoutPending(&now)) YCallTimeoutCallbacks(&now);
}

void TimerTickIn(std::int64_t ms) {
    if (timer_id) plat_timer_due_in(timer_id, unsigned(ms < 0 ? 0 : ms > 50 ? 50 : ms));
}

void YChooseDisplay(const char *backend, INT16 screen_width, INT16 screen_height) {
    if (running && !started_early) return;
    std::snprintf(chosen_backend, sizeof chosen_backend, "%s", backend ? backend : "");
    plat_set_headless_screen(screen_width, screen_height);
}

void YChooseDisplayWithoutPixels() {
    if (!running || started_early) plat_set_headless_pixels(false);
}

// The display chosen since YALOStartEarly, made anew: only a headless one
// can be, and only while no window exists.
static INT16 RemakeChosenDisplay() {
    started_early = false;
    if (std::strcmp(chosen_backend, "headless") != 0 || !plat_headless_reopen()) {
        std::fprintf(stderr, "yalo: the display chosen cannot replace the one already open\n");
        return 0;
    }
    ReadScreenSize();
    return 1;
}

INT16 YALOStartEarly() {
    if (running) return 1;
    if (!Initialize()) return 0;
    started_early = true;
    return 1;
}

void YALOLoadFixedGlyphs() {
    if (running) MeasureFixedFonts();
}

INT16 Initialize() {
    if (running) return started_early ? RemakeChosenDisplay() : 1;
    if (!plat_open(chosen_backend[0] ? chosen_backend : nullptr)) return 0;
    RegisterClass("YALO_CLASS", 0);
    RegisterClass("BACKSTORE_CLASS", PLAT_WIN_SAVE_BITS);
    LoadFonts();
    LoadCursors();
    InitDrawing();  // screen size into max_x, max_y
    InitColors();   // counters, table, palette, black and white
    SetFatalShutdownHook(YALOTerm);
    timer_id = plat_timer_start(50, TIMERCB, nullptr);
    running = true;
    return 1;
}

void YALOTerm() {
    if (!running) return;
    running = false;
    started_early = false;
    UnloadFonts();
    DestroyCursors();  // shows the arrow first
    plat_timer_stop(timer_id);
    timer_id = 0;
    TermDrawing();  // cached pen and brush, open target
    TermColors();
    plat_post_quit(0);
}

int BuildArgv(int argc, char **argv, char *out[32]) {
    int n = 0;
    out[n++] = argc > 0 && argv[0] ? argv[0] : const_cast<char *>("");
    for (int i = 1; i < argc && n <= 30; ++i) out[n++] = argv[i];
    out[n] = nullptr;
    return n;
}
