// YALO public functions. One section per subject; each function has its
// contract on the line above it.
#pragma once

#include <cstddef>
#include <cstdio>

#include "yalodefs.h"

// ---------------------------------------------------------------- memory
// The allocators never return null: when memory runs out they close the
// toolkit, print one fixed message on stderr and end the program.
// Blocks from Ymalloc, Yrealloc and Ycalloc are freed with free().

// A new block of size bytes (a size of 0 still gives a distinct block).
void *Ymalloc(std::size_t size);
// Resizes ptr to size bytes, keeping its contents; null ptr is Ymalloc(size).
void *Yrealloc(void *ptr, std::size_t size);
// A zero-filled block of count * size bytes; an overflowing product is fatal.
void *Ycalloc(std::size_t count, std::size_t size);
// A block that may be large; free it with YLongFree.
void *YLongMalloc(std::size_t size);
// Resizes a block from YLongMalloc; null ptr is YLongMalloc(size).
void *YLongRealloc(void *ptr, std::size_t size);
// Frees a block from YLongMalloc or YLongRealloc; null is ignored.
void YLongFree(void *ptr);

// ---------------------------------------------------------------- timeouts
// One-shot timeouts, kept in order of expiry and fired from the message loop
// by the periodic timer. A callback may add, refresh or remove timeouts,
// its own included.

// Schedules callback(id, data) after ms milliseconds; returns the new id (never 0).
TIMEOUT_ID YAddTimeout(CARD32 ms, YTimeoutProc callback, void *data);
// Cancels a pending timeout; an unknown id (or 0) does nothing.
void YRemoveTimeout(TIMEOUT_ID id);
// 1 when the earliest timeout has expired, else 0; fills tv (if not null) with
// the current time, except when nothing is pending.
INT16 YTimeoutPending(YTimeVal *tv);
// Fires, in order, every timeout expired at time tv (null: now), also those
// that the callbacks add and that are due by then.
void YCallTimeoutCallbacks(const YTimeVal *tv);
// Fires every timeout that has expired now; what the periodic timer calls.
void YCallExpiredTimeoutCallbacks();
// Fires every pending timeout once, in order of expiry, due or not; timeouts
// added meanwhile wait for a later pass.
void YCallAllTimeoutCallbacks();
// Cancels the timeout in *id (if not 0), adds a new one, stores and returns its id.
TIMEOUT_ID YRefreshTimeout(TIMEOUT_ID *id, CARD32 ms, YTimeoutProc callback, void *data);
// Cancels the timeout in *id (if not 0) and sets *id to 0.
void YClearTimeout(TIMEOUT_ID *id);
// Discards every pending timeout without calling it (toolkit shutdown).
void YRemoveAllTimeout();

// ---------------------------------------------------------------- colours
// A YTColor from an allocation is given back with one YFreeColor; a cell
// from YAllocCell with YFreeCell. Components are 0 to 255.

// A shared colour: on a palette display the table entry of exactly that
// colour (or a new one; the nearest when the table is full), else the nearest
// colour the display shows.
YTColor YAllocColor(CARD8 red, CARD8 green, CARD8 blue);
// Drops one reference; a colour with none left (a double free) shows the
// "ERRORE" message box and changes nothing. No effect without a palette.
void YFreeColor(YTColor color);
// A private palette cell whose colour YSetCellColor changes on screen at
// once; 0 when no entry is free or the display has no palette.
YTColor YAllocCell(CARD8 red, CARD8 green, CARD8 blue);
// Gives a cell back; anything but a cell is ignored.
void YFreeCell(YTColor cell);
// Recolours a cell and every pixel drawn with it, without a redraw.
void YSetCellColor(YTColor cell, CARD8 red, CARD8 green, CARD8 blue);
// The colour's components through the non-null pointers.
void YQueryColor(YTColor color, CARD16 *red, CARD16 *green, CARD16 *blue);
// A new allocation percent % as bright as color; above 100 a saturated
// component spills its excess into the other two.
YTColor YAllocShiftColor(YTColor color, INT16 percent);
YTColor YBlackColor();
YTColor YWhiteColor();
// 1 on a palette display, else 0.
INT16 YPaletteMode();
// Bits per pixel, at most 24.
INT16 YGetNPlanes();
// Palette size on a palette display, else 2 to the power YGetNPlanes().
INT32 YGetNColors();
INT16 YGetScreenWidth();
INT16 YGetScreenHeight();

// ---------------------------------------------------------------- fonts and text
// A YTFont out of range or naming an empty slot measures and draws as font 0.
// Measuring needs no open drawing target.

// The lowest free slot (8 or above) with the font made; 0 when all 32 slots
// are taken or the platform refuses the font.
YTFont YLoadFont(const char *face, INT16 height, INT16 bold, INT16 italic);
// Frees the slot; 0, out-of-range and empty slots are ignored.
void YUnloadFont(YTFont font);
// Width in pixels of the whole text (null: 0).
INT16 YTextWidth(const char *text, YTFont font);
// Width of the first min(n, length) characters.
INT16 YTextNWidth(const char *text, YTFont font, INT16 n);
INT16 YCharWidth(char c, YTFont font);
INT16 YCharHeight(char c, YTFont font);
// The font's character cell height; the text is not looked at.
INT16 YTextHeight(const char *text, YTFont font);
// Index of the character whose cell holds pixel offset x, stopping at the end
// or at the first line feed (whose index is then returned); 0 for x <= 0.
INT16 YTextCharX(const char *text, YTFont font, INT16 x);

// ---------------------------------------------------------------- drawing
// Pen and brush of the open drawing target, made anew only when the colour
// or the target changes.
void YSelectPen(YTColor color);
void YSelectBrush(YTColor color);
// A short warning sound.
void YBeep();

// ---------------------------------------------------------------- objects
// Operations on any object. Unless said otherwise the object must be valid.

