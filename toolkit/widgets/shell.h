// Shells inside the toolkit: the templates, the class handler and the focus
// bookkeeping that routing calls. The public shell functions are in yalo.h.
#pragma once

#include "yalo.h"

extern const OBJ_REC DefaultShellObj;
extern const SHELL_SPEC DefaultShellSpec;

// The shell's class handler.
void ShellHandler(YOBJECT shell, YEvent *event);
// Natural size: the top form's natural size plus the shell's bevel, the
// shell centred on the screen (E_AUTO_SIZE, and the first step of every realize).
void ShellAutoSize(YOBJECT shell);
// The window's least size found again from its top form (FormMinSize) and
// given to the window system (not for popups); kept in min_w, min_h.
void ShellUpdateMinSize(YOBJECT shell);
// The shell's window got the platform focus: select again what was selected
// when it lost it (or the first selectable object).
void ShellFocusGain(YOBJECT shell);
// The shell's window lost the focus: remember the selected object and drop
// the selection of the top form.
void ShellFocusLose(YOBJECT shell);
// True while ShellFocusLose deselects: the selection leaves only for as long
// as the window is inactive and comes back to the same object afterwards.
extern bool shell_focus_leaving;
// True while ShellFocusLose deselects because one of the program's own
// dialogs took the focus (a message, typically one that a field's check
// opened): nothing is being left by the user, and nothing is checked.
extern bool shell_focus_to_dialog;
// The shell's class data, or null when the object is not a shell.
SHELL_SPEC *ShellSpecOf(YOBJECT object);
