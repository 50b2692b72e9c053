// The toolkit's clock, read by the timeouts: resolution 1/100 s.
#pragma once

#include <cstdint>

#include "yalodefs.h"

// Fills tv with the current time of the toolkit's clock: seconds and
// hundredths (as microseconds) since the platform started.
void gettimeofday(YTimeVal *tv);

// Milliseconds until the clock reads at least sec.usec (as gettimeofday
// fills it, in whole hundredths); 0 when it does already.
std::int64_t ClockMsUntil(INT32 sec, INT32 usec);

// Makes now_ms (milliseconds, never negative, never going back) the clock's
// source; null restores the platform's clock.
void SetClockSource(std::int64_t (*now_ms)());
