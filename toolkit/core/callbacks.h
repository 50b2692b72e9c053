// Callback lists: singly linked (function, client data, key) entries,
// referred to by their head pointer (null = empty).
#pragma once

#include "yalodefs.h"

// Appends {func, data, key} at the end of the list.
void AddCallback(CB_NODE **head, YCallbackProc func, void *data, CARD32 key);
// Removes and frees the first entry whose function is func; none: nothing.
void RemoveCallback(CB_NODE **head, YCallbackProc func);
// Calls, oldest first, every entry (use_key 0) or those whose key equals key
// (use_key not 0) as func(object, call_data, entry data); returns how many.
// A called function may remove its own entry, not other entries of the list.
INT16 CallCallbackList(CB_NODE *head, YOBJECT object, void *call_data, CARD32 key, INT16 use_key);
// Calls, oldest first, every entry whose key has a bit of mask in common, as
// func(object, call_data, entry data); returns how many. The walk of the
// event-notify lists: the mask is that of the event's type on arrival.
INT16 CallCallbackMask(CB_NODE *head, YOBJECT object, void *call_data, CARD32 mask);
// Frees every entry and sets *head to null; a null head pointer is ignored.
void FreeCallbackList(CB_NODE **head);
