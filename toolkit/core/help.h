// Popup and label help inside the toolkit: the callbacks that drive them.
// The public help functions are declared in yalo.h.
#pragma once

#include "yalo.h"

// Event-notify callback of popup help: starts, restarts and cancels the wait.
void PopupHelpCB(YOBJECT object, void *event, void *record);
// Event-notify callback of label help: shows the text on enter, empties the label on leave.
void LabelHelpCB(YOBJECT object, void *event, void *record);
// Destroy callback: removes the timeout and the popup and frees the record.
void HelpDestroyCB(YOBJECT object, void *event, void *record);
// Timeout callbacks: show the popup near the pointer, and hide it again.
void ShowPopupCB(TIMEOUT_ID id, void *record);
void HidePopupCB(TIMEOUT_ID id, void *record);