// Delivers one event: the event-notify callbacks whose mask has the event's
// bit, then (unless one set the type to 0) the class handler. A button event
// sent to a form goes to the deepest mapped and realized child under the pointer.
void YDispatchObjEvent(YOBJECT object, YEvent *event);
// The object's type code T_...
INT16 YObjectType(YOBJECT object);
// Outer width, bevel included.
INT16 YObjectWidth(YOBJECT object);
// Outer height, bevel included.
INT16 YObjectHeight(YOBJECT object);
// The containing form (the shell for a top form); null for a shell.
YOBJECT YObjectParent(YOBJECT object);
// Background colour; for a shell that of its work form. The object keeps the reference.
YTColor YObjectBackgroundColor(YOBJECT object);
// Foreground colour; for a shell that of its work form. The object keeps the reference.
YTColor YObjectForegroundColor(YOBJECT object);
// The application's value stored with YObjectSetUserData (null at first).
void *YObjectGetUserData(YOBJECT object);
// Stores the application's value; the toolkit never looks at it.
void YObjectSetUserData(YOBJECT object, void *data);
// The object's font slot.
YTFont YObjectGetFont(YOBJECT object);
// Sets the font; resize non-zero: resize to the natural size, else just redraw.
void YObjectSetFont(YOBJECT object, YTFont font, INT16 resize);
// Replaces the name by a copy of name; a null object or name does nothing.
void YObjectSetName(YOBJECT object, const char *name);
// Gives the object its own references to bgc and fgc (the caller keeps its
// own), derives the shades, tells the class and redraws.
void YObjectSetColor(YOBJECT object, YTColor bgc, YTColor fgc);
// New background of these components, same foreground.
void YObjectSetBackgroundRGB(YOBJECT object, INT16 red, INT16 green, INT16 blue);
// New foreground of these components, same background.
void YObjectSetForegroundRGB(YOBJECT object, INT16 red, INT16 green, INT16 blue);
// Sets (on != 0) or clears ST_SENSITIVE, sends E_SET_SENSITIVITY and redraws.
void YObjectSetSensitivity(YOBJECT object, INT16 on);
// 1 when ST_SENSITIVE is set, else 0.
INT16 YObjectGetSensitivity(YOBJECT object);
// As YObjectSetSensitivity(object, 1), but nothing at all when already sensitive.
void YObjectSetSensitive(YOBJECT object);
// As YObjectSetSensitivity(object, 0), event and redraw also when already insensitive.
void YObjectSetUnsensitive(YOBJECT object);
// Sets AT_SELECTABLE; nothing else.
void YObjectSetSelectable(YOBJECT object);
// Clears AT_SELECTABLE; nothing else.
void YObjectSetUnselectable(YOBJECT object);
// Sets or clears AT_RESIZE_W and AT_RESIZE_H; runs no layout.
void YObjectSetResize(YOBJECT object, INT16 resize_w, INT16 resize_h);
// Sends E_SET_TEXT with the text; the class keeps its own copy.
void YObjectSetText(YOBJECT object, const char *text);
// Empties buffer (if not null), sends E_GET_TEXT with it and returns the text
// the handler left in the event. The buffer must hold the whole text.
char *YObjectGetText(YOBJECT object, char *buffer);
// Normalises the bevel (type 0: no rings; 1 and 2: no outer ring) and sends
// E_SET_SHADOW; the class stores it and redraws.
void YObjectSetShadow(YOBJECT object, INT16 type, INT16 in_thick, INT16 out_thick);
// Repaints the visible part of the object now, if it is mapped and realized.
void YObjectRedraw(YOBJECT object);
// Repaints the part of the rectangle (object coordinates) that is visible.
void YObjectRedrawArea(YOBJECT object, INT16 x, INT16 y, INT16 width, INT16 height);
// Resizes (a negative width or height: to the natural size), erasing and
// redrawing it, and carries a change of size up to the shell window.
void YObjectResize(YOBJECT object, INT16 width, INT16 height);
// Maps the object (a shell: shows its window) and draws it.
void YObjectMap(YOBJECT object);
// Unmaps the object (a shell: hides its window) and erases its area.
void YObjectUnmap(YOBJECT object);
// Destroys the object (a shell: the whole shell); the record is freed once
// no handler of it is running any more. The handle is invalid afterwards.
void YObjectDestroy(YOBJECT object);
// Appends an event-notify callback called for the events whose bit is in mask.
void YObjectAddEventNotifyCallback(YOBJECT object, YCallbackProc func, void *data, CARD32 mask);
// Removes the first callback of the object (event-notify or destroy) with this function.
void YObjectRemoveEventNotifyCallback(YOBJECT object, YCallbackProc func, void *data);
// Appends a callback called on E_DESTROY.
void YObjectAddDestroyCallback(YOBJECT object, YCallbackProc func, void *data);
// Same removal as YObjectRemoveEventNotifyCallback.
void YObjectRemoveDestroyCallback(YOBJECT object, YCallbackProc func, void *data);

// The components of the default background colour.
void YGetDefaultBackgroundRGB(INT16 *red, INT16 *green, INT16 *blue);
// New default background for objects created from now on.
void YSetDefaultBackgroundRGB(INT16 red, INT16 green, INT16 blue);
// A new allocation of the default background colour; the caller frees it.
YTColor YAllocDefaultBackgroundColor();

// ---------------------------------------------------------------- little-endian files

// Writes the low byte of value.
void YWriteCARD8(std::FILE *file, CARD8 value);
// Writes 2 bytes, least significant first.
void YWriteCARD16(std::FILE *file, CARD16 value);
// Writes 4 bytes, least significant first.
void YWriteCARD32(std::FILE *file, CARD32 value);
// The next byte, or -1 at end of file.
INT16 YReadCARD8(std::FILE *file);
// 2 bytes, least significant first; 0xFFFF when the file ends early.
CARD16 YReadCARD16(std::FILE *file);
// 4 bytes, least significant first; 0xFFFFFFFF when the file ends early.
CARD32 YReadCARD32(std::FILE *file);

// ---------------------------------------------------------------- object drawing
// Coordinates are the object's own: (0, 0) is its box's top-left corner.
// Nothing is drawn unless the object is mapped and realized; drawing is
// clipped to the open target (the exposed area, or the object's visible part).

void YDrawPoint(YOBJECT object, INT16 x, INT16 y, YTColor color);
// Both end points included.
void YDrawLine(YOBJECT object, INT16 x1, INT16 y1, INT16 x2, INT16 y2, YTColor color);
// The points are shifted in place during the call and are as before on return.
void YDrawPolyline(YOBJECT object, YPoint *points, INT16 count, YTColor color);
// Filled and outlined polygon; the points as for YDrawPolyline.
void YDrawFilledPolyline(YOBJECT object, YPoint *points, INT16 count, YTColor color);
// A smooth line, width pixels across with round joins and ends, through
// count points (xy: x, y pairs; pixel x covers x .. x + 1, its centre at
// x + 0.5), anti-aliased as text is: each pixel takes the colour in the
// share of it the line covers (on a palette display, the pixels it covers
// at least half). xy is only read.
void YDrawStroke(YOBJECT object, const double *xy, INT16 count, double width, YTColor color);
void YDrawBox(YOBJECT object, INT16 x, INT16 y, INT16 width, INT16 height, YTColor color);
void YDrawFilledBox(YOBJECT object, INT16 x, INT16 y, INT16 width, INT16 height, YTColor color);
void YDrawCircle(YOBJECT object, INT16 cx, INT16 cy, INT16 radius, YTColor color);
void YDrawFilledCircle(YOBJECT object, INT16 cx, INT16 cy, INT16 radius, YTColor color);
// Angles in degrees, counter-clockwise from 3 o'clock.
void YDrawArc(YOBJECT object, INT16 cx, INT16 cy, INT16 radius, INT16 a1, INT16 a2, YTColor color);
void YDrawFilledArc(YOBJECT object, INT16 cx, INT16 cy, INT16 radius, INT16 a1, INT16 a2,
                    YTColor color);
