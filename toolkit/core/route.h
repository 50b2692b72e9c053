// Event routing: from the window procedure's events to objects, through the
// mapped shells, the mouse grab stack and the shells' own routing; and the
// platform side of shell windows.
#pragma once

#include "yalo.h"

// ---------------------------------------------------------------- routing state

constexpr int MAX_SHELLS = 31;
constexpr int MAX_GRABS = 4;

// mapped shells in order of mapping and focus: the last is the top shell
extern YOBJECT shell_list[MAX_SHELLS];
extern INT16 n_shells;
// the shell that got the last pointer event routed without a grab
extern YOBJECT pointer_shell;
// nested mouse grabs; grab_owner is the top entry or null
extern YOBJECT grab_stack[MAX_GRABS];
extern INT16 grab_depth;
extern YOBJECT grab_owner;
extern INT16 grab_inside;
// recorded by SetKeyGrab; no routing decision reads it
extern YOBJECT key_grab;
// hook for the reserved keys (Control+F11, Control+F12, Shift+Control+F1/F2)
extern void (*log_key_disp)(CARD16 keycode);

// ---------------------------------------------------------------- routing

// Routes an event built from a platform message; it is changed in place.
void YProcessEvent(YEvent *event);
// The mapped shell whose window this is, searching from the top; null if none.
YOBJECT ShellOfWindow(Window window);
// Moves the shell to the top of shell_list, unless a dialog is on top.
void RaiseShell(YOBJECT shell);
// Gives the previous pointer shell its E_LEAVE when the pointer changed shells.
void SetPointerShell(YOBJECT shell, YEvent *event);
// Routes a pointer event to the grab owner, in its coordinates, turning
// motion across its edges into E_LEAVE / E_ENTER.
void GrabRoute(YEvent *event);
// The shell's routing of pointer events (press, release, motion, enter,
// leave) given in the shell's coordinates to the object under the pointer.
void ShellRoutePointer(YOBJECT shell, YEvent *event);
// One wheel notch as a scroll step: -1 back (up, or left), +1 forward (down,
// or right), 0 for no wheel event; *sideways for a sideways wheel or for the
// wheel turned with Shift held.
INT16 WheelStep(const YMouseEvent *m, bool *sideways);
// 1 when input to the window must be refused: a dialog shell is on top and
// the window is not its own.
INT16 ModalFilter(Window window);
// Takes a shell that is going away out of shell_list and pointer_shell.
void ForgetShell(YOBJECT shell);
// 1 when object lies in the tree of root (root itself included).
INT16 ObjectInTree(YOBJECT root, YOBJECT object);

// ---------------------------------------------------------------- grabs

// grab_owner, or null.
YOBJECT MouseGrabOwner();
// Pushes a grab (a fifth is ignored) and captures the pointer for its window.
void SetMouseGrab(YOBJECT object);
// Pops the grab of object (null: whoever holds it); the one below takes the
// capture again; nothing when object does not hold the grab.
void ResetMouseGrab(YOBJECT object);
// Sends E_GRAB_CANCEL to every grab owner in turn and pops what is left.
void CancelGrabs();
void SetKeyGrab(YOBJECT object);
void ResetKeyGrab();

// ---------------------------------------------------------------- shell windows

// Creates the shell's hidden window (popup, dialog or normal style after
// shell_flags); returns it, or 0 when the platform refuses.
Window YCreateShellWindow(YOBJECT shell, SHELL_SPEC *spec, const char *title);
void YDestroyShellWindow(Window window);
// Sets the window title of a shell (a null title is empty); other objects are ignored.
void YShellSetTitle(YOBJECT shell, const char *title);
// Copies a shell's title into buffer: at most 255 characters and the
// terminator, so buffer must hold 256; other objects leave buffer alone.
void YShellGetTitle(YOBJECT shell, char *buffer);
// Enters the shell in shell_list, places it the first time, maps it and
// shows its window (activated when activate is not 0) and paints it.
void WMShellMap(YOBJECT shell, INT16 activate);
// Hides the shell's window, unmaps it and takes it out of shell_list.
void WMShellUnmap(YOBJECT shell);
// Stores the geometry (client area on the screen) and moves the window.
void YShellConfigure(YOBJECT shell, INT16 x, INT16 y, INT16 width, INT16 height);
// Moves the window to the shell's geometry; a dialog is first centred over
// the shell below it and kept on the screen.
void PlaceShellWindow(YOBJECT shell);
// Shows the cursor in the shell's window and remembers it in cur_cursor.
void SetShellCursor(SHELL_SPEC *spec, YTCursor cursor);
