// A command-line function that reaches into the window beside it: the layer
// check must refuse a command-line library holding it.
#include "curvix.h"

int CliAsksTheWindow() { return CurvixSetUp(nullptr) != nullptr; }