// Exclusive-or with white: drawing it twice restores the screen.
void YDrawXorLine(YOBJECT object, INT16 x1, INT16 y1, INT16 x2, INT16 y2);
void YDrawXorBox(YOBJECT object, INT16 x, INT16 y, INT16 width, INT16 height);
// Text aligned in the box (0 left, 1 right, 2 centred), transparent background.
void YDrawText(YOBJECT object, INT16 x, INT16 y, INT16 width, INT16 height, const char *text,
               YTFont font, YTColor color, INT16 alignment);
// The first n characters of text, as YDrawText.
void YDrawNText(YOBJECT object, INT16 x, INT16 y, INT16 width, INT16 height, const char *text,
                YTFont font, YTColor color, INT16 alignment, INT16 n);
// Text on its own background.
void YDrawBGText(YOBJECT object, INT16 x, INT16 y, INT16 width, INT16 height, const char *text,
                 YTFont font, YTColor bg, YTColor fg, INT16 alignment);
void YDrawBGNText(YOBJECT object, INT16 x, INT16 y, INT16 width, INT16 height, const char *text,
                  YTFont font, YTColor bg, YTColor fg, INT16 alignment, INT16 n);
// The text in the shadow colour offset pixels right and down, then in color.
void YDrawShadowedText(YOBJECT object, INT16 x, INT16 y, INT16 width, INT16 height,
                       const char *text, YTFont font, INT16 offset, YTColor color,
                       YTColor shadow, INT16 alignment);
void YDrawShadowedNText(YOBJECT object, INT16 x, INT16 y, INT16 width, INT16 height,
                        const char *text, YTFont font, INT16 offset, YTColor color,
                        YTColor shadow, INT16 alignment, INT16 n);
// Copies width x height pixels at (sx, sy) of an installed image to (dx, dy).
void YDrawImage(YOBJECT object, YIMAGE image, INT16 sx, INT16 sy, INT16 width, INT16 height,
                INT16 dx, INT16 dy);
// thickness one-colour rings inside the rectangle.
void YDrawBorder(YOBJECT object, INT16 x, INT16 y, INT16 width, INT16 height, YTColor color,
                 INT16 thickness);
// A bevel of any two colours inside the rectangle.
void YDrawSubShadow(YOBJECT object, INT16 x, INT16 y, INT16 width, INT16 height,
                    YTColor top_left, YTColor bottom_right, INT16 thickness);
// The object's bevel; the interior is left alone.
void YDrawShadow(YOBJECT object);
// The object's background and bevel.
void YDrawWindow(YOBJECT object);
// Background and bevel of a sub-box (box->x, box->y in object coordinates).
void YDrawSubWindow(YOBJECT object, const BOX_DESC *box);

// ---------------------------------------------------------------- keyboard selection
// Every page of every form records its selected child; following those
// indices from a shell's top form leads to the selected object.

// Makes the object the selected one of its window; nothing without AT_SELECTABLE.
void YSelectObject(YOBJECT object);
// Selects the form's first selectable object, depth first; 1 if there is one
// (also when it was selected already), 0 if none.
INT16 YSelectFirstChild(YOBJECT form);
// As YSelectFirstChild, from the end.
INT16 YSelectLastChild(YOBJECT form);
// Arrow keys: the next selectable sibling of the form's selected child,
// else the next cousin. Nothing when form is not a form.
void YSelectNextBrother(YOBJECT form);
// Arrow keys backwards.
void YSelectPreviousBrother(YOBJECT form);
// Tab: the next selectable object outside the selected child's group of
// siblings, wrapping around the window; 1 if something was selected or a
// page turned, 0 (also for a null or non-form argument) otherwise.
INT16 YSelectNextCousin(YOBJECT form);
// Shift+Tab.
INT16 YSelectPreviousCousin(YOBJECT form);
// The selected object below object (a form), if it is selectable; else null.
YOBJECT YGetSelectedObject(YOBJECT object);

// ---------------------------------------------------------------- images, cursors, system directory
// Coordinates given to the pixel functions must lie inside the image; colour
// components are 0 to 255.

// A new image (pixels and colour map cleared); null for a size of 0 or less,
// a depth other than 1, 4, 8 or 24, a row too long for the record, or no memory.
YIMAGE YAllocImage(INT16 width, INT16 height, INT16 depth);
// Reads a bitmap file, from name or else from name in the system directory;
// null when it cannot be read or is not a bitmap this toolkit takes.
YIMAGE YReadBMPFile(const char *name);
// Uninstalls if needed and frees the image; null is ignored.
void YFreeImage(YIMAGE image);
// Stores the size and depth through the non-null pointers; returns the depth.
INT16 YImageGetInfo(YIMAGE image, INT16 *width, INT16 *height, INT16 *depth);
// Colour map entry index; nothing outside 0 .. cmap_size - 1.
void YImageGetCMapEntry(YIMAGE image, INT16 index, INT16 *red, INT16 *green, INT16 *blue);
void YImageSetCMapEntry(YIMAGE image, INT16 index, INT16 red, INT16 green, INT16 blue);
// The pixel's colour map index; -1 at depth 24.
INT16 YImageGetPixelIndex(YIMAGE image, INT16 x, INT16 y);
// Stores the index (its low bit at depth 1, low four bits at depth 4); nothing at depth 24.
void YImageSetPixelIndex(YIMAGE image, INT16 x, INT16 y, INT16 index);
// The pixel's colour (through the colour map below depth 24).
void YImageGetPixelRGB(YIMAGE image, INT16 x, INT16 y, INT16 *red, INT16 *green, INT16 *blue);
// Stores the colour at depth 24, else the index of the nearest colour map entry.
void YImageSetPixelRGB(YIMAGE image, INT16 x, INT16 y, INT16 red, INT16 green, INT16 blue);
// Makes a drawable copy for drawing (colours taken on a palette display);
// nothing for null or an installed image.
void YInstallImage(YIMAGE image);
// Releases what YInstallImage took; nothing for null or an image not installed.
void YUninstallImage(YIMAGE image);

// A cursor of the image's size with the hot spot, inverting the screen under
// it; its slot (4 to 15), or 0 when the table is full or the platform refused.
YTCursor YCreateCursor(YIMAGE image, INT16 hot_x, INT16 hot_y);

// The toolkit's system directory (no trailing '/'), "" when none is found;
// the string is not the caller's.
const char *YGetSysDir();

// ---------------------------------------------------------------- start-up and loops
// The program's main (library yalo_main) starts the toolkit, calls YALOMain
// with at most 30 words after the program name and stops the toolkit.

