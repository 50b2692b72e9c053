// The toolkit's clock. It counts from a start point instead of reading the
// time of day, so that a change of the system time or of daylight saving
// cannot hold pending timeouts back or fire them early.
#include "backend/clock.h"

#include <chrono>

static std::int64_t HostClockMs() {
    using namespace std::chrono;
    static const steady_clock::time_point start = steady_clock::now();
    return duration_cast<milliseconds>(steady_clock::now() - start).count();
}

// where the clock is read; tests put a controlled clock here
static std::int64_t (*clock_source)() = HostClockMs;

void SetClockSource(std::int64_t (*now_ms)()) { clock_source = now_ms ? now_ms : HostClockMs; }

void gettimeofday(YTimeVal *tv) {
    std::int64_t ms = clock_source();
    tv->tv_sec = INT32(ms / 1000);
    tv->tv_usec = INT32(ms % 1000 / 10 * 10000);
}
