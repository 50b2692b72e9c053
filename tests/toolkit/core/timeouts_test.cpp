// Timeouts under a controlled clock, driven like the 50 ms timer drives them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "backend/clock.h"
#include "core/timeouts.h"
#include "yalo.h"

namespace {

// Tests the timeout queue against a virtual clock. SetUp makes VirtualNow the clock source, so the
// plain global now_ms is the time, and TearDown drops all timeouts and restores the default
// source. RunTicksUntil plays the periodic timer, adding 50 ms and firing expired timeouts at each
// step, so a timeout fires at the first tick at or after its expiry. Record stores each firing's
// tag and time in fired. Tests cover expiry arithmetic, firing order, id wrap, removal, refresh,
// changes made inside callbacks and forced firing.
std::int64_t now_ms;
std::int64_t VirtualNow() { return now_ms; }

struct Fired {
    std::string tag;
    std::int64_t at;
};
std::vector<Fired> fired;

// data is the tag passed through Tag, which drops const only so that a string literal can travel
// as void *.
void Record(TIMEOUT_ID, void *data) { fired.push_back({static_cast<const char *>(data), now_ms}); }
void *Tag(const char *tag) { return const_cast<char *>(tag); }

class Timeouts : public ::testing::Test {
protected:
    void SetUp() override {
        now_ms = 0;
        fired.clear();
        SetClockSource(VirtualNow);
    }
    void TearDown() override {
        YRemoveAllTimeout();
        SetClockSource(nullptr);
    }
    // what the periodic timer does, every 50 ms up to the given time
    static void RunTicksUntil(std::int64_t end_ms) {
        while (now_ms < end_ms) {
            now_ms += 50;
            YCallExpiredTimeoutCallbacks();
        }
    }
    static std::vector<std::string> Tags() {
        std::vector<std::string> tags;
        for (const Fired &f : fired) tags.push_back(f.tag);
        return tags;
    }
};

TEST_F(Timeouts, ClockHasHundredthsResolution) {
    struct {
        std::int64_t ms;
        INT32 sec, usec;
    } cases[] = {{0, 0, 0}, {9, 0, 0}, {10, 0, 10000}, {10607, 10, 600000}, {12999, 12, 990000}};
    for (const auto &c : cases) {
        now_ms = c.ms;
        YTimeVal tv;
        gettimeofday(&tv);
        EXPECT_EQ(tv.tv_sec, c.sec) << c.ms;
        EXPECT_EQ(tv.tv_usec, c.usec) << c.ms;
    }
}

TEST_F(Timeouts, ExpiryIsTheClockPlusTheDelay) {
    struct {
        std::int64_t added_at, delay, expires_at;
    } cases[] = {
        {10600, 1500, 12100},   // 10 s 600 ms + 1500 ms = 12 s 100 ms
        {10990, 20, 11010},     // microseconds carry into the seconds
        {10995, 20, 11010},     // the clock counts hundredths only
        {5000, 0, 5000},
        {0, 4000000000, 4000000000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.added_at);
        now_ms = c.added_at;
        YAddTimeout(CARD32(c.delay), nullptr, nullptr);
        YTimeVal tv;
        // Ten milliseconds before the expiry nothing is due. At the expiry the call reports 1 and
        // writes the expiry into tv.
        now_ms = c.expires_at - 10;
        EXPECT_EQ(YTimeoutPending(&tv), 0);
        now_ms = c.expires_at;
        EXPECT_EQ(YTimeoutPending(&tv), 1);
        EXPECT_EQ(tv.tv_sec, c.expires_at / 1000);
        EXPECT_EQ(tv.tv_usec, c.expires_at % 1000 * 1000);
        YRemoveAllTimeout();
    }
}

TEST_F(Timeouts, NothingPendingLeavesTheTimeUntouched) {
    // The -1 values show that tv is not written when nothing is pending; null tv is accepted too.
    YTimeVal tv{-1, -1};
    now_ms = 5000;
    EXPECT_EQ(YTimeoutPending(&tv), 0);
    EXPECT_EQ(tv.tv_sec, -1);
    EXPECT_EQ(YTimeoutPending(nullptr), 0);
}

TEST_F(Timeouts, FireInOrderOfExpiryAtTheFirstTickAfter) {
    YAddTimeout(300, Record, Tag("300"));
    YAddTimeout(120, Record, Tag("120 first"));
    YAddTimeout(200, Record, Tag("200"));
    YAddTimeout(120, Record, Tag("120 second"));
    RunTicksUntil(500);
    // Equal expiries fire the later-added timeout first. Both 120 ms timeouts wait for the tick at
    // 150, while 200 and 300 fall on ticks.
    ASSERT_EQ(Tags(), (std::vector<std::string>{"120 second", "120 first", "200", "300"}));
    EXPECT_EQ(fired[0].at, 150);
    EXPECT_EQ(fired[1].at, 150);
    EXPECT_EQ(fired[2].at, 200);
    EXPECT_EQ(fired[3].at, 300);
    EXPECT_EQ(YTimeoutPending(nullptr), 0);
}

TEST_F(Timeouts, ZeroDelayFiresAtTheNextTickNotInsideTheCall) {
    now_ms = 1000;
    YAddTimeout(0, Record, Tag("now"));
    // A zero delay is already due but is not called inside YAddTimeout; it waits for the next
    // firing call.
    EXPECT_TRUE(fired.empty());
    YCallExpiredTimeoutCallbacks();
    EXPECT_EQ(Tags(), std::vector<std::string>{"now"});
}

TEST_F(Timeouts, IdsAreNeverZeroAndSkipPendingOnesAfterTheWrap) {
    timeout_seq = 0;
    TIMEOUT_ID first = YAddTimeout(1000, Record, Tag("old"));
    EXPECT_EQ(first, 1u);
    timeout_seq = 0xFFFFFFFE;
    // timeout_seq is set directly. After 0xFFFFFFFE comes 0xFFFFFFFF, and the next allocation
    // wraps past 0 and past 1, which is still pending, to 2.
    EXPECT_EQ(YAddTimeout(100, nullptr, nullptr), 0xFFFFFFFFu);
    // 0 is never handed out, and 1 still names the pending "old"
    TIMEOUT_ID wrapped = YAddTimeout(100, Record, Tag("new"));
    EXPECT_EQ(wrapped, 2u);
    YRemoveTimeout(first);
    RunTicksUntil(2000);
    EXPECT_EQ(Tags(), std::vector<std::string>{"new"});

    timeout_seq = 0xFFFFFFFF;  // nothing pending: the id after the last is 1
    // With nothing pending, the id after 0xFFFFFFFF is 1.
    EXPECT_EQ(YAddTimeout(10, nullptr, nullptr), 1u);
}

TEST_F(Timeouts, RemoveCancelsAndIgnoresUnknownIds) {
    TIMEOUT_ID a = YAddTimeout(100, Record, Tag("a"));
    YAddTimeout(100, Record, Tag("b"));
    YRemoveTimeout(a);
    // A second removal of the same id, 0 and an id never issued are all ignored.
    YRemoveTimeout(a);
    YRemoveTimeout(0);
    YRemoveTimeout(0xDEAD);
    RunTicksUntil(200);
    EXPECT_EQ(Tags(), std::vector<std::string>{"b"});
    YRemoveTimeout(a + 1);  // fired already: unknown now
}

TEST_F(Timeouts, RefreshRestartsAndClearCancels) {
    TIMEOUT_ID var = 0;
    TIMEOUT_ID id = YRefreshTimeout(&var, 300, Record, Tag("blink"));
    EXPECT_NE(id, 0u);
    EXPECT_EQ(var, id);
    RunTicksUntil(200);
    // The refresh replaces the 300 ms timeout started at 0 with one expiring at 500, under a new
    // id stored in var.
    YRefreshTimeout(&var, 300, Record, Tag("blink"));  // restarts from 200
    EXPECT_NE(var, id);
    RunTicksUntil(450);
    EXPECT_TRUE(fired.empty());
    RunTicksUntil(500);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0].at, 500);

    YRefreshTimeout(&var, 100, Record, Tag("again"));
    // Clearing cancels the pending timeout and zeroes var; a second clear on the zeroed var does
    // nothing.
    YClearTimeout(&var);
    EXPECT_EQ(var, 0u);
    YClearTimeout(&var);
    EXPECT_EQ(var, 0u);
    RunTicksUntil(1000);
    EXPECT_EQ(fired.size(), 1u);
}