// The application's hook before the display opens: the program's main calls
// it with all of the program's arguments before the toolkit starts. An
// application need not define it; the toolkit's own does nothing.
void YALOPreStart(int argc, char **argv);
// Only from YALOPreStart: the display backend to open ("sdl", "headless";
// null or "": YALO_BACKEND, else the display found) and the size of a
// headless screen when YALO_SCREEN gives none (0 x 0: 1024x768). Ignored
// once the toolkit runs, unless YALOStartEarly started it.
void YChooseDisplay(const char *backend, INT16 screen_width, INT16 screen_height);
// Only from YALOPreStart: starts the toolkit at once on the display chosen
// so far, for a program that then forks processes which share what the
// start loaded (fonts above all). A process that comes back into
// YALOPreStart after that chooses its own display as if nothing had
// started, and the program's main then makes that display anew (headless
// only, YALO_SCALE read again) instead of starting the toolkit. 1 when
// started, 0 when the display could not open.
INT16 YALOStartEarly();
// After YALOStartEarly (which opens the fonts but loads no glyphs): the
// glyphs of the fixed fonts loaded now, so that the processes forked
// afterwards share them instead of each loading its own.
void YALOLoadFixedGlyphs();
// Display pixels for each of the toolkit's, each way (the scale K).
INT16 YDisplayScale();
// Only from YALOPreStart: the headless display's windows keep no pixels
// (also after YALOStartEarly, for the display made anew).
// Objects lay out, measure text and get their expose callbacks as usual, but
// what they draw goes nowhere and pictures of them are empty: for a program
// that writes a picture of its own and needs none of the window's.
void YChooseDisplayWithoutPixels();
// The application's entry, called by main with at most 30 words after the
// program name; the program's exit status does not depend on its result.
int YALOMain(int argc, char **argv);
// Releases fonts, cursors, timer, palette and drawing target and posts the
// quit message that ends YMainLoop; safe to call twice.
void YALOTerm();
// Runs the main message loop until the quit message; returns 0.
int YMainLoop();
// Runs a nested loop while *flag == value (tested before each message);
// returns the new value, or 0 when a quit message ended it (that quit is
// not passed on to the outer loop).
int YLoopWhileFlag(INT16 *flag, INT16 value);
// Handles (discard 0) or drops every pending message without waiting; paints
// are always handled and a quit message stays queued for the loop that
// waits for it. Returns 0.
int YLoopWhileEvents(INT16 discard);
// Takes one pending message as an event without routing it: 1 when *event
// was filled, else 0 with event->type 0. Paints are handled on the spot;
// messages that give no event are dispatched.
int YPeekEvent(YEvent *event);
// STATE_SHIFT, STATE_CONTROL, STATE_ALT as held at the time of the message
// being handled (the live state outside any message).
CARD16 YGetKeyboardState();

// ---------------------------------------------------------------- routing and grabs

// Hook for the reserved keys (Control+F11, Control+F12, Shift+Control+F1,
// Shift+Control+F2); null: they are swallowed.
extern void (*log_key_disp)(CARD16 keycode);
// The object holding the mouse grab, or null.
YOBJECT MouseGrabOwner();
// Pushes a mouse grab (at most 4 nested; a fifth is ignored): the object gets
// all pointer input, also from outside its window.
void SetMouseGrab(YOBJECT object);
// Pops the grab of object (null: whoever holds it); the one below takes the
// capture again; nothing when object does not hold it.
void ResetMouseGrab(YOBJECT object);
// Sends E_GRAB_CANCEL to every grab owner in turn and pops what is left.
void CancelGrabs();
// Records (or clears) the object that wants the keys; routing does not read it.
void SetKeyGrab(YOBJECT object);
void ResetKeyGrab();

// ---------------------------------------------------------------- shells

// A shell with its top form and its hidden window (flags SH_...).
YOBJECT YCreateShell(const char *title, INT16 flags);
// Shows the shell at its natural size, centred on the screen the first time,
// where it was before afterwards; nothing when already realized.
void YShellRealize(YOBJECT shell);
// Lays a shell that is not realized out at the size realizing it gives,
// without showing it: its objects have their sizes (and their resize
// callbacks have run) before anything is drawn.
void YShellLayOut(YOBJECT shell);
// As YShellRealize, but the window is painted only by the next loop or the
// first picture taken of it: a window whose first sight is its picture is
// painted once, with everything set up before.
void YShellRealizeUnpainted(YOBJECT shell);
// As YShellRealize at (x, y); a negative coordinate puts it against the far edge.
void YShellRealizeXY(YOBJECT shell, INT16 x, INT16 y);
// As YShellRealizeXY, at least width x height where that fits on the screen.
void YShellRealizeXYWH(YOBJECT shell, INT16 x, INT16 y, INT16 width, INT16 height);
// Hides a realized shell; it can be realized again.
void YShellUnrealize(YOBJECT shell);
// Hides and destroys the shell that contains object; nothing outside a shell.
void YShellDestroy(YOBJECT object);
// Sends the object E_AUTO_SIZE (a shell: natural size, centred).
void YShellAutoSize(YOBJECT object);
// The callback for a window-manager close (null: hide and destroy, or what
// the flags say); ignored on objects that are not shells.
void YShellSetWMCloseCallback(YOBJECT shell, YCallbackProc callback, void *data);
// The callback for a file dropped on the shell's window from the desktop:
// call data the file's path (const char *, UTF-8; copy what is kept). Null:
// drops are ignored. Ignored on objects that are not shells.
void YShellSetDropCallback(YOBJECT shell, YCallbackProc callback, void *data);
// The platform window of the object's shell; 0 outside a shell.
Window YShellGetWindow(YOBJECT object);
// Paints the shell's window once more and writes its picture to a PNG file
// at path: 1 on success; 0 when the object is not in a shell, the file cannot
// be written or the display keeps no pictures (only the headless one does).
int YShellWritePNG(YOBJECT shell, const char *path);
// As YShellWritePNG, the picture of the object's box alone (its whole box,
// also where a form scrolls it out of view: 0 then).
int YObjectWritePNG(YOBJECT object, const char *path);
// Paints the object's shell once more and gives the pixels of the object's
// box as 0x00RRGGBB, row by row, in a block to free() with *width x *height
// of the display's pixels (K x K for each of the toolkit's at scale K);
// *x, *y: where the box lies in its shell's window, in the toolkit's pixels.
// Null when the display keeps no pictures or the box is not all in the window.
CARD32 *YObjectGetPicture(YOBJECT object, INT16 *x, INT16 *y, INT32 *width, INT32 *height);
// Where the object's box lies in its shell's window, in the toolkit's
// pixels, as YObjectGetPicture gives it without painting anything: 1, or 0
// when the object is in no shell's window.
INT16 YObjectPlaceInWindow(YOBJECT object, INT16 *x, INT16 *y);
// Sets the window title of a shell (a null title is empty); other objects are ignored.
void YShellSetTitle(YOBJECT shell, const char *title);
// Copies a shell's title, at most 255 characters and the terminator (the
// buffer holds 256); other objects leave the buffer alone.
void YShellGetTitle(YOBJECT shell, char *buffer);
// The root of the object's tree (its shell); null for null.
YOBJECT YObjectShell(YOBJECT object);
// The key goes to object, before the forms see it; the latest entry for a key wins.
void YAddAccelerator(YOBJECT object, CARD16 keycode);
// Removes the first entry of object with this key; none: nothing.
void YRemoveAccelerator(YOBJECT object, CARD16 keycode);
// Removes every entry of object.
void YRemoveObjectAccelerators(YOBJECT object);
// Puts text on the clipboard, through the window of the object's shell;
// beeps when it cannot.
void YClipboardSetText(YOBJECT object, const char *text);
// Cursor shown over the object (0: its ancestors'); at once while it holds the grab.
void YObjectSetCursor(YOBJECT object, YTCursor cursor);

