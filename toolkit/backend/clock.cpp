// The toolkit's clock, read from the platform's millisecond clock (virtual
// under the headless backend). It counts from the platform's start instead
// of reading the time of day, so that a change of the system time or of
// daylight saving cannot hold pending timeouts back or fire them early.
#include "backend/clock.h"

#include "platform.h"

static std::int64_t PlatformClockMs() { return std::int64_t(plat_clock_ms()); }

// where the clock is read; tests put a controlled clock here
static std::int64_t (*clock_source)() = PlatformClockMs;

void SetClockSource(std::int64_t (*now_ms)()) { clock_source = now_ms ? now_ms : PlatformClockMs; }

void gettimeofday(YTimeVal *tv) {
    std::int64_t ms = clock_source();
    tv->tv_sec = INT32(ms / 1000);
    tv->tv_usec = INT32(ms % 1000 / 10 * 10000);
}

std::int64_t ClockMsUntil(INT32 sec, INT32 usec) {
    // the clock shows hundredths: an expiry between two of them is reached
    // at the next one
    const std::int64_t due = (std::int64_t(sec) * 1000 + usec / 1000 + 9) / 10 * 10;
    const std::int64_t left = due - clock_source();
    return left > 0 ? left : 0;
}
