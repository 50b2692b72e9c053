// Callback lists of objects, forms and edit fields.
#include "core/callbacks.h"

#include <cstdlib>

#include "yalo.h"

// Walks to the last link before storing, so entries run in the order they were added; the same
// function may be added more than once, and each entry is then called on its own.
void AddCallback(CB_NODE **head, YCallbackProc func, void *data, CARD32 key) {
    CB_NODE *node = static_cast<CB_NODE *>(Ymalloc(sizeof(CB_NODE)));
    node->func = func;
    node->data = data;
    node->key = key;
    node->next = nullptr;
    CB_NODE **link = head;
    while (*link) link = &(*link)->next;
    *link = node;
}

// Only the first match is unlinked, so a function added twice keeps its later entry. Walking
// pointers to links lets the head itself be replaced without a special case.
void RemoveCallback(CB_NODE **head, YCallbackProc func) {
    for (CB_NODE **link = head; *link; link = &(*link)->next) {
        if ((*link)->func == func) {
            CB_NODE *gone = *link;
            *link = gone->next;
            std::free(gone);
            return;
        }
    }
}

INT16 CallCallbackList(CB_NODE *head, YOBJECT object, void *call_data, CARD32 key, INT16 use_key) {
    INT16 called = 0;
    for (CB_NODE *node = head; node;) {
        // the callee may remove its own entry
        CB_NODE *next = node->next;
        // With use_key 0 every entry runs whatever its key; with keys 1, 2, 1, key 1 and use_key
        // 1, two entries run and 2 is returned.
        if (!use_key || node->key == key) {
            node->func(object, call_data, node->data);
            ++called;
        }
        node = next;
    }
    return called;
}

INT16 CallCallbackMask(CB_NODE *head, YOBJECT object, void *call_data, CARD32 mask) {
    INT16 called = 0;
    for (CB_NODE *node = head; node;) {
        CB_NODE *next = node->next;
        // Any shared bit is enough: an entry added with E_ENTER_MASK | E_LEAVE_MASK runs for an
        // event whose mask is E_ENTER_MASK.
        if (node->key & mask) {
            node->func(object, call_data, node->data);
            ++called;
        }
        node = next;
    }
    return called;
}

void FreeCallbackList(CB_NODE **head) {
    if (!head) return;
    CB_NODE *node = *head;
    while (node) {
        CB_NODE *next = node->next;
        std::free(node);
        node = next;
    }
    *head = nullptr;
}
