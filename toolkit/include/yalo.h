// YALO public functions. One section per subject; each function has its
// contract on the line above it.
#pragma once

#include <cstddef>

#include "yalodefs.h"

// ---------------------------------------------------------------- memory
// The allocators never return null: when memory runs out they close the
// toolkit, print one fixed message on stderr and end the program.
// Blocks from Ymalloc, Yrealloc and Ycalloc are freed with free().

// A new block of size bytes (a size of 0 still gives a distinct block).
void *Ymalloc(std::size_t size);
// Resizes ptr to size bytes, keeping its contents; null ptr is Ymalloc(size).
void *Yrealloc(void *ptr, std::size_t size);
// A zero-filled block of count * size bytes; an overflowing product is fatal.
void *Ycalloc(std::size_t count, std::size_t size);
// A block that may be large; free it with YLongFree.
void *YLongMalloc(std::size_t size);
// Resizes a block from YLongMalloc; null ptr is YLongMalloc(size).
void *YLongRealloc(void *ptr, std::size_t size);
// Frees a block from YLongMalloc or YLongRealloc; null is ignored.
void YLongFree(void *ptr);

// ---------------------------------------------------------------- timeouts
// One-shot timeouts, kept in order of expiry and fired from the message loop
// by the periodic timer. A callback may add, refresh or remove timeouts,
// its own included.

// Schedules callback(id, data) after ms milliseconds; returns the new id (never 0).
TIMEOUT_ID YAddTimeout(CARD32 ms, YTimeoutProc callback, void *data);
// Cancels a pending timeout; an unknown id (or 0) does nothing.
void YRemoveTimeout(TIMEOUT_ID id);
// 1 when the earliest timeout has expired, else 0; fills tv (if not null) with
// the current time, except when nothing is pending.
INT16 YTimeoutPending(YTimeVal *tv);
// Fires, in order, every timeout expired at time tv (null: now), also those
// that the callbacks add and that are due by then.
void YCallTimeoutCallbacks(const YTimeVal *tv);
// Fires every timeout that has expired now; what the periodic timer calls.
void YCallExpiredTimeoutCallbacks();
// Fires every pending timeout once, in order of expiry, due or not; timeouts
// added meanwhile wait for a later pass.
void YCallAllTimeoutCallbacks();
// Cancels the timeout in *id (if not 0), adds a new one, stores and returns its id.
TIMEOUT_ID YRefreshTimeout(TIMEOUT_ID *id, CARD32 ms, YTimeoutProc callback, void *data);
// Cancels the timeout in *id (if not 0) and sets *id to 0.
void YClearTimeout(TIMEOUT_ID *id);
// Discards every pending timeout without calling it (toolkit shutdown).
void YRemoveAllTimeout();