// ---------------------------------------------------------------- edit fields
// Text entry. A single-line field holds at most its len characters and shows
// clip_len columns, scrolling sideways to keep the cursor in view. Callbacks
// are called as callback(field, call data, client value); the call data is
// given with each setter.

// A single-line field of at most len characters, len columns shown, in
// parent; text (null: empty) is cut to len characters.
YOBJECT YCreateEdit(YOBJECT parent, const char *text, INT16 len, YTFont font);
// As YCreateEdit, showing clip_len columns (at most len).
YOBJECT YCreateClippedEdit(YOBJECT parent, const char *text, INT16 len, INT16 clip_len, YTFont font);
// A multi-line field of len columns and lines rows shown; the text grows as needed.
YOBJECT YCreateClippedMLEdit(YOBJECT parent, const char *text, INT16 len, INT16 lines, YTFont font);

// Enter in a single-line field, after its validation; call data: the field's text.
void YEditSetActCallback(YOBJECT field, YCallbackProc callback, void *data);
// Validation on Tab, Up, Down, Enter and losing the selection; call data: EDIT_VAL *.
void YEditSetValCallback(YOBJECT field, YCallbackProc callback, void *data);
// Before every user change, which it may alter or cancel; call data: EDIT_CHANGE *.
void YEditSetValueChangeCallback(YOBJECT field, YCallbackProc callback, void *data);
// After every user change; call data: the field's text.
void YEditSetNewValueCallback(YOBJECT field, YCallbackProc callback, void *data);
// Appends a callback for one non-character key, which it then consumes;
// call data: the key code as an integer.
void YEditSetHotKeyCallback(YOBJECT field, INT16 keycode, YCallbackProc callback, void *data);
// Whenever the cursor moves; call data: EDIT_CURSOR *.
void YEditSetCursorPosCallback(YOBJECT field, YCallbackProc callback, void *data);

// Colours shown while validated; applied at once if the field is validated.
void YEditSetValidatedColors(YOBJECT field, YTColor bgc, YTColor fgc);
// Colours shown while not validated; applied at once if it is not.
void YEditSetNotValidatedColors(YOBJECT field, YTColor bgc, YTColor fgc);
// Marks the text validated (status not 0) or not, switching the colours.
void YEditSetValidationStatus(YOBJECT field, INT16 status);
// 1 while the text is validated, else 0.
INT16 YIsEditValidated(YOBJECT field);
// Filter of typed characters (EDIT_FILTER_...) and further accepted
// characters (copied; null: none).
void YEditSetFilter(YOBJECT field, INT16 mode, const char *chars);
INT16 YEditGetFilter(YOBJECT field);

// Replaces the whole text (null: empty), cut to the field's maximum, with
// that validation status; notify not 0 calls the value-change callback
// (which may cancel) and the new-value callback.
void YEditSetTextExt(YOBJECT field, const char *text, INT16 validated, INT16 notify);
// The field's own text; valid until its next change; not the caller's.
const char *YEditValue(YOBJECT field);
// A program change: deletes del_len characters at pos and inserts ins_len of
// text there; no callbacks; the field becomes not validated.
void YEditChangeText(YOBJECT field, INT16 pos, INT16 del_len, const char *text, INT16 ins_len);
// Copies the characters from..to (cut at the text end) and a terminator into
// dest, which must hold to - from + 1 bytes; "" when there are none.
void YEditGetSubString(YOBJECT field, INT16 from, INT16 to, char *dest);
// Index of the first match of s at or after from; -1 when none.
INT16 YEditFindSubStringForward(YOBJECT field, INT16 from, const char *s, INT16 ignore_case);
// Index of the last match of s ending before from; -1 when none.
INT16 YEditFindSubStringBackward(YOBJECT field, INT16 from, const char *s, INT16 ignore_case);

// Selects from start (the anchor) to end; indexes are kept within the text.
void YEditSetSelection(YOBJECT field, INT16 start, INT16 end);
// The anchor and the moving end, as set.
void YEditGetSelection(YOBJECT field, INT16 *start, INT16 *end);
// Selects the whole text, so that the next typed character replaces it.
void YEditSetReplace(YOBJECT field);
// Moves the cursor to pos (kept within the text) and scrolls it into view.
void YEditSetCursorPos(YOBJECT field, INT16 pos);
INT16 YEditGetCursorPos(YOBJECT field);
// Moves the cursor to the character nearest to column, row.
void YEditSetCursorXY(YOBJECT field, INT16 column, INT16 row);
void YEditGetCursorXY(YOBJECT field, INT16 *column, INT16 *row);
// Enter in a multi-line field repeats the row's leading blanks (flag not 0).
void YEditSetAutoIndent(YOBJECT field, INT16 flag);
// Tab stops every n columns, 0 < n < 16; other values are ignored.
void YEditSetTabSize(YOBJECT field, INT16 n);
// Shows columns and rows (where positive) and resizes the field to its natural size.
void YEditSetClipWindow(YOBJECT field, INT16 columns, INT16 rows);

// ---------------------------------------------------------------- forms
// The only container. A form owns its children: destroying it destroys them.
// Operations on null, on an object in no form, or on a parent that is
// neither a form nor a shell do nothing.

