// The program's entry: the command line read once, what the display needs
// from it handed on before the display opens, then the window started with
// the options' values, or their picture written.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "areas.h"
#include "batch.h"
#include "command_line.h"
#include "curvix.h"
#include "curvixcb.h"
#include "data_sets.h"
#include "options.h"
#include "picture.h"
#include "save_picture.h"

// The command line as YALOPreStart read it (YALOMain gets at most 30 of its
// words; the options are read from all of them).
static CURVIX_OPTIONS options;
// The plot the window shows.
static PLOT_STATE window_plot;
static int options_result = OPT_OK;
static char options_message[1024];
// This process writes one line of a --batch: it ends as soon as its picture
// is written, without taking down what it shares with the other lines.
static bool batch_line = false;

// Ends the program before any window shows: help, version, or a command
// line that cannot be used (status 2).
[[noreturn]] static void EndEarly(int result, const CURVIX_OPTIONS *opt, const char *message) {
    int status = 0;
    if (result == OPT_USAGE) {
        std::fprintf(stderr, "curvix: %s\n%s", message, CurvixUsage());
        status = 2;
    } else if (result == OPT_BAD_VALUE) {
        std::fprintf(stderr, "curvix: %s\n", message);
        status = 2;
    } else if (opt->help) {
        std::fputs(CurvixUsage(), stdout);
    } else {
        std::puts("curvix " CURVIX_VERSION);
    }
    std::fflush(stdout);
    YALOTerm();
    std::exit(status);
}

// What the display reads from the environment when it opens: the scale
// asked for, and no end at the first frame for a picture (that variable
// times the start of the window; a picture asked for is written all the
// same, and the program ends after it).
static void PrepareDisplay(const CURVIX_OPTIONS *opt) {
    if (opt->screenshot) unsetenv("YALO_EXIT_AT_FIRST_FRAME");
    if (opt->scale) {
        char k[4];
        std::snprintf(k, sizeof k, "%d", opt->scale);
        setenv("YALO_SCALE", k, 1);
    }
}

// The data files the options name, read before any window opens: a bad
// one ends the program as a bad value does.
static std::vector<DATA_SET> option_data;
static int LoadData(const CURVIX_OPTIONS *opt, char *message, int size) {
    if (opt->help || opt->version) return OPT_OK;
    for (int i = 0; i < opt->n_data; i++) {
        DATA_SET set;
        if (!DataSetLoad(DataSourceOf(opt->data[i]), &set, message, size)) return OPT_BAD_VALUE;
        option_data.push_back(std::move(set));
    }
    return OPT_OK;
}

// Before the display opens. --screenshot draws off screen, in a screen with
// room for the window around a large plot (one that keeps no pixels when
// nothing of the window's goes into the picture); help, version, the areas
// of --integrate and a bad command line end before any window and so need no
// display at all. Defined beside YALOMain so that it always replaces the
// toolkit's default.
void YALOPreStart(int argc, char **argv) {
    const CURVIX_OPTIONS &opt = options;
    options_result = CurvixParseOptions(argc, argv, &options, options_message, sizeof options_message);
    if (options_result == OPT_OK && opt.batch) {
        // this process only hands the lines out; each line's own process
        // comes back here with the line as its command line, the toolkit
        // and its fonts already started (its display made anew as the line
        // asks)
        YChooseDisplay("headless", 0, 0);
        if (YALOStartEarly()) YFormLoadImages();
        static std::vector<std::string> line;
        const int status = CurvixBatch(opt.batch, &line);
        if (status >= 0) {
            std::fflush(stdout);
            YALOTerm();
            std::exit(status);
        }
        static std::vector<char *> line_argv;
        for (std::string &word : line) line_argv.push_back(word.data());
        line_argv.push_back(nullptr);
        batch_line = true;
        YALOPreStart(int(line.size()), line_argv.data());
        return;
    }
    if (options_result == OPT_OK) options_result = LoadData(&opt, options_message, sizeof options_message);
    if (options_result == OPT_OK) PrepareDisplay(&opt);
    if (options_result == OPT_OK && !opt.screenshot && !opt.help && !opt.version && !opt.integrate) return;
    INT16 w = 0, h = 0;
    // room for the plot, or for a figure in pixels (a PNG at least as large as its window)
    const FIGURE_SIZE &f = opt.figure;
    const int want_w = opt.width ? opt.width : f.width_unit == FIGURE_PX ? int(f.width) : 0;
    const int want_h = opt.width ? opt.height : f.height_unit == FIGURE_PX ? int(f.height) : 0;
    if (opt.screenshot && (want_w || want_h)) {
        w = INT16(want_w + 400 > 1024 ? want_w + 400 : 1024);
        h = INT16(want_h + 300 > 768 ? want_h + 300 : 768);
    }
    YChooseDisplay("headless", w, h);
    // the plot alone in vectors is drawn from the view, not from the window
    if (opt.screenshot && opt.plot_only && opt.picture_kind != PICTURE_PNG) YChooseDisplayWithoutPixels();
}

// Ctrl+S: the figures the command line would write.
static int SaveFigures(PLOT_STATE *st, char *message, int size) {
    return SaveAskedFigures(&options, st, message, size);
}

int YALOMain(int, char **) {
    const CURVIX_OPTIONS &opt = options;
    if (options_result != OPT_OK || opt.help || opt.version) EndEarly(options_result, &opt, options_message);
    if (opt.integrate) {
        // the areas are printed, and no window is needed for them
        const int status = CurvixPrintAreas(&opt, stdout);
        std::fflush(stdout);
        YALOTerm();
        std::exit(status);
    }
    if (opt.width) {
        plot_width = INT16(opt.width);
        plot_height = INT16(opt.height);
    }
    // what the window's Ctrl+Shift+C and Ctrl+S ask the command line's side for
    view_command_line = ViewCommandLine;
    save_view_figures = SaveFigures;
    PlotStateInit(&window_plot);
    for (DATA_SET &set : option_data) AddDataSet(&window_plot, std::move(set));
    // a fit that did not converge ends the program with status 1, after
    // the picture asked for (drawn with the values as they were)
    if (opt.screenshot) {
        const int status = CurvixScreenshot(&opt, &window_plot);
        if (batch_line) {
            std::fflush(stdout);
            std::fflush(stderr);
            _exit(status);
        }
        if (status) {
            YALOTerm();
            std::exit(status);
        }
        return 0;
    }
    // a row for every curve the command line gives
    CurvixAddOptionCurves(&opt, &window_plot);
    CurvixSetUp(&window_plot);
    const int fitted = CurvixApplyOptions(&opt);
    char message[256];
    if (!CurvixOptionsTaken(&opt, message, sizeof message)) {
        std::fprintf(stderr, "curvix: %s\n", message);
        YALOTerm();
        std::exit(2);
    }
    if (!fitted) {
        YALOTerm();
        std::exit(1);
    }
    YMainLoop();
    return 0;
}
