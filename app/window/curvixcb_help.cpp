// CURVIXCB: the help windows, the information box and the end of the program.
#include <cstdlib>

#include "curvix.h"
#include "curvixcb.h"

// The text of each help window, handed whole to the scrolled text that HelpCB creates; its lines
// are broken by its own newlines, and it lists the keys and drags that the input, area and data
// callbacks answer to.
const char help_text[] =
    "\n"
    "This program draws up to two math expressions formed using the\n"
    "aritmethic operators: + - * / ^\n"
    "\n"
    "and the following math functions:\n"
    "\n"
    "sin cos tan asin acos atan sinh cosh tanh\n"
    "exp log log10 sqrt fabs ceil floor\n"
    "\n"
    "Example:\n"
    "\n"
    "log(exp(x)+2*sin(x)/(1-x^2))\n"
    "\n"
    "Two predefined constant values are available: e (M_E) and p (M_PI)\n"
    "so the expression:\n"
    "e^x\n"
    "is equivalent to:\n"
    "exp(x)\n"
    "\n"
    "When the input function expression is validated (by pressing the\n"
    "Enter key in the EDIT field), the field color changes from\n"
    "light gray to dark green and the function is drawn.\n"
    "\n"
    "The X and Y ranges can be changed by setting the appropriate\n"
    "EDIT fields in the right.\n"
    "\n"
    "In order to have the same scale in both X and Y axis, toggle\n"
    "the button 'Y/X=1'\n"
    "\n"
    "Using the arrow keys when the drawing area is selected,\n"
    "it's possible to shift the visible area.\n"
    "\n"
    "The zoom-in action is performed by dragging the left mouse button,\n"
    "making the selected area to extend to the visible one.\n"
    "\n"
    "The zoom-out action is performed by dragging the right mouse button,\n"
    "making the current visible area to shrink into the selected one.\n"
    "\n"
    "Turning the mouse wheel over the drawing area zooms in (away from\n"
    "you) or out (towards you) around the pointer; a sideways wheel, or\n"
    "Shift with the wheel, shifts the visible area left or right.\n"
    "The wheel also scrolls lists and texts such as this one.\n"
    "\n"
    "The G key, when the drawing area is selected, shows or hides a\n"
    "grid with the values of its lines along the bottom and the left.\n"
    "\n"
    "The E key, when the drawing area is selected, switches to the\n"
    "exact drawing and back: each pixel column of a curve is then inked\n"
    "over every row the function reaches there, so spikes, fast wiggles\n"
    "and the ends of a domain show as they are; it can take longer.\n"
    "\n"
    "The D key, when the drawing area is selected, shows or hides the\n"
    "derivative f' of each curve, dashed in the curve's colour: exact\n"
    "slopes, carried along the expression, with gaps where there is\n"
    "none (a step, a kink, a pole). A line below the read-out shows\n"
    "each f'(x) at the pointer, and the inflection points are among\n"
    "the points the pointer marks.\n"
    "\n"
    "Dragging with Ctrl and the left mouse button marks an interval\n"
    "of x: the area between each curve and the x axis there is shaded\n"
    "in the curve's colour, and the line below the read-out shows it\n"
    "with as many digits as its error allows (or why there is none,\n"
    "as at a pole). Escape or a click on the drawing area clears the\n"
    "marks; they go back and forth with the views.\n"
    "\n"
    "Pointing near a root, a minimum or a maximum of a curve, or\n"
    "where the two curves cross, marks the point with a ring and\n"
    "shows it with all the digits that fit; Ctrl+C on the selected\n"
    "drawing area copies it (or the pointer's place) as \"x y\".\n"
    "Ctrl+Shift+C copies the command line that draws the view shown.\n"
    "Ctrl+S saves the plot as a figure, PDF and PNG, in your Pictures.\n"
    "\n"
    "Alt+Left and Alt+Right, or the mouse's back and forward buttons,\n"
    "go to the previous and the next view; Alt+Home to the start view.\n"
    "With the drawing area selected, Backspace goes back and Home to\n"
    "the start view.\n"
    "\n"
    "F, with the drawing area selected, fits the Y range to the curves.\n"
    "\n"
    "Dragging with Shift and the left mouse button moves the visible\n"
    "area with the pointer.\n"
    "\n"
    "A letter other than x, e and p that an expression reads without\n"
    "assigning it first (a and b in a*sin(b*x)) is a parameter: it\n"
    "gets a row below the g(x) field with its value, a slider, the\n"
    "slider's ends and Play. Drag the slider, type a value, or press\n"
    "Page Up or Page Down in the value field (Ctrl: ten times as far);\n"
    "Play sweeps the value from end to end until it is pressed again.\n"
    "\n"
    "A data file dropped on the window (or given with --data) shows\n"
    "its first two columns as points: CSV, or numbers separated by\n"
    "tabs or blanks, with # comment lines and a header row. Near a\n"
    "point the read-out shows its x and y; F takes the points in too.\n"
    "With data and parameters both, Fit on the first parameter row\n"
    "fits the parameters of f(x) to the first data set by least\n"
    "squares and moves the sliders there.\n"
    "\n"
    "Ctrl+N, or the small + at the end of the last curve's row, adds\n"
    "a row for one more curve, f3, f4 ... below g(x); a row left empty\n"
    "goes. A small mark beside each caption shows the curve's colour.\n"
    "\n"
    "To exit the program either press Alt+F4 or click on the close\n"
    "button of the windowing system\n";