// Reads the forms' standard bitmaps now instead of at the first form made:
// for a program that forks after starting, each process then finds them
// read. Nothing when they are read already, or on a palette display, where
// their colours are taken when the first form is made, after the program's
// own.
void YFormLoadImages();
// A new row form (children one below the other) in parent (a shell: its work form).
YOBJECT YCreateRowForm(YOBJECT parent);
// A new column form (children side by side) in parent.
YOBJECT YCreateColForm(YOBJECT parent);
// A row form without spacing or bevel that shows a width x height window
// onto its content (0 or less: not clipped that way).
YOBJECT YCreateClippedForm(YOBJECT parent, INT16 width, INT16 height);
// Appends child to the current page of parent (a shell: its work form, or
// the child becomes the shell's top form), chained to the previous child.
void YAddChild(YOBJECT parent, YOBJECT child);
// Inserts a parentless object before reference (null: at the end of
// parent's current page), then lays the form out (resize non-zero: at its
// natural size, else keeping its size) and maps the object.
void YInsertObject(YOBJECT parent, YOBJECT object, YOBJECT reference, INT16 resize);
// Takes the object out of its form without destroying it; its neighbours'
// chain closes over the gap. The caller owns the object afterwards.
void YDeleteObject(YOBJECT object, INT16 resize);
// Moves the object into new_parent, before reference (null: at the end).
void YReparentObject(YOBJECT new_parent, YOBJECT object, YOBJECT reference);
// The first child of the form's current page (null if none); starts the iteration.
YOBJECT YFormGetFirstChild(YOBJECT form);
// The next child of the iteration; null at the end and after it.
YOBJECT YFormGetNextChild(YOBJECT form);
// Number of children of the form's current page.
INT16 YFormGetNChildren(YOBJECT form);
// Offset given to the four sides of children added from now on; no layout.
void YFormSetSpacing(YOBJECT form, INT16 spacing);
// Non-zero: arrow navigation leaves the form at its ends; 0: it wraps inside.
void YFormSetFocusWrap(YOBJECT form, INT16 on);
// Non-zero: the object's form draws a frame while one of its children is selected.
void YFormSetFocusHighlight(YOBJECT object, INT16 on);
// Tab from the end of form1 continues in form2, Shift+Tab from the start of
// form2 in form1; nothing when one encloses the other.
void YFormFocusLink(YOBJECT form1, YOBJECT form2);
// Called with the index of the newly selected child, or -1 when the form
// loses its selection.
void YFormSetChildSelectCallback(YOBJECT form, YFormSelectProc callback, void *data);
// Calls callback(form, key code as call data, data) for that key when it
// reaches the form (a shell: its top form); callbacks for one key run oldest first.
void YFormAddKeyCallback(YOBJECT form, INT16 keycode, YCallbackProc callback, void *data);
// Scrolls a clipped form so that content column x is at its left edge
// (kept within the content); nothing on a form without clipping.
void YFormSetClipX(YOBJECT form, INT16 x);
// The same vertically.
void YFormSetClipY(YOBJECT form, INT16 y);
// How far a clipped form's content is scrolled; 0 for any other form.
INT16 YFormGetClipX(YOBJECT form);
INT16 YFormGetClipY(YOBJECT form);

// ---------------------------------------------------------------- form layout
// Each side of a child is free (ATTACH_NONE), held at an offset from the
// form's edge (ATTACH_FORM) or from the facing side of a sibling in the same
// page (ATTACH_OBJECT, other). A form on screen lays itself out again after
// every change; otherwise the change takes effect at the next layout.

// Attaches the object's top side; other is used with ATTACH_OBJECT only.
void YTopAttach(YOBJECT object, INT16 kind, INT16 offset, YOBJECT other);
// The same for the bottom side.
void YBottomAttach(YOBJECT object, INT16 kind, INT16 offset, YOBJECT other);
// The same for the left side.
void YLeftAttach(YOBJECT object, INT16 kind, INT16 offset, YOBJECT other);
// The same for the right side.
void YRightAttach(YOBJECT object, INT16 kind, INT16 offset, YOBJECT other);
// How children added from now on are chained: 1 below, 2 to the right, other: not.
void YFormSetPrefAtt(YOBJECT form, INT16 pref_att);
// New offsets for the sides whose value is not -1, keeping kind and sibling
// (a sibling's facing offset changes with it).
void YObjectSetOffset(YOBJECT object, INT16 top, INT16 bottom, INT16 left, INT16 right);
// Frees (ATTACH_NONE, offset 0) each side whose flag is 0.
void YObjectSetAttachment(YOBJECT object, INT16 top, INT16 bottom, INT16 left, INT16 right);

// ---------------------------------------------------------------- labels
// Setters redraw but change no size: that waits for the next layout.

// A label showing a copy of text (null: empty; lines split at line feeds), in parent.
YOBJECT YCreateLabel(YOBJECT parent, const char *text, YTFont font);
// 0 left, 1 right, 2 centred; redraws.
void YLabelSetAlignment(YOBJECT label, INT16 alignment);
// Margins between bevel and text; redraws.
void YLabelSetMargin(YOBJECT label, INT16 h_margin, INT16 v_margin);
// Pixels added between lines; redraws.
void YLabelSetHSpacing(YOBJECT label, INT16 spacing);
// The label's own text, valid until its next change; not the caller's.
// From now on the label's natural width is never less than its present
// text needs: a read-out whose numbers change keeps its column when the
// window is laid out again.
void YLabelKeepWidth(YOBJECT label);
const char *YLabelValue(YOBJECT label);

// ---------------------------------------------------------------- draw areas
// Callbacks get (area, call data, client value): a YEvent * in the area's
// coordinates for expose and input, a DRAWAREA_PREF * for resize.

// An empty area of width x height (also its natural size) in parent.
YOBJECT YCreateDrawArea(YOBJECT parent, INT16 width, INT16 height);
// Called on every expose, clipped to the exposed rectangle, after the background.
void YDrawAreaSetExposeCallback(YOBJECT area, YCallbackProc callback, void *data);
// Keys (Tab excepted) and pointer input, selection changes; makes the area selectable.
void YDrawAreaSetInputCallback(YOBJECT area, YCallbackProc callback, void *data);
// Called on every size change with the proposal, which it may change.
void YDrawAreaSetResizeCallback(YOBJECT area, YCallbackProc callback, void *data);
// The least size the layout gives a draw area that may grow: its window's
// minimum counts it at this size, and a smaller proposal is raised to it.
// 0 for a dimension: no least size. A window on the screen takes its new
// least size at once.
void YDrawAreaSetMinSize(YOBJECT area, INT16 width, INT16 height);
// on not 0: the area is drawn only by its window's paint; a redraw asked for
// meanwhile (YObjectRedraw, a layout moving it) marks it, and the next paint
// draws it once however many marks came first. 0: drawn when asked, as at first.
void YDrawAreaSetPaintLater(YOBJECT area, INT16 on);

// ---------------------------------------------------------------- push buttons
// The callback gets (button, PBUTTON_SPEC *, client data). Setters change no
// size: that waits for the next layout.

// A text button showing a copy of text (null: empty), in parent.
YOBJECT YCreatePButton(YOBJECT parent, const char *text, YTFont font);
// An image button; the images stay the caller's. A null image: a text button, empty text.
YOBJECT YCreateDrawnPButton(YOBJECT parent, YIMAGE image, YIMAGE image_down, YIMAGE image_insens);
// An image button of three bitmap files (each may be null), which it owns.
YOBJECT YCreateImagePButton(YOBJECT parent, const char *file, const char *file_down,
                            const char *file_insens);
