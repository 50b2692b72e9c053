// The window procedure of every toolkit window: platform messages become
// toolkit events, handed to the router.
#pragma once

#include <cstdint>

#include "platform.h"
#include "yalodefs.h"

// Window procedure of "YALO_CLASS" and "BACKSTORE_CLASS": builds one event
// from the message, routes it with YProcessEvent and returns 0, except for
// the messages whose answer the platform reads (activation, palette).
std::intptr_t WNDPROC(const PlatMsg *msg);

// Fills *event from an input or window message as WNDPROC would, without
// palette handling and without routing; 1 when the message gives an event
// (move, size, focus, close, keys, characters, pointer), else 0.
INT16 MessageToEvent(const PlatMsg *msg, YEvent *event);

// Paint bracketing around one E_EXPOSE of the window's invalid rectangle.
void ProcessPaint(PlatWindow window);
// 1 while ProcessPaint hands a window's paint to the router, else 0.
int InWindowPaint();
// Adds the rectangle (window client coordinates) to the window's invalid
// part: its next paint covers it, once however many marks came first.
void MarkForPaint(Window window, INT16 x, INT16 y, INT16 width, INT16 height);
