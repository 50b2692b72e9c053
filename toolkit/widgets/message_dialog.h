// Message dialogs inside the toolkit. The public functions are in yalo.h.
#pragma once

#include "yalo.h"

// Longest text and button list a dialog takes; longer ones are cut.
constexpr int kDialogTextMax = 255;

// Activate callback of a dialog's buttons: stores the button's number
// (client data, from 1) into the answer flag at the button's user data.
void DialogButtonCB(YOBJECT button, void *call_data, void *number);