// A callback that reschedules itself, as a button's repeat does.
TIMEOUT_ID repeat_id;
int repeats;
void Repeat(TIMEOUT_ID id, void *) {
    YRemoveTimeout(id);  // already unlinked: harmless
    fired.push_back({"repeat", now_ms});
    // Reschedules only while fewer than three firings have happened, so the chain stops by itself.
    if (++repeats < 3) repeat_id = YAddTimeout(100, Repeat, nullptr);
}

TEST_F(Timeouts, ACallbackMayRemoveItselfAndAddItselfAgain) {
    repeats = 0;
    repeat_id = YAddTimeout(250, Repeat, nullptr);
    RunTicksUntil(1000);
    ASSERT_EQ(fired.size(), 3u);
    // The first firing falls on the 250 tick, and each rescheduled one 100 ms later at 350 and
    // 450.
    EXPECT_EQ(fired[0].at, 250);
    EXPECT_EQ(fired[1].at, 350);
    EXPECT_EQ(fired[2].at, 450);
}

TIMEOUT_ID victim;
void AddAndRemoveOthers(TIMEOUT_ID, void *) {
    fired.push_back({"changer", now_ms});
    YRemoveTimeout(victim);
    YAddTimeout(0, Record, Tag("added due"));
    YAddTimeout(60, Record, Tag("added later"));
}

