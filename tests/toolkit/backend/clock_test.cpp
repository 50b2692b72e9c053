// The toolkit's clock runs on the platform's clock: virtual time under the
// headless backend, and timeouts fired by a 50 ms platform timer.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "backend/clock.h"
#include "headless/headless.h"
#include "platform.h"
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

}  // namespace
