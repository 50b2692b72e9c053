// Headless backend: a virtual screen in memory, scripted input, virtual time.
#include "backend.h"
#include "headless/headless.h"

bool plat_headless_available() { return true; }
PlatBackend* plat_headless_create() { return nullptr; }
