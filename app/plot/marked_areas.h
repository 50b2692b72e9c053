// The areas over the interval marked on the plot (PLOT_STATE's area_on,
// area_a, area_b): each curve's integral there, found once for the marks,
// the curves and their parameters, its line of text, and the area shaded.
#ifndef CURVIX_MARKED_AREAS_H
#define CURVIX_MARKED_AREAS_H

#include <string>
#include <vector>

#include "integrate.h"
#include "plot.h"

// What a curve without an area has in MarkedAreas: not shown, or no function of x.
enum { AREA_NONE = -1 };

// The integral of each curve over the marks (kind AREA_NONE for a curve
// that has none to give), found when first asked for and kept in the state
// while the marks, the curves' texts and their parameters stay. Empty when
// nothing is marked.
const std::vector<PLOT_AREA> &MarkedAreas(PLOT_STATE *st);

// The marks as the read-out shows them: "area from -1 to 2:  f 0.333333 ±
// 1.1e-16   g no finite area: g is undefined near x = 0"; "" when nothing
// is marked or no curve has an area to give.
std::string MarkedAreasText(PLOT_STATE *st);

// The shading of the areas marked, for DrawPlot: for each curve with a
// finite area, its pieces between the curve and the x axis over the marks,
// sampled at the columns inside them and at the marks themselves. Empty
// when nothing is marked.
std::vector<PLOT_SHADE> MarkedAreaShades(PLOT_STATE *st, const PLOT_INK *inks);

// Marks a to b (in either order) on st, or takes the marks away (on 0).
void SetAreaMarks(PLOT_STATE *st, int on, double a, double b);

#endif
