// One-shot timeouts, sorted by expiry and fired by the periodic timer.
#include "core/timeouts.h"

#include <cstdint>
#include <cstdlib>

#include "backend/clock.h"
#include "backend/startup.h"
#include "yalo.h"

// pending timeouts, earliest first
static TIMEOUT_REC *first_tmout = nullptr;
TIMEOUT_ID timeout_seq = 0;

static bool ExpiredAt(const TIMEOUT_REC *t, const YTimeVal *tv) {
    return tv->tv_sec > t->expire_sec || (tv->tv_sec == t->expire_sec && tv->tv_usec >= t->expire_usec);
}

static bool ExpiresBefore(const TIMEOUT_REC *a, const TIMEOUT_REC *b) {
    return a->expire_sec < b->expire_sec || (a->expire_sec == b->expire_sec && a->expire_usec < b->expire_usec);
}

// The tick comes when the first timeout falls due, not up to a period later.
static void WakeForFirst() {
    if (first_tmout) TimerTickIn(ClockMsUntil(first_tmout->expire_sec, first_tmout->expire_usec));
}

static bool IdPending(TIMEOUT_ID id) {
    for (const TIMEOUT_REC *t = first_tmout; t; t = t->next)
        if (t->id == id) return true;
    return false;
}

// Once the sequence has wrapped it may reach ids still pending; those are
// skipped like 0, so that an id always names one timeout.
static TIMEOUT_ID NextTimeoutId() {
    do ++timeout_seq;
    while (timeout_seq == 0 || IdPending(timeout_seq));
    return timeout_seq;
}

// Unlinks the record, frees it and calls its callback.
static void FireAndFree(TIMEOUT_REC *t) {
    YTimeoutProc callback = t->callback;
    TIMEOUT_ID id = t->id;
    void *data = t->data;
    std::free(t);
    if (callback) callback(id, data);
}

TIMEOUT_ID YAddTimeout(CARD32 ms, YTimeoutProc callback, void *data) {
    YTimeVal now;
    gettimeofday(&now);
    TIMEOUT_REC *t = static_cast<TIMEOUT_REC *>(Ycalloc(1, sizeof(TIMEOUT_REC)));
    std::int64_t sec = std::int64_t(now.tv_sec) + ms / 1000;
    INT32 usec = now.tv_usec + INT32(ms % 1000) * 1000;
    if (usec >= 1000000) {
        usec -= 1000000;
        ++sec;
    }
    t->expire_sec = sec > INT32_MAX ? INT32_MAX : INT32(sec);
    t->expire_usec = usec;
    t->id = NextTimeoutId();
    t->callback = callback;
    t->data = data;
    // before the first record that does not expire earlier: of equal
    // expiries the newest comes first
    TIMEOUT_REC **link = &first_tmout;
    while (*link && ExpiresBefore(*link, t)) link = &(*link)->next;
    t->next = *link;
    *link = t;
    if (t == first_tmout) WakeForFirst();
    return t->id;
}

void YRemoveTimeout(TIMEOUT_ID id) {
    for (TIMEOUT_REC **link = &first_tmout; *link; link = &(*link)->next) {
        if ((*link)->id == id) {
            TIMEOUT_REC *gone = *link;
            *link = gone->next;
            std::free(gone);
            return;
        }
    }
}

INT16 YTimeoutPending(YTimeVal *tv) {
    if (!first_tmout) return 0;
    YTimeVal local;
    if (!tv) tv = &local;
    gettimeofday(tv);
    return ExpiredAt(first_tmout, tv) ? 1 : 0;
}

void YCallTimeoutCallbacks(const YTimeVal *tv) {
    YTimeVal now;
    if (!tv) {
        gettimeofday(&now);
        tv = &now;
    }
    // the head is read again after every call: callbacks change the list
    while (first_tmout && ExpiredAt(first_tmout, tv)) {
        TIMEOUT_REC *t = first_tmout;
        first_tmout = t->next;
        FireAndFree(t);
    }
    WakeForFirst();
}

void YCallExpiredTimeoutCallbacks() {
    YTimeVal now;
    if (YTimeoutPending(&now)) YCallTimeoutCallbacks(&now);
}

void YCallAllTimeoutCallbacks() {
    TIMEOUT_REC *t = first_tmout;
    first_tmout = nullptr;
    while (t) {
        TIMEOUT_REC *next = t->next;
        FireAndFree(t);
        t = next;
    }
}

TIMEOUT_ID YRefreshTimeout(TIMEOUT_ID *id, CARD32 ms, YTimeoutProc callback, void *data) {
    if (*id) YRemoveTimeout(*id);
    *id = YAddTimeout(ms, callback, data);
    return *id;
}

void YClearTimeout(TIMEOUT_ID *id) {
    if (*id) YRemoveTimeout(*id);
    *id = 0;
}

void YRemoveAllTimeout() {
    while (first_tmout) {
        TIMEOUT_REC *t = first_tmout;
        first_tmout = t->next;
        std::free(t);
    }
}