void YPButtonSetCallback(YOBJECT button, YCallbackProc callback, void *data);
// The key reaches the button from anywhere in its shell.
void YPButtonSetAccelerator(YOBJECT button, INT16 keycode);
// Repeats while held: first after delay, then every interval ms (both 20 to 2000; else nothing).
void YPButtonSetRepeatDelay(YOBJECT button, INT16 delay, INT16 interval);
// Text margins; redraws.
void YPButtonSetMargin(YOBJECT button, INT16 h_margin, INT16 v_margin);
// Pixels between text lines; redraws.
void YPButtonSetHSpacing(YOBJECT button, INT16 spacing);
// 0 left, 1 right, 2 centred; redraws.
void YPButtonSetAlignment(YOBJECT button, INT16 alignment);
// New images from three files, owned by the button; no normal image: a text button again.
void YPButtonSetImage(YOBJECT button, const char *file, const char *file_down,
                      const char *file_insens);

// ---------------------------------------------------------------- toggle buttons
// The callback gets (button, new state 1 or 0, client data) after every
// switch, also one to the state the button already had.

// A text toggle button, off, in parent, taking parent's colours.
YOBJECT YCreateTButton(YOBJECT parent, const char *text, YTFont font);
// An image toggle button; the images stay the caller's. A null image: a text button, empty text.
YOBJECT YCreateDrawnTButton(YOBJECT parent, YIMAGE image, YIMAGE image_on, YIMAGE image_insens);
// An image toggle button of three bitmap files, which it owns.
YOBJECT YCreateImageTButton(YOBJECT parent, const char *file, const char *file_on,
                            const char *file_insens);
// Switches on and calls the callback.
void YTButtonActivate(YOBJECT button);
// Switches off and calls the callback.
void YTButtonDeactivate(YOBJECT button);
// YTButtonActivate when on is not 0, else YTButtonDeactivate.
void YTButtonSetActivationStatus(YOBJECT button, INT16 on);
// 1 when on, else 0 (also for anything but a toggle button).
INT16 YTButtonGetActivationStatus(YOBJECT button);
void YTButtonSetCallback(YOBJECT button, YTButtonProc callback, void *data);
// New images from three files, owned by the button; no off image: a text button again.
void YTButtonSetImage(YOBJECT button, const char *file, const char *file_on, const char *file_insens);
// ---------------------------------------------------------------- scroll bars
// A bar of two arrows and a slider; every change of the position is reported
// to the position callback.

// A new bar in parent (vertical 1, horizontal 0) with n visible of
// max(n, max) units, at position 0; n and max must be at least 1.
YOBJECT YCreateScrollBar(YOBJECT parent, INT16 vertical, INT32 n, INT32 max);
// Moves to pos, clamped to 0 .. max - n and rounded down to the increment;
// redraws and calls the position callback only when the position changed.
void YScrollBarSetPos(YOBJECT bar, INT32 pos);
// The visible amount (at most max); n <= 0 is ignored.
void YScrollBarSetN(YOBJECT bar, INT32 n);
// The range; max <= 0 is ignored; n and pos follow it.
void YScrollBarSetMax(YOBJECT bar, INT32 max);
// Sets max and n where positive and pos as given (-1: only pulled back into
// range, below -1: kept); the callback hears of a changed position.
void YScrollBarSetValues(YOBJECT bar, INT32 max, INT32 n, INT32 pos);
// Stores the position callback and its client data (null: none).
void YScrollBarSetPosCallback(YOBJECT bar, YScrollBarPosProc callback, void *data);
INT32 YScrollBarGetMax(YOBJECT bar);
INT32 YScrollBarGetPos(YOBJECT bar);
INT32 YScrollBarGetN(YOBJECT bar);
// The line increment; values below 1 are ignored.
void YScrollBarSetIncr(YOBJECT bar, INT16 incr);

// ---------------------------------------------------------------- scrolled and paged forms

// A width x height window onto a larger content, with a scroll bar for each
// positive dimension; returns the content form, where children go.
YOBJECT YCreateScrolledForm(YOBJECT parent, INT16 width, INT16 height);
// Position callbacks of a scrolled form's bars: scroll the content form.
void HScrollBarPosCB(YOBJECT bar, INT32 pos, void *content_form);
void VScrollBarPosCB(YOBJECT bar, INT32 pos, void *content_form);
// A row form of n pages, of which the current one is shown.
YOBJECT YCreatePagedForm(YOBJECT parent, INT16 n);
YOBJECT YCreatePagedRowForm(YOBJECT parent, INT16 n);
// A column form of n pages.
YOBJECT YCreatePagedColForm(YOBJECT parent, INT16 n);
// A paged form with a column of page buttons and the page number (n > 1),
// else a plain row form; returns the paged form.
YOBJECT YCreatePagedFormExt(YOBJECT parent, INT16 n);
// Makes page (from 0) current; out of range: a beep and no change.
void YPagedFormSetActivePage(YOBJECT form, INT16 page);
// A small repeating button in form that sends keycode to target when pressed.
void AddPageButton(YOBJECT form, YOBJECT target, INT16 keycode);
// The page buttons' activate callback.
void PageButtonCB(YOBJECT button, void *call_data, void *target);

// ---------------------------------------------------------------- scrolled lists and static texts

// Shows the lines from the top again (a skip list asks for its first lines);
// cursor and marks stay.
void YSListReset(YOBJECT list);
// Sets the head label above the lines, making it at the first call.
void YSBLSetHead(YOBJECT list, const char *text);
// Colours of the head label, which must exist.
void YSBLHeadSetColor(YOBJECT list, YTColor bgc, YTColor fgc);
// Extra pixels between lines; takes effect at the next layout.
void YSBLSetHMargin(YOBJECT list, INT16 spacing);
// A read-only view of rows x columns cells showing text, one line per line
// feed (a line is cut at 511 characters); the text stays the caller's.
YOBJECT YCreateSText(YOBJECT parent, const char *text, YTFont font, INT16 rows, INT16 columns);
// Replaces the text and shows it from the top; line count and length are
// those of the constructor.
void YSTextSetString(YOBJECT stext, const char *text);
// A static text of n lines of line_len characters, fetched in blocks of 100
// from function(list, SLIST_FETCH *, data).
YOBJECT YCreateSTextClip(YOBJECT parent, YSListFetchProc function, void *data, YTFont font,
                         INT16 rows, INT16 columns, INT16 line_len, INT32 n);

// ---------------------------------------------------------------- message dialogs
// A modal box of text lines ('|' separates them) and a row of buttons, shown
// until one is pressed. Text and button list are cut at 255 characters.

// Captions b1, ... ended by a null pointer; the index of the pressed button
// from 0, or -1 when the program was told to quit first.
INT16 YMessageDialog(const char *title, const char *text, const char *b1, ...);
// As YMessageDialog with the captions in one '|'-separated list.
INT16 IFA(const char *title, const char *text, const char *buttons);
// Background colour of the dialogs opened from now on.
void YSetMessageDialogRGB(INT16 red, INT16 green, INT16 blue);
void YGetMessageDialogRGB(INT16 *red, INT16 *green, INT16 *blue);

