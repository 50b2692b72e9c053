// The events that objects made by hand in a test receive, logged by their
// class handler in the order of delivery.
#pragma once

#include <vector>

#include "yalo.h"

struct Delivery {
    YOBJECT object;
    INT16 type;
};

inline std::vector<Delivery> &Deliveries() {
    static std::vector<Delivery> log;
    return log;
}

// Event types the object received so far, in order.
inline std::vector<INT16> TypesOf(YOBJECT object) {
    std::vector<INT16> out;
    for (const Delivery &d : Deliveries())
        if (d.object == object) out.push_back(d.type);
    return out;
}

// The same, and the log emptied.
inline std::vector<INT16> TakeTypes(YOBJECT object) {
    std::vector<INT16> out = TypesOf(object);
    Deliveries().clear();
    return out;
}
