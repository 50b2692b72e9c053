// Toolkit start-up and shutdown, the window classes of toolkit windows and
// the 50 ms timer that drives the timeouts.
#pragma once

#include <cstdint>

#include "platform.h"
#include "yalo.h"  // YALOPreStart, YALOMain, YALOTerm, YChooseDisplay

// A window class: the platform flags its windows get and their procedure.
struct YALO_CLASS_REC {
    const char *name;      // "YALO_CLASS", "BACKSTORE_CLASS"
    std::uint32_t flags;   // PLAT_WIN_SAVE_BITS for the backing-store class
    PlatWndProc proc;      // WNDPROC
};

// Opens the platform (YALO_BACKEND or the display found), registers the
// window classes, loads fonts and cursors, reads the screen size, sets up
// the colour table (black and white allocated) and starts the 50 ms timer.
// 0 when no display can be opened (one line on stderr says why), else 1.
// A second call while the toolkit runs does nothing and returns 1; after
// YALOStartEarly it makes the display chosen since anew (0 when it cannot).
INT16 Initialize();

// Timer procedure of the 50 ms tick: fires the expired timeouts.
void TIMERCB(int timer_id, void *data);

// The next tick comes within ms milliseconds, when that is sooner than the
// tick's period: a timeout is served when it falls due, not at the next
// regular tick. Nothing while the toolkit is not running.
void TimerTickIn(std::int64_t ms);

// The registered class of that name, or null (also before Initialize).
const YALO_CLASS_REC *FindYaloClass(const char *name);

// Builds YALOMain's argument vector: argv[0], then at most 30 of the
// following arguments, then a null entry; out must hold 32 pointers.
// Returns argc (1 + the number of words taken).
int BuildArgv(int argc, char **argv, char *out[32]);