// Kept under the message dialog's 255 characters.
const char info_text[] =
    "Curvix " CURVIX_VERSION " - a function plotter\n"
    "\n"
    "Free to use and to pass on to others.\n"
    "Built on the standard math library\n"
    "and on the YALO toolkit.\n"
    "The program and its source come from\n"
    "the Curvix project repository.\n"
    "\n"
    "Copyright (C) 2026 The Curvix developers";

// Builds a fresh shell on every call and keeps no handle to it, so each help window lives until
// its own Ok button closes it through CloseDialogCB; several can be open at once, each independent
// of the others.
void HelpCB(YOBJECT, void *, void *) {
    // not a dialog: the help stays open beside the plot, and each press
    // of "Help" opens one more window
    YOBJECT shell = YCreateShell("Using Curvix", 0);
    // The shell and the text below get the same colour pair, so the scrolled text and the window
    // around it share one background.
    YObjectSetColor(shell, bgc, white);
    // The help text is passed as one string; the shell is its parent, so destroying the shell
    // takes the text with it.
    YOBJECT text = YCreateSText(shell, help_text, 0, 18, 66);
    YObjectSetColor(text, bgc, white);
    // The Ok button is the shell's second child, placed after the text.
    YOBJECT ok = YCreatePButton(shell, " Ok ", 5);
    // The callback gets the button itself as its object, which is why CloseDialogCB works from the
    // button rather than from a stored shell.
    YPButtonSetCallback(ok, CloseDialogCB, nullptr);
    // the keys that answer a message box of one button close it too:
    // Escape, and Return, which the text does not take
    YPButtonSetAccelerator(ok, INT16(KEY_ESC));
    // Return is added as a second accelerator beside the button's own Escape, so either key fires
    // the same CloseDialogCB.
    YAddAccelerator(ok, KEY_ENTER);
    // Realized only after the text, the button, its callback and its keys are all in place, so the
    // window first appears complete.
    YShellRealize(shell);
}

// Closes the shell of whatever button calls it: it is handed the pressed button and passes that to
// YShellDestroy, since no shell is stored anywhere; any button set up like the help window's Ok
// can share it.
void CloseDialogCB(YOBJECT button, void *, void *) {
    YShellDestroy(button);
}

// Shows the information box through the toolkit's message dialog with a single Ok button and no
// callback, so closing it does nothing more.
void InfoCB(YOBJECT, void *, void *) {
    YMessageDialog("About Curvix", info_text, " Ok ", nullptr);
}

// Ends the program when the window manager closes the window: the toolkit is shut down first, then
// the process exits with status 0, and nothing after std::exit runs.
void WMCloseCB(YOBJECT, void *, void *) {
    YALOTerm();
    std::exit(0);
}