TEST_F(Timeouts, ChangesMadeWhileFiringTakeEffectInTheSamePass) {
    victim = YAddTimeout(100, Record, Tag("victim"));  // due together, fires after the changer
    YAddTimeout(100, AddAndRemoveOthers, nullptr);
    YAddTimeout(100, Record, Tag("due too"));
    RunTicksUntil(100);
    // Among the three equal expiries the last added fires first, then the changer. The victim,
    // removed by the changer, never fires, and the zero-delay timeout added inside the callback
    // fires in the same pass.
    EXPECT_EQ(Tags(), (std::vector<std::string>{"due too", "changer", "added due"}));
    RunTicksUntil(200);
    // Added at 100 with 60 ms, it expires at 160 and fires at the 200 tick.
    EXPECT_EQ(Tags().back(), "added later");
    EXPECT_EQ(fired.back().at, 200);
}

void AddDuringAll(TIMEOUT_ID, void *data) {
    Record(0, data);
    YAddTimeout(0, Record, Tag("added"));
}

TEST_F(Timeouts, CallAllFiresEachPendingOnceDueOrNot) {
    YAddTimeout(5000, Record, Tag("late"));
    YAddTimeout(10, AddDuringAll, Tag("soon"));
    YAddTimeout(700, Record, Tag("middle"));
    YCallAllTimeoutCallbacks();
    // Fires every pending timeout once in expiry order without checking the clock. The zero-delay
    // one added by "soon" during the pass is left for the next call.
    EXPECT_EQ(Tags(), (std::vector<std::string>{"soon", "middle", "late"}));
    // the one added meanwhile waits for its own time
    fired.clear();
    YCallAllTimeoutCallbacks();
    EXPECT_EQ(Tags(), std::vector<std::string>{"added"});
}

TEST_F(Timeouts, CallWithAGivenTimeFiresOnlyWhatIsDueThen) {
    now_ms = 1000;
    YAddTimeout(100, Record, Tag("a"));
    YAddTimeout(300, Record, Tag("b"));
    YTimeVal tv{1, 200000};
    // An explicit time of 1.2 s fires a, due at 1100, but not b, due at 1300.
    YCallTimeoutCallbacks(&tv);
    EXPECT_EQ(Tags(), std::vector<std::string>{"a"});
    now_ms = 1300;
    YCallTimeoutCallbacks(nullptr);  // null: now
    EXPECT_EQ(Tags(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(Timeouts, RemoveAllDiscardsWithoutCalling) {
    YAddTimeout(0, Record, Tag("a"));
    YAddTimeout(50, Record, Tag("b"));
    // Discards even the zero-delay timeout without calling it, and nothing fires on later ticks.
    YRemoveAllTimeout();
    EXPECT_EQ(YTimeoutPending(nullptr), 0);
    RunTicksUntil(200);
    EXPECT_TRUE(fired.empty());
}

}  // namespace
