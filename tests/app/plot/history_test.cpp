// The history of views: back, forward and home, a new view forgetting the
// ones ahead, and a ring of the last HISTORY_VIEWS views.
#include <gtest/gtest.h>

#include "history.h"

namespace {

VIEW_RANGES V(double a) { return VIEW_RANGES{a, a + 1, -a, 1 - a, 0}; }

TEST(History, BackForwardHomeAndTheLastViewsTheRingHolds) {
    VIEW_RANGES v, start = V(-3);
    HistoryStart(&start);
    EXPECT_EQ(HistoryBack(&v), 0);
    // twice as many views as the ring holds
    const int last = 2 * HISTORY_VIEWS;
    for (int i = 1; i <= last; i++) {
        const VIEW_RANGES r = V(i);
        HistoryRecord(&r);
        HistoryRecord(&r);  // the same view again adds nothing
    }
    // the ring holds the last HISTORY_VIEWS views, the current one among them
    ASSERT_EQ(HistoryBackCount(), HISTORY_VIEWS - 1);
    EXPECT_EQ(HistoryForwardCount(), 0);
    for (int i = last - 1; i > last - HISTORY_VIEWS; i--) {
        ASSERT_EQ(HistoryBack(&v), 1);
        EXPECT_EQ(v.xmin, i);
    }
    EXPECT_EQ(HistoryBack(&v), 0) << "a view older than the ring holds";
    EXPECT_EQ(HistoryForwardCount(), HISTORY_VIEWS - 1);
    const int oldest = last - HISTORY_VIEWS + 1;
    ASSERT_EQ(HistoryForward(&v), 1);
    EXPECT_EQ(v.xmin, oldest + 1);
    // a new view forgets the ones ahead
    const VIEW_RANGES other = V(1000);
    HistoryRecord(&other);
    EXPECT_EQ(HistoryForward(&v), 0);
    EXPECT_EQ(HistoryForwardCount(), 0);
    ASSERT_EQ(HistoryBack(&v), 1);
    EXPECT_EQ(v.xmin, oldest + 1);
    // home is the start view, however far the ring has turned; back from it
    HistoryHome(&v);
    EXPECT_EQ(v.xmin, -3);
    ASSERT_EQ(HistoryBack(&v), 1);
    EXPECT_EQ(v.xmin, oldest + 1);
}

}  // namespace
