// Scrolled and paged forms inside the toolkit. Their public functions
// (YCreateScrolledForm, the paged forms, AddPageButton) are in yalo.h.
#pragma once

#include "yalo.h"

// The frame form around a scrolled form's content form; null for any other object.
YOBJECT ScrolledFormFrame(YOBJECT content);
