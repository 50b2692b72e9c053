// Fatal out-of-memory path shared by every toolkit allocation.
#pragma once

#include "yalodefs.h"

// Closes the toolkit (through the shutdown hook), prints
// "Memoria insufficiente per <size> byte!!!" on stderr and exits with status -1.
[[noreturn]] void FatalMemoryError(long size);

// The shutdown that FatalMemoryError runs first; the back end installs
// YALOTerm here at start-up. Null (the initial value) runs nothing.
void SetFatalShutdownHook(void (*shutdown)());
