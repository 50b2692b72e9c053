// The views the user has had, to go back and forth among them, and the
// view the program started with.
#ifndef CURVIX_HISTORY_H
#define CURVIX_HISTORY_H

struct VIEW_RANGES {
    double xmin, xmax, ymin, ymax;
    int y_locked;
    int area_on = 0;  // an area marked from area_a to area_b (a < b)
    double area_a = 0, area_b = 0;
};

// Views remembered; the oldest are forgotten first.
enum { HISTORY_VIEWS = 128 };

// Forgets every view; v becomes the start view and the current one.
void HistoryStart(const VIEW_RANGES *v);
// A new view after the current one: the views ahead of it are forgotten.
// The same view as the current one adds nothing.
void HistoryRecord(const VIEW_RANGES *v);
// Steps to the view before (or after) the current one and gives it; 0 when
// there is none.
int HistoryBack(VIEW_RANGES *v);
int HistoryForward(VIEW_RANGES *v);
// The start view, which becomes the current one (recorded as a new view).
void HistoryHome(VIEW_RANGES *v);
// Views that Back (Forward) can still step to.
int HistoryBackCount();
int HistoryForwardCount();

#endif
