// Object colours: the shared default colours every new object starts with,
// and replacing an object's colours while keeping the reference counts straight.
#include "core/object.h"

#include "backend/colors.h"

// default colours; default_bg with all bits set has not been allocated yet
INT16 default_bg_rgb[3] = {192, 192, 192};
YTColor default_bg = 0xFFFFFFFF;
YTColor default_fg = 0;
YTColor default_light = 0;
YTColor default_dark = 0;

static bool DefaultsAllocated() { return default_bg != 0xFFFFFFFF; }

// Only the first call allocates the four shared defaults. Each object then takes its own reference
// to each, so freeing one object's colours leaves the defaults for the others.
void DefaultObjColor(YOBJECT object) {
    if (!DefaultsAllocated()) {
        default_bg = YAllocColor(default_bg_rgb[0], default_bg_rgb[1], default_bg_rgb[2]);
        default_fg = YAllocColor(0, 0, 0);
        default_light = YAllocShiftColor(default_bg, 140);
        default_dark = YAllocShiftColor(default_bg, 60);
    }
    object->fgc = ReAllocColor(default_fg);
    object->bgc = ReAllocColor(default_bg);
    object->light_c = ReAllocColor(default_light);
    object->dark_c = ReAllocColor(default_dark);
}

void FreeObjColor(YOBJECT object) {
    YFreeColor(object->fgc);
    YFreeColor(object->bgc);
    YFreeColor(object->light_c);
    YFreeColor(object->dark_c);
}

// Light and dark are released at once, since they are rebuilt from the new bgc. The old bg and fg
// wait until their replacements are allocated.
void ChangeObjColor(YOBJECT object, YTColor bgc, YTColor fgc) {
    YTColor old_bg = object->bgc, old_fg = object->fgc;
    YFreeColor(object->light_c);
    YFreeColor(object->dark_c);
    object->fgc = YAllocShiftColor(fgc, 100);
    object->bgc = YAllocShiftColor(bgc, 100);
    object->light_c = YAllocShiftColor(bgc, 140);
    object->dark_c = YAllocShiftColor(bgc, 60);
    // freed after the new references are taken, so that giving an object its
    // own colours again never lets them drop to zero in between
    YFreeColor(old_bg);
    YFreeColor(old_fg);
}

// The fields are changed before the event is dispatched, so the class handler and the redraw
// already see the new colours.
void YObjectSetColor(YOBJECT object, YTColor bgc, YTColor fgc) {
    ChangeObjColor(object, bgc, fgc);
    YEvent event = {};
    event.setcolor.type = E_SET_COLOR;
    event.setcolor.bgc = bgc;
    event.setcolor.fgc = fgc;
    DispatchAndRedraw(object, &event);
}

// c carries one reference from YAllocColor. ChangeObjColor takes its own references, so c's
// reference is given back once the object holds the colour.
void YObjectSetBackgroundRGB(YOBJECT object, INT16 red, INT16 green, INT16 blue) {
    YTColor c = YAllocColor(red, green, blue);
    YObjectSetColor(object, c, object->fgc);
    YFreeColor(c);
}

void YObjectSetForegroundRGB(YOBJECT object, INT16 red, INT16 green, INT16 blue) {
    YTColor c = YAllocColor(red, green, blue);
    YObjectSetColor(object, object->bgc, c);
    YFreeColor(c);
}

// A shell with class data and a work form reports the work form's colour rather than its own
// field.
YTColor YObjectBackgroundColor(YOBJECT object) {
    if (object->type == T_SHELL && object->spec) {
        YOBJECT work = static_cast<SHELL_SPEC *>(object->spec)->work_form;
        if (work) return work->bgc;
    }
    return object->bgc;
}

YTColor YObjectForegroundColor(YOBJECT object) {
    if (object->type == T_SHELL && object->spec) {
        YOBJECT work = static_cast<SHELL_SPEC *>(object->spec)->work_form;
        if (work) return work->fgc;
    }
    return object->fgc;
}

// ---------------------------------------------------------------- default background

void YGetDefaultBackgroundRGB(INT16 *red, INT16 *green, INT16 *blue) {
    *red = default_bg_rgb[0];
    *green = default_bg_rgb[1];
    *blue = default_bg_rgb[2];
}

// Objects created earlier keep their own references to the old defaults. The new components and
// colours reach only objects that call DefaultObjColor afterwards. default_fg is not touched here.
void YSetDefaultBackgroundRGB(INT16 red, INT16 green, INT16 blue) {
    default_bg_rgb[0] = red;
    default_bg_rgb[1] = green;
    default_bg_rgb[2] = blue;
    if (DefaultsAllocated()) {
        YFreeColor(default_bg);
        YFreeColor(default_light);
        YFreeColor(default_dark);
    }
    default_bg = YAllocColor(red, green, blue);
    default_light = YAllocShiftColor(default_bg, 140);
    default_dark = YAllocShiftColor(default_bg, 90);
}

// Each call returns a new reference built from the stored components, and the caller must free it.
YTColor YAllocDefaultBackgroundColor() {
    return YAllocColor(default_bg_rgb[0], default_bg_rgb[1], default_bg_rgb[2]);
}
