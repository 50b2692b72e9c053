// CURVIXCB: keeping and passing on what the window shows, wherever the
// keyboard is: Ctrl+Shift+C copies the command line that draws the view
// again, Ctrl+S saves the plot as a figure (PDF and PNG) and says where.
// The work is the command line's side (set by the program's entry).
#include <cstdio>

#include "curvix.h"
#include "curvixcb.h"

int (*view_command_line)(const PLOT_STATE *st, char *text, int size) = nullptr;
int (*save_view_figures)(PLOT_STATE *st, char *message, int size) = nullptr;

static void CopyCommandLine() {
    char text[1024];
    if (!view_command_line || view_command_line(shown_plot, text, sizeof text) == 0) {
        YBeep();
        return;
    }
    YClipboardSetText(mainshell, text);
}

static void SaveFigures() {
    if (!save_view_figures) {
        YBeep();
        return;
    }
    // a drag on the plot ends unapplied: the figure is the view it started
    // from, and the release that may follow (the message takes the input)
    // finds no box to zoom to
    CancelGrabs();
    // the message dialog shows at most 255 characters
    char message[256];
    if (save_view_figures(shown_plot, message, sizeof message))
        YMessageDialog("Plot saved", message, " Ok ", nullptr);
    else
        YMessageDialog("Error", message, " Ok ", nullptr);
}

void ShareKeysCB(YOBJECT, void *call_data, void *) {
    YEvent *pe = static_cast<YEvent *>(call_data);
    if (pe->type != E_KEY_PRESS) return;
    const YKeyEvent *ke = &pe->key;
    const CARD16 mods = ke->state & (STATE_SHIFT | STATE_CONTROL | STATE_ALT);
    if (ke->keycode == KEY_CTRL_C && mods == (STATE_SHIFT | STATE_CONTROL)) {
        CopyCommandLine();
        pe->type = 0;
    } else if (ke->keycode == KEY_CTRL_S && mods == STATE_CONTROL) {
        pe->type = 0;
        SaveFigures();
    }
}
