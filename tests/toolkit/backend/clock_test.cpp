// The toolkit's clock runs on the platform's clock: virtual time under the
// headless backend, and timeouts fired by a 50 ms platform timer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "backend/clock.h"
#include "headless/headless.h"
#include "platform.h"
#include "toolkit_fixture.h"
#include "yalo.h"

namespace {

class PlatformClock : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(plat_open("headless")); }
    void TearDown() override {
        YRemoveAllTimeout();
        plat_close();
    }
};

TEST_F(PlatformClock, FollowsTheVirtualTimeInHundredths) {
    YTimeVal start, later;
    gettimeofday(&start);
    headless_advance(10607);
    gettimeofday(&later);
    std::int64_t start_cs = std::int64_t(start.tv_sec) * 100 + start.tv_usec / 10000;
    std::int64_t later_cs = std::int64_t(later.tv_sec) * 100 + later.tv_usec / 10000;
    EXPECT_EQ(later_cs - start_cs, 1060);
    EXPECT_EQ(later.tv_usec % 10000, 0);
}

std::vector<std::pair<std::string, std::uint64_t>> fired;

TEST_F(PlatformClock, TimeoutsFireInOrderFromThePeriodicTick) {
    fired.clear();
    std::uint64_t t0 = plat_clock_ms();
    int timer = plat_timer_start(50, [](int, void *) { YCallExpiredTimeoutCallbacks(); }, nullptr);
    ASSERT_GT(timer, 0);
    auto record = [](TIMEOUT_ID, void *tag) { fired.push_back({static_cast<const char *>(tag), plat_clock_ms()}); };
    YAddTimeout(400, record, const_cast<char *>("c"));
    YAddTimeout(120, record, const_cast<char *>("b"));
    YAddTimeout(60, record, const_cast<char *>("a"));
    for (int step = 0; step < 10; ++step) {
        headless_advance(50);
        PlatMsg msg;
        while (plat_peek_message(&msg, true)) plat_dispatch_message(&msg);
    }
    plat_timer_stop(timer);
    std::vector<std::pair<std::string, std::uint64_t>> expected = {{"a", t0 + 100}, {"b", t0 + 150}, {"c", t0 + 400}};
    EXPECT_EQ(fired, expected);
}

// Under the running toolkit a timeout is served when it falls due, at the
// first hundredth of its clock at or after its expiry, not at the next
// 50 ms tick; and a step repeated every 33 ms runs about 30 times a second.
TEST(ToolkitTick, ATimeoutIsServedWhenItFallsDue) {
    ASSERT_TRUE(StartHeadlessToolkit());
    fired.clear();
    auto record = [](TIMEOUT_ID, void *tag) { fired.push_back({static_cast<const char *>(tag), plat_clock_ms()}); };
    // the loop as it waits: the queue taken whenever a millisecond passes
    auto run = [](int ms) {
        for (; ms > 0; --ms) {
            headless_advance(1);
            PlatMsg msg;
            while (plat_peek_message(&msg, true)) plat_dispatch_message(&msg);
        }
    };
    run(7);  // the clock between two hundredths
    const std::uint64_t t0 = plat_clock_ms();
    YAddTimeout(33, record, const_cast<char *>("a"));
    YAddTimeout(71, record, const_cast<char *>("b"));
    run(120);
    ASSERT_EQ(fired.size(), 2u);
    for (const auto &[tag, due] : {std::pair<std::string, std::uint64_t>{"a", 33}, {"b", 71}}) {
        const auto at = std::find_if(fired.begin(), fired.end(), [&](const auto &f) { return f.first == tag; });
        ASSERT_NE(at, fired.end());
        EXPECT_GE(at->second - t0, due - 10) << tag << ": the clock shows hundredths";
        EXPECT_LE(at->second - t0, due + 10) << tag << " served late";
    }
    // a step that sets itself again each time it runs
    static int steps;
    steps = 0;
    static void (*step)(TIMEOUT_ID, void *) = [](TIMEOUT_ID, void *) {
        ++steps;
        YAddTimeout(33, step, nullptr);
    };
    YAddTimeout(33, step, nullptr);
    run(1000);
    EXPECT_GE(steps, 24) << "steps of 33 ms in one second";
    YRemoveAllTimeout();
    StopHeadlessToolkit();
}

}  // namespace
