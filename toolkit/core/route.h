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
// log_key_disp, the hook for the reserved keys, is public (yalo.h)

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
// Cancels the grabs (E_GRAB_CANCEL, then pops them) while the owner on top
// lies in the shell's tree (null: every grab): the shell lost the focus or
// is hidden, and a release will not come to it.
void CancelGrabsIn(YOBJECT shell);
// Drops every grab the object holds, without telling it: the object is
// being destroyed (a press's own focus change may do that). The capture
// passes to the grab below, if any.
void ForgetGrabsOf(YOBJECT object);
// Debug builds: stops the program when the shell list or the grab stack is
// out of its bounds or the grab owner is not the top of the stack.
void CheckRoutingState();

// The grab operations (MouseGrabOwner, SetMouseGrab, ResetMouseGrab,
// CancelGrabs, SetKeyGrab, ResetKeyGrab) are public: yalo.h.

// ---------------------------------------------------------------- shell windows

// Creates the shell's hidden window (popup, dialog or normal style after
// shell_flags); returns it, or 0 when the platform refuses.
Window YCreateShellWindow(YOBJECT shell, SHELL_SPEC *spec, const char *title);
void YDestroyShellWindow(Window window);
// YShellSetTitle and YShellGetTitle are public: yalo.h.
// Enters the shell in shell_list, places it the first time, maps it and
// shows its window (activated when activate is not 0) and paints it, or with
// paint_now false leaves the painting to the next loop or picture.
void WMShellMap(YOBJECT shell, INT16 activate, bool paint_now = true);
// Hides the shell's window, unmaps it and takes it out of shell_list.
void WMShellUnmap(YOBJECT shell);
// Stores the geometry (client area on the screen) and moves the window.
void YShellConfigure(YOBJECT shell, INT16 x, INT16 y, INT16 width, INT16 height);
// Asks the window system not to let the user size the shell's window below
// width x height (its natural size), where widgets would overlap.
void SetShellMinSize(YOBJECT shell, INT16 width, INT16 height);
// Moves the window to the shell's geometry; a dialog is first centred over
// the shell below it and kept on the screen.
void PlaceShellWindow(YOBJECT shell);
// Shows the cursor in the shell's window and remembers it in cur_cursor.
void SetShellCursor(SHELL_SPEC *spec, YTCursor cursor);
