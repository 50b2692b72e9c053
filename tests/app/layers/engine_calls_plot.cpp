// An engine function that reaches up into the plot: the layer check must
// refuse an engine library holding it.
#include "view.h"

int CalcAsksThePlot() { return ViewResolvableAt(0, 1, 0, 1, 0, 10, 10); }
