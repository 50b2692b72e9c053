// The toolkit's message loops: main loop, nested modal loop, event pump and
// event peek. Timeouts fire from whichever loop is running.
#pragma once

#include "platform.h"
#include "yalo.h"  // YMainLoop, YLoopWhileFlag, YLoopWhileEvents, YPeekEvent

// One step of every loop: key-downs are converted (and only translated into
// a character message when the conversion gives 0); everything else is dispatched.
void PumpMessage(PlatMsg *msg);
// Warping the pointer is not offered on this platform; accepted and ignored.
void MouseWarp();
