// The history of views: a ring of the last HISTORY_VIEWS views, a position
// in it, and the start view apart from it.
#include "history.h"

namespace {

VIEW_RANGES ring[HISTORY_VIEWS];
int first = 0;    // ring index of the oldest view
int count = 0;    // views in the ring
int current = 0;  // position of the current view, 0 .. count - 1
VIEW_RANGES start;

VIEW_RANGES &At(int pos) { return ring[(first + pos) % HISTORY_VIEWS]; }

bool Same(const VIEW_RANGES &a, const VIEW_RANGES &b) {
    return a.xmin == b.xmin && a.xmax == b.xmax && a.ymin == b.ymin && a.ymax == b.ymax &&
           (a.y_locked != 0) == (b.y_locked != 0) && (a.area_on != 0) == (b.area_on != 0) &&
           (!a.area_on || (a.area_a == b.area_a && a.area_b == b.area_b));
}

}  // namespace

void HistoryStart(const VIEW_RANGES *v) {
    start = *v;
    first = 0;
    count = 1;
    current = 0;
    ring[0] = *v;
}

void HistoryRecord(const VIEW_RANGES *v) {
    if (count > 0 && Same(At(current), *v)) return;
    count = count > 0 ? current + 1 : 0;
    if (count == HISTORY_VIEWS) {
        first = (first + 1) % HISTORY_VIEWS;
        count--;
    }
    At(count) = *v;
    current = count;
    count++;
}

int HistoryBack(VIEW_RANGES *v) {
    if (current <= 0) return 0;
    *v = At(--current);
    return 1;
}

int HistoryForward(VIEW_RANGES *v) {
    if (current + 1 >= count) return 0;
    *v = At(++current);
    return 1;
}

void HistoryHome(VIEW_RANGES *v) {
    *v = start;
    HistoryRecord(&start);
}

int HistoryBackCount() { return current; }
int HistoryForwardCount() { return count > 0 ? count - 1 - current : 0; }
