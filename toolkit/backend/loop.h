// The toolkit's message loops: main loop, nested modal loop, event pump and
// event peek. Timeouts fire from whichever loop is running.
#pragma once

#include "platform.h"
#include "yalodefs.h"

// One step of every loop: key-downs are converted (and only translated into
// a character message when the conversion gives 0); everything else is dispatched.
void PumpMessage(PlatMsg *msg);

// Runs until the quit message; returns 0.
int YMainLoop();
// Runs while *flag == value, testing before each message; returns the flag's
// new value, or 0 when the quit message ended it (that quit is not passed on).
int YLoopWhileFlag(INT16 *flag, INT16 value);
// Handles (discard 0) or drops every pending message without waiting; paints
// are always handled and a quit message stays queued for the loop that
// waits for it. Returns 0.
int YLoopWhileEvents(INT16 discard);
// Takes one pending message and turns it into *event without routing it;
// 1 when an event was produced, else 0 (event->type 0). Paints are handled
// on the spot; messages that give no event are dispatched.
int YPeekEvent(YEvent *event);
// Warping the pointer is not offered on this platform; accepted and ignored.
void MouseWarp();