// ---------------------------------------------------------------- help
// Help texts driven by the object's pointer events. The object owns its help
// and frees it when destroyed.

// Popup help shown delay ms (0 to 32000, else 500) after the pointer rests
// on the object, for duration ms (1001 to 32000, else 5000); a second call
// changes text and times.
void YObjectSetPopupHelp(YOBJECT object, const char *text, INT16 delay, INT16 duration);
// Label help: label shows a copy of text while the pointer is over the
// object, and "" after it leaves; a second call replaces text and label.
void YObjectSetLabelHelp(YOBJECT object, const char *text, YOBJECT label);
// Changes the text of whichever kinds of help the object has.
void YObjectChangeHelpText(YOBJECT object, const char *text);
// Changes the popup text; nothing without popup help.
void YObjectChangePopupHelpText(YOBJECT object, const char *text);
// Changes the label-help text, shown from the next enter on; nothing without label help.
void YObjectChangeLabelHelpText(YOBJECT object, const char *text);

// ---------------------------------------------------------------- scrolled list lines
// Lists in list mode made and filled by the application. Positions count
// from 0; keys are compared with the sort function, or strcmp without one.
// A block-fetched list holds only a block of the application's lines; the
// application keeps its own data in step with the add and delete operations.
// The get operations return one record shared by all lists, valid until the
// next get operation, or null when there is no such line.

// An empty list of rows x columns cells of font, lines of line_len characters;
// its cursor line is 0.
YOBJECT YCreateSList(YOBJECT parent, YTFont font, INT16 line_len, INT16 rows, INT16 columns);
// As YCreateSList, keeping a selection mark on each line (click or Insert toggles it).
YOBJECT YCreateSListMultiSel(YOBJECT parent, YTFont font, INT16 line_len, INT16 rows, INT16 columns);
// A list of n lines that asks fetch_fn for blocks of two screens of lines as
// the view moves; search_cb (may be null) finds the line of a typed prefix.
YOBJECT YCreateSListClip(YOBJECT parent, YSListFetchProc fetch_fn, void *fetch_data,
                         YSListSearchProc search_cb, void *search_data, YTFont font, INT16 rows,
                         INT16 columns, INT16 line_len, INT32 n);
// A list of unknown length holding exactly the visible lines, delivered by
// fetch_fn by relative moves; page buttons instead of a vertical bar.
YOBJECT YCreateSListSkip(YOBJECT parent, YSListFetchProc fetch_fn, void *fetch_data,
                         YSListSearchProc search_cb, void *search_data, YTFont font, INT16 rows,
                         INT16 columns, INT16 line_len);
// Adds a copy of data (appended, or in the sort order); its position, or -1
// when it was not inserted (full list; outside the block of a block-fetched list).
INT16 YSListAddItem(YOBJECT list, const char *data, std::intptr_t value);
// Inserts a copy of data at position (kept within the list); the position, or -1.
INT16 YSListAddElement(YOBJECT list, INT16 position, const char *data, std::intptr_t value);
// Deletes the line equal to key: 0, or -1 when there is none.
INT16 YSListDelItem(YOBJECT list, const char *key);
// Deletes the line at position: 0, or -1 when there is none.
INT16 YSListDelElement(YOBJECT list, INT32 position);
// Replaces text and value of the line equal to key; none: nothing.
void YSListChangeItem(YOBJECT list, const char *key, const char *data, std::intptr_t value);
// Replaces text and value of the line at position; none: nothing.
void YSListChangeElement(YOBJECT list, INT32 position, const char *data, std::intptr_t value);
// Deletes every line; the cursor line becomes -1 until a line is added.
void YSListClear(YOBJECT list);
// The number of lines.
INT32 YSListGetNItem(YOBJECT list);
// The line equal to key; index is its position among the held items.
SLIST_ITEM *YSListGetItem(YOBJECT list, const char *key);
// Starts an iteration over the held items: the first one.
SLIST_ITEM *YSListGetFirstItem(YOBJECT list);
// The next item of the iteration; null past the end.
SLIST_ITEM *YSListGetNextItem(YOBJECT list);
// The iteration over the lines with the selection mark.
SLIST_ITEM *YSListGetFirstSelectedItem(YOBJECT list);
SLIST_ITEM *YSListGetNextSelectedItem(YOBJECT list);
// The iteration over the lines without it.
SLIST_ITEM *YSListGetFirstUnselectedItem(YOBJECT list);
SLIST_ITEM *YSListGetNextUnselectedItem(YOBJECT list);
// The line at position.
SLIST_ITEM *YSListGetElement(YOBJECT list, INT32 position);
// The cursor line; null when there is none.
SLIST_ITEM *YSListGetSelected(YOBJECT list);
// Sets the selection mark of the line equal to key (multiple-selection lists).
void YSListSelectItem(YOBJECT list, const char *key);
// Clears the selection mark of the line equal to key (multiple-selection lists).
void YSListDeselectItem(YOBJECT list, const char *key);
// Multiple selection: sets the line's mark; else puts the cursor on the line
// and scrolls it to the top row. No selection callback.
void YSListSelectElement(YOBJECT list, INT32 position);
// Clears the selection mark of the line at position.
void YSListDeselectElement(YOBJECT list, INT16 position);
// 2 when the line equal to key has the check mark, else 0.
INT16 YSListGetItemCheckStatus(YOBJECT list, const char *key);
// Sets (on not 0) or clears the check mark of the line equal to key; redraws.
void YSListSetItemCheckStatus(YOBJECT list, const char *key, INT16 on);
// Called when a line is activated (double click or Enter).
void YSListSetCallback(YOBJECT list, YSListProc callback, void *data);
// Called when the cursor line changes.
void YSListSetSelectionCallback(YOBJECT list, YSListProc callback, void *data);
// Order of later additions and of key searches (null: append, strcmp).
void YSListSetSortCallback(YOBJECT list, YCompareProc compare);
// Stops drawing the list and its bars while many lines change.
void YSListFreeze(YOBJECT list);
// Resumes drawing and redraws, if the list is on screen.
void YSListThaw(YOBJECT list);
// Frees a chain of malloc'ed blocks, each holding the next one's address in
// its first field (null ends it).
void YFreeItems(void *first);

// ---------------------------------------------------------------- scrolled multi-line edit fields

// A multi-line field of len columns and lines rows shown, in a row form of
// its own with a horizontal and a vertical scroll bar that follow the text
// and scroll it; returns the field. Operations on the compound (map,
// attach, destroy) act on the form.
YOBJECT YCreateScrolledMLEdit(YOBJECT parent, const char *text, INT16 len, INT16 lines, YTFont font);
