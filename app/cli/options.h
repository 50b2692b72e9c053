// The command line of curvix: reading and checking the options before any
// window exists, so that a bad value never opens (or draws) anything.
#ifndef CURVIX_OPTIONS_H
#define CURVIX_OPTIONS_H

#include "yalo.h"

// What the command line asked for. Texts point into argv or into the record.
struct CURVIX_OPTIONS {
    char f[81], g[81];           // expressions as the fields would hold them; "" when not given
    int has_x, has_y;            // -x / -y given
    char x1[12], x2[12];         // range texts as the range fields would hold them
    char y1[12], y2[12];
    int lock;                    // --lock
    int exact;                   // --exact: the exact drawing
    int width, height;           // plot size; 0: the window's own
    int scale;                   // --scale K (1 to 8), 0 when not given
    const char *screenshot;      // --screenshot FILE.png, or null
    int help, version;           // --help, --version
};

// Result of CurvixParseOptions.
enum { OPT_OK = 0, OPT_USAGE = 1, OPT_BAD_VALUE = 2 };

// Reads argv[1 .. argc - 1] into *opt. OPT_USAGE for an unknown option or a
// missing argument, OPT_BAD_VALUE when an expression or range would be
// refused by its field; message (size bytes) then holds one line saying why.
// A valid --scale K also sets YALO_SCALE=K for the display opened afterwards.
int CurvixParseOptions(int argc, char **argv, CURVIX_OPTIONS *opt, char *message, int size);

// The usage text, ending in a line break.
extern const char curvix_usage[];

// After the window is built and shown: enters the ranges (-x, -y), switches
// the lock on (--lock) and the exact drawing (--exact), and enters the expressions (-f, -g) as a person would,
// through the fields' own validation. The values must have passed
// CurvixParseOptions.
void CurvixApplyOptions(const CURVIX_OPTIONS *opt);

#endif
