// The command line: options read and checked before any window, the same
// checks and messages as the fields, values entered through the fields, and
// the curvix executable's exit codes and screenshots.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "app_fixture.h"
#include "command_line.h"
#include "data_file.h"
#include "fit_curve.h"
#include "options.h"
#include "param_rows.h"
#include "pictures.h"

namespace app_test {
namespace {

struct ParseCase {
    std::vector<const char *> args;
    int result;
    const char *message_part;  // in the message, or null
};

TEST(CliParse, OptionsAndTheirChecks) {
    const std::string too_long(81, 'x'), long_range = std::string(5000, '1') + ":2";
    const std::string cut_value = "-x " + long_range.substr(0, 40) + "...: expected",
                      cut_option = "unknown option '" + long_range.substr(0, 40) + "...'";
    const ParseCase cases[] = {
        {{}, OPT_OK, nullptr},
        {{"-f", "SIN(X) + 1", "-g", "cos(x)"}, OPT_OK, nullptr},
        {{"-x", "-10:10", "-y", "0:.5", "--lock", "--size", "640x480"}, OPT_OK, nullptr},
        {{"--exact", "-f", "sin(1/x)"}, OPT_OK, nullptr},
        {{"--exact=1"}, OPT_USAGE, "unknown option '--exact=1'"},
        {{"-f", "x", "--integrate", "1:-2.5e1"}, OPT_OK, nullptr},
        // with a picture the areas are shaded in it instead of printed
        {{"-f", "x", "--integrate", "0:1", "--screenshot", "a.png"}, OPT_OK, nullptr},
        {{"-f", "x", "--area", "2:-1.5e0"}, OPT_OK, nullptr},
        {{"--area", "1"}, OPT_BAD_VALUE, "--area 1: expected A:B"},
        {{"--area", "0:1e999"}, OPT_BAD_VALUE, "--area 0:1e999: expected A:B"},
        {{"--integrate", "0"}, OPT_BAD_VALUE, "--integrate 0: expected A:B"},
        {{"--integrate", "0:1e999"}, OPT_BAD_VALUE, "--integrate 0:1e999: expected A:B"},
        {{"--integrate", "a:b"}, OPT_BAD_VALUE, "--integrate a:b: expected A:B"},
        {{"--screenshot", "a.png", "--help", "--version"}, OPT_OK, nullptr},
        {{"--bogus"}, OPT_USAGE, "unknown option '--bogus'"},
        {{"-f"}, OPT_USAGE, "needs a value"},
        {{"--size", "640"}, OPT_USAGE, "--size 640"},
        {{"--size", "1x480"}, OPT_USAGE, "--size"},
        {{"--size", "4294967298x300"}, OPT_USAGE, "--size 4294967298x300"},
        {{"--size", "640x480x2"}, OPT_USAGE, "--size"},
        // --figure: pixels, or cm and in for SVG and PDF; the plot alone's only
        {{"--figure", "800x600", "--plot-only", "--screenshot", "a.png"}, OPT_OK, nullptr},
        {{"--figure", "12.5cmx8in", "--plot-only", "--screenshot", "a.pdf"}, OPT_OK, nullptr},
        {{"--figure", "12cmx300", "--plot-only", "--screenshot", "a.svg"}, OPT_OK, nullptr},
        {{"--figure", "1x480"}, OPT_USAGE, "--figure 1x480: expected WxH"},
        {{"--figure", "8001x480"}, OPT_USAGE, "--figure 8001x480"},
        {{"--figure", "800.5x480"}, OPT_USAGE, "--figure 800.5x480"},
        {{"--figure", "99999999999999999999x480"}, OPT_USAGE, "--figure 9999"},
        {{"--figure", "0cmx8cm"}, OPT_USAGE, "--figure 0cmx8cm"},
        {{"--figure", "201cmx8cm"}, OPT_USAGE, "--figure 201cm"},
        {{"--figure", "12cmx81in"}, OPT_USAGE, "--figure 12cmx81in"},
        {{"--figure", "12mmx8mm"}, OPT_USAGE, "--figure 12mm"},
        {{"--figure", "12,5cmx8cm"}, OPT_USAGE, "--figure 12,5cm"},
        {{"--figure", "-12x8"}, OPT_USAGE, "--figure -12x8"},
        {{"--figure", "1e3x300"}, OPT_USAGE, "--figure 1e3x300"},
        {{"--figure", "12cm"}, OPT_USAGE, "--figure 12cm:"},
        {{"--figure", "800x600", "--screenshot", "a.png"}, OPT_USAGE, "--figure needs --plot-only"},
        {{"--figure", "800x600", "--plot-only", "--screenshot", "a.png", "--size", "400x300"}, OPT_USAGE,
         "--figure and --size"},
        {{"--figure", "12cmx8cm", "--plot-only", "--screenshot", "a.png"}, OPT_BAD_VALUE,
         "a PNG's size is given in pixels"},
        // without --screenshot: the size Ctrl+S saves at
        {{"--figure", "12cmx8cm"}, OPT_OK, nullptr},
        // --font-size: points for a figure in cm or in
        {{"--figure", "8.5cmx6cm", "--font-size", "7.5", "--plot-only", "--screenshot", "a.pdf"}, OPT_OK, nullptr},
        {{"--figure", "3inx200", "--font-size", "14"}, OPT_OK, nullptr},
        {{"--font-size", "9"}, OPT_USAGE, "--font-size needs --figure with a size in cm or in"},
        {{"--figure", "800x600", "--font-size", "9", "--plot-only", "--screenshot", "a.svg"}, OPT_USAGE,
         "--font-size needs --figure"},
        {{"--figure", "12cmx8cm", "--font-size", "5.9"}, OPT_USAGE, "--font-size 5.9: expected a size in points"},
        {{"--figure", "12cmx8cm", "--font-size", "14.5"}, OPT_USAGE, "--font-size 14.5"},
        {{"--figure", "12cmx8cm", "--font-size", "9pt"}, OPT_USAGE, "--font-size 9pt"},
        {{"--figure", "12cmx8cm", "--font-size", "1e1"}, OPT_USAGE, "--font-size 1e1"},
        {{"-f", "sin(x"}, OPT_BAD_VALUE, "Error in function f: Brackets Error"},
        {{"-g", "x%2"}, OPT_BAD_VALUE, "'%'"},
        {{"-f", too_long.c_str()}, OPT_BAD_VALUE, "80 characters"},
        {{"-x", "3:1"}, OPT_BAD_VALUE, "x1 must be smaller than x2!!!"},
        // data files are named here and read later; --fit needs points and f's parameters
        {{"--data", "a.csv", "--data", "b.txt:2:volt"}, OPT_OK, nullptr},
        {{"--data", ""}, OPT_USAGE, "--data: expected FILE"},
        {{"-f", "a*x", "--fit", "--data", "a.csv"}, OPT_OK, nullptr},
        {{"-f", "a*x", "--fit"}, OPT_USAGE, "--fit needs --data FILE"},
        {{"-f", "2*x", "--fit", "--data", "a.csv"}, OPT_BAD_VALUE, "--fit: f(x) reads no parameter to fit"},
        {{"-g", "a*x", "--fit", "--data", "a.csv"}, OPT_BAD_VALUE, "--fit: f(x) reads no parameter to fit"},
        {{"-y", "2:2"}, OPT_BAD_VALUE, "y1 must be smaller than y2!!!"},
        // numbers in exponent form, as the range fields take them
        {{"-x", "-4e-7:4e-7", "-y", "2.5E+06:1E7"}, OPT_OK, nullptr},
        {{"-y", "auto"}, OPT_OK, nullptr},
        {{"-x", "e3:2e3"}, OPT_BAD_VALUE, "-x e3:2e3"},
        {{"-x", "1.e3:2"}, OPT_BAD_VALUE, "MIN:MAX"},
        {{"-x", "1e3e4:2"}, OPT_BAD_VALUE, "MIN:MAX"},
        {{"-x", "1e3.5:9"}, OPT_BAD_VALUE, "MIN:MAX"},
        {{"-x", "1e+-3:9"}, OPT_BAD_VALUE, "MIN:MAX"},
        {{"-x", "1e3:2e3", "-y", "Auto"}, OPT_BAD_VALUE, "-y Auto"},
        {{"-x", "1-2:3"}, OPT_BAD_VALUE, "MIN:MAX"},
        // more digits than a range field holds, as a copied view has them; not without end
        {{"-x", "-2.9999999999999996:1.0000000000000001e-05"}, OPT_OK, nullptr},
        {{"-x", "123456789012:1234567890123"}, OPT_OK, nullptr},
        {{"-x", "1.000000000000000000000000000000000000001:2"}, OPT_BAD_VALUE, "MIN:MAX"},
        {{"-y", "5"}, OPT_BAD_VALUE, "MIN:MAX"},
        // an end without a number is no range
        {{"-x", ":1"}, OPT_BAD_VALUE, "-x :1: expected MIN:MAX"},
        {{"-x", "1:"}, OPT_BAD_VALUE, "-x 1:: expected MIN:MAX"},
        {{"-y", "-:."}, OPT_BAD_VALUE, "MIN:MAX"},
        // a value too long to show is cut at 40 characters
        {{"-x", long_range.c_str()}, OPT_BAD_VALUE, cut_value.c_str()},
        {{long_range.c_str()}, OPT_USAGE, cut_option.c_str()},
        {{"--scale", "0"}, OPT_USAGE, "--scale 0: expected a whole number from 1 to 8"},
        {{"--scale", "9"}, OPT_USAGE, "--scale 9"},
        {{"--scale", "2x"}, OPT_USAGE, "--scale 2x"},
        {{"--scale", "-1"}, OPT_USAGE, "--scale -1"},
        {{"--scale", " 2"}, OPT_USAGE, "--scale  2"},
        // numbers past the range of the machine's integers are refused, not wrapped
        {{"--scale", "4294967297"}, OPT_USAGE, "--scale 4294967297"},
        {{"--scale", "18446744073709551617"}, OPT_USAGE, "--scale 18446744073709551617"},
        {{"--scale"}, OPT_USAGE, "needs a value"},
        // parameters: letters the expressions read from outside, whichever comes first
        {{"-f", "a*sin(b*x)", "--set", "a=2", "--set", "b=-1E3,-2e3:5"}, OPT_OK, nullptr},
        {{"--set", "c=.5", "-g", "c*x"}, OPT_OK, nullptr},
        {{"-f", "a*x", "--set", "q=1"}, OPT_BAD_VALUE, "--set q: q is not a parameter of f(x) or g(x)"},
        {{"--set", "a=1"}, OPT_BAD_VALUE, "a is not a parameter"},
        {{"-f", "(a=2)*x", "--set", "a=1"}, OPT_BAD_VALUE, "a is not a parameter"},
        {{"-f", "p*e^x", "--set", "p=1"}, OPT_BAD_VALUE, "p is not a parameter"},
        {{"-f", "x", "--set", "x=1"}, OPT_BAD_VALUE, "x is not a parameter"},
        {{"-f", "a+b+c+d+f+g+h+i+j*x", "--set", "j=1"}, OPT_BAD_VALUE, "j is not a parameter"},
        {{"-f", "a*x", "--set", "a=two"}, OPT_BAD_VALUE, "--set a=two: expected LETTER=VALUE"},
        {{"-f", "a*x", "--set", "a="}, OPT_BAD_VALUE, "expected LETTER=VALUE"},
        {{"-f", "a*x", "--set", "a"}, OPT_BAD_VALUE, "expected LETTER=VALUE"},
        {{"-f", "a*x", "--set", ""}, OPT_BAD_VALUE, "expected LETTER=VALUE"},
        {{"-f", "a*x", "--set", "=1"}, OPT_BAD_VALUE, "expected LETTER=VALUE"},
        {{"-f", "a*x", "--set", "a=1,5"}, OPT_BAD_VALUE, "expected LETTER=VALUE"},
        {{"-f", "a*x", "--set", "a=1,5:"}, OPT_BAD_VALUE, "expected LETTER=VALUE"},
        {{"-f", "a*x", "--set", "a=1,5:2"}, OPT_BAD_VALUE, "--set a=1,5:2: the left end of a's slider (MIN) must be smaller than its right end (MAX)"},
        {{"-f", "a*x", "--set", "a=1e309"}, OPT_BAD_VALUE, "too large"},
        {{"-f", "a*x", "--set", "a=1e308,-1e308:0"}, OPT_BAD_VALUE, "too large"},
        {{"-f", "a*x", "--set"}, OPT_USAGE, "needs a value"},
        // ranges the range fields refuse, since doubles could not tell the
        // plot's pixels apart or the width is past the largest double
        {{"-x", "-1e308:1e308"}, OPT_BAD_VALUE, "-x -1e308:1e308: "},
        {{"-x", "-1e999:1e999"}, OPT_BAD_VALUE, "-x -1e999:1e999: "},
        {{"-x", "0:1e-320"}, OPT_BAD_VALUE, "-x 0:1e-320: "},
        {{"-x", "-1.79e308:1.79e308"}, OPT_BAD_VALUE, "-x -1.79e308:1.79e308: "},
        {{"-y", "-1e308:1e308"}, OPT_BAD_VALUE, "-y -1e308:1e308: "},
        {{"-y", "-1e999:1e999"}, OPT_BAD_VALUE, "-y -1e999:1e999: "},
        {{"-y", "0:1e-320"}, OPT_BAD_VALUE, "-y 0:1e-320: "},
        {{"-y", "-1.79e308:1.79e308"}, OPT_BAD_VALUE, "-y -1.79e308:1.79e308: "},
        {{"-x", "1:1.000000001"}, OPT_OK, nullptr},
        {{"-x", "0:1e-305"}, OPT_BAD_VALUE, "-x 0:1e-305: "},
        {{"-x", "-8.9e307:8.9e307", "-y", "-1e-300:1e-300"}, OPT_OK, nullptr},
        // it depends on the plot's pixels: more of them, smaller steps
        {{"-x", "0:1e-304"}, OPT_OK, nullptr},
        {{"-x", "0:1e-304", "--size", "8000x300"}, OPT_BAD_VALUE, "-x 0:1e-304: "},
        {{"-y", "0:1e-304", "--size", "300x8000"}, OPT_BAD_VALUE, "-y 0:1e-304: "},
        // the lock makes the y range as tall as the x range's scale: never one
        // the plot cannot show
        {{"-x", "0:1e-300", "--lock"}, OPT_BAD_VALUE, "--lock: "},
        {{"--lock", "-x", "0:1e-300"}, OPT_BAD_VALUE, "--lock: "},
        {{"-x", "-8.9e307:8.9e307", "--lock", "--size", "500x8000", "--grid"}, OPT_BAD_VALUE, "--lock: "},
        {{"-x", "-8.9e307:8.9e307", "--lock"}, OPT_OK, nullptr},
        {{"-x", "0:1e-300"}, OPT_OK, nullptr},
        {{"-x", "0:1e-300", "-y", "0:1e-300", "--lock"}, OPT_OK, nullptr},
        {{"-x", "0:1e-300", "--lock", "--help"}, OPT_OK, nullptr},
    };
    for (const ParseCase &c : cases) {
        std::vector<char *> argv{const_cast<char *>("curvix")};
        std::string joined;
        for (const char *a : c.args) {
            argv.push_back(const_cast<char *>(a));
            joined += std::string(" ") + a;
        }
        SCOPED_TRACE(joined);
        CURVIX_OPTIONS opt;
        char message[256];
        EXPECT_EQ(CurvixParseOptions(int(argv.size()), argv.data(), &opt, message, sizeof message),
                  c.result);
        EXPECT_EQ(std::getenv("YALO_SCALE"), nullptr) << "a refused scale reaches no display";
        if (c.message_part) {
            EXPECT_NE(std::string(message).find(c.message_part), std::string::npos) << message;
        }
    }
}

// Reading the command line changes no environment: what the display needs
// from it (the scale, no end at the first frame for a picture) is the
// entry's to hand on, after the options are read.
// --area marks an interval, either way round; --integrate with a picture
// marks its own instead of printing.
TEST(CliParse, TheMarksOfAnArea) {
    const struct {
        std::vector<const char *> args;
        int area, integrate;
        double a, b;
    } cases[] = {
        {{"--area", "2:-1.5"}, 1, 0, 2, -1.5},
        {{"--area", "1:1"}, 0, 0, 1, 1},
        {{"--integrate", "0:3"}, 0, 1, 0, 0},
        {{"--integrate", "3:0", "--screenshot", "a.svg"}, 1, 0, 3, 0},
    };
    for (const auto &c : cases) {
        std::vector<const char *> args = c.args;
        args.insert(args.begin(), "curvix");
        CURVIX_OPTIONS opt;
        char message[256];
        ASSERT_EQ(CurvixParseOptions(int(args.size()), const_cast<char **>(args.data()), &opt, message, sizeof message),
                  OPT_OK)
            << message;
        EXPECT_EQ(opt.area, c.area) << args[1];
        EXPECT_EQ(opt.integrate, c.integrate) << args[1];
        if (c.area) {
            EXPECT_EQ(opt.area_a, c.a);
            EXPECT_EQ(opt.area_b, c.b);
            PLOT_STATE st;
            CurvixPlotFromOptions(&opt, &st);
            EXPECT_EQ(st.area_on, 1);
            EXPECT_EQ(st.area_a, std::min(c.a, c.b));
            EXPECT_EQ(st.area_b, std::max(c.a, c.b));
        }
    }
}

TEST(CliParse, ReadingChangesNoEnvironment) {
    setenv("YALO_EXIT_AT_FIRST_FRAME", "1", 1);
    const char *argv[] = {"curvix", "--scale", "3", "--screenshot", "a.png"};
    CURVIX_OPTIONS opt;
    char message[256];
    ASSERT_EQ(CurvixParseOptions(5, const_cast<char **>(argv), &opt, message, sizeof message), OPT_OK);
    EXPECT_EQ(opt.scale, 3);
    EXPECT_STREQ(opt.screenshot, "a.png");
    EXPECT_EQ(std::getenv("YALO_SCALE"), nullptr);
    const char *first_frame = std::getenv("YALO_EXIT_AT_FIRST_FRAME");
    EXPECT_STREQ(first_frame ? first_frame : "(unset)", "1");
    unsetenv("YALO_EXIT_AT_FIRST_FRAME");
}

// Every option of the table is in the usage (its synopsis and its lines)
// and in the man page (its synopsis, and an entry of OPTIONS headed by it).
TEST(CliParse, EveryOptionIsInTheUsageAndTheManPage) {
    std::ifstream in(CURVIX_APP_DIR "/curvix.1");
    ASSERT_TRUE(in.good());
    // the page's source with its escaped minus signs as the reader sees them
    std::string synopsis, heads, line, section;
    bool after_tp = false;
    while (std::getline(in, line)) {
        for (size_t at; (at = line.find("\\-")) != std::string::npos;) line.replace(at, 2, "-");
        if (line.rfind(".SH ", 0) == 0) section = line.substr(4);
        if (section == "SYNOPSIS") synopsis += line + "\n";
        if (section == "OPTIONS" && after_tp) heads += line + "\n";
        after_tp = line == ".TP";
    }
    ASSERT_FALSE(synopsis.empty());
    ASSERT_FALSE(heads.empty());
    const std::string usage = CurvixUsage();
    const std::string usage_synopsis = usage.substr(0, usage.find("\n  -"));
    const std::string usage_lines = usage.substr(usage_synopsis.size());
    int count = 0;
    const OPTION_ROW *rows = CurvixOptionTable(&count);
    ASSERT_GT(count, 0);
    std::set<std::string> names;
    for (int i = 0; i < count; i++) {
        const OPTION_ROW &row = rows[i];
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(names.insert(row.name).second) << "named twice";
        EXPECT_NE(row.flag == nullptr, row.take == nullptr) << "a switch sets a member, an option takes a value";
        EXPECT_EQ(row.argument == nullptr, row.take == nullptr);
        const std::string shown = std::string(row.name) + (row.argument ? std::string(" ") + row.argument : "");
        EXPECT_NE(usage_synopsis.find("[" + shown + "]"), std::string::npos) << usage;
        EXPECT_TRUE(usage_lines.find("  " + shown + " ") != std::string::npos ||
                    usage_lines.find(", " + shown + " ") != std::string::npos ||
                    usage_lines.find("  " + shown + ",") != std::string::npos)
            << usage;
        // a word of the page, not a piece of another name ("-g" is not in "--grid")
        const auto in_name = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-'; };
        const auto has_word = [&](const std::string &text) {
            for (size_t at = text.find(row.name); at != std::string::npos; at = text.find(row.name, at + 1)) {
                const size_t end = at + std::strlen(row.name);
                if ((at == 0 || !in_name(text[at - 1])) && (end == text.size() || !in_name(text[end]))) return true;
            }
            return false;
        };
        EXPECT_TRUE(has_word(synopsis)) << "not in the man page's synopsis";
        EXPECT_TRUE(has_word(heads)) << "heads no entry of the man page's options";
    }
    // and nothing else: each option the usage names is a row
    std::istringstream words(usage_synopsis);
    for (std::string word; words >> word;)
        if (word.size() > 1 && word[0] == '[' && word[1] == '-') {
            const std::string name = word.substr(1, word.find_first_of(" ]") - 1);
            EXPECT_TRUE(names.count(name)) << name;
        }
}

TEST(CliParse, ValuesAsTheFieldsWouldHoldThem) {
    const char *argv[] = {"curvix", "-f", "SIN(X) + 1", "-x", "-10:+2.5", "--size", "640x480", "--lock"};
    CURVIX_OPTIONS opt;
    char message[256];
    ASSERT_EQ(CurvixParseOptions(8, const_cast<char **>(argv), &opt, message, sizeof message), OPT_OK);
    EXPECT_EQ(opt.func[0], "sin(x)+1");
    EXPECT_EQ(opt.func[1], "");
    EXPECT_STREQ(opt.x1, "-10");
    EXPECT_STREQ(opt.x2, "+2.5");
    EXPECT_EQ(opt.has_y, 0);
    EXPECT_EQ(opt.width, 640);
    EXPECT_EQ(opt.height, 480);
    EXPECT_EQ(opt.lock, 1);
    EXPECT_EQ(opt.screenshot, nullptr);
}

// The plotter started with a command line.
class CliTest : public AppTest {
protected:
    void StartPlotter() override {}
    void Start(std::vector<const char *> args) {
        args.insert(args.begin(), "curvix");
        CURVIX_OPTIONS opt;
        char message[256];
        ASSERT_EQ(CurvixParseOptions(int(args.size()), const_cast<char **>(args.data()), &opt, message,
                                     sizeof message),
                  OPT_OK);
        if (opt.width) {
            plot_width = INT16(opt.width);
            plot_height = INT16(opt.height);
        }
        CurvixAddOptionCurves(&opt, &state_);
        CurvixSetUp(&state_);
        CurvixApplyOptions(&opt);
        YLoopWhileEvents(0);
    }
};

TEST_F(CliTest, RangesAndExpressionsAreEnteredThroughTheFields) {
    Start({"-x", "5:10", "-y", "-1:0.5", "-f", "X", "-g", "2*x"});
    EXPECT_EQ(shown_plot->xmin, 5);
    EXPECT_EQ(shown_plot->xmax, 10);
    EXPECT_EQ(shown_plot->ymin, -1);
    EXPECT_EQ(shown_plot->ymax, 0.5);
    EXPECT_DOUBLE_EQ(shown_plot->dx, 5.0 / shown_plot->wsize);
    EXPECT_DOUBLE_EQ(shown_plot->dy, 1.5 / shown_plot->hsize);
    EXPECT_EQ(Text(x1_e), "5");
    EXPECT_EQ(Text(x2_e), "10");
    EXPECT_EQ(Text(y1_e), "-1");
    EXPECT_EQ(Text(y2_e), "0.5");
    for (YOBJECT f : {x1_e, x2_e, y1_e, y2_e, func1_e, func2_e}) EXPECT_EQ(YIsEditValidated(f), 1);
    EXPECT_EQ(Text(func1_e), "x");
    EXPECT_EQ(Text(func2_e), "2*x");
    // a change still removes the curve
    Click(func1_e, 4, 4);
    Key("Delete");
    EXPECT_EQ(Text(func1_e), "");
    EXPECT_EQ(YIsEditValidated(func1_e), 0);
}

// --set as typed into the rows: the last one for a letter counts, a value
// beyond an end widens it, and the fit sees the curves as set.
TEST_F(CliTest, ParametersSetTheirRows) {
    Start({"-f", "a*sin(b*x)", "-g", "c", "--set", "a=2", "--set", "b=3,0:5", "--set", "a=0.5", "--set",
           "c=20", "-y", "auto"});
    ASSERT_EQ(shown_plot->n_params, 3);
    EXPECT_EQ(shown_plot->params[0].value, 0.5);
    EXPECT_EQ(shown_plot->params[1].value, 3);
    EXPECT_EQ(shown_plot->params[1].lo, 0);
    EXPECT_EQ(shown_plot->params[1].hi, 5);
    EXPECT_EQ(shown_plot->params[2].value, 20);
    EXPECT_EQ(shown_plot->params[2].hi, 20);
    for (int ii = 0; ii < int(shown_plot->curves.size()); ii++) EXPECT_EQ(shown_plot->curves[ii].expr.parameter['a' - 'a'], 0.5);
    EXPECT_EQ(Text(param_rows[0].value_e), "0.5");
    EXPECT_EQ(Text(param_rows[1].lo_e), "0");
    EXPECT_EQ(Text(param_rows[1].hi_e), "5");
    EXPECT_EQ(Text(param_rows[2].hi_e), "20");
    // the fitted y range holds g = 20
    EXPECT_GE(shown_plot->ymax, 20);
}

// A letter --set gives a value holds it, 0 too; the others start as typed
// into a field, at 1.
TEST_F(CliTest, SetWinsOverTheStartOfANewParameter) {
    Start({"-f", "a*x+b", "--set", "a=0"});
    ASSERT_EQ(shown_plot->n_params, 2);
    EXPECT_EQ(shown_plot->params[0].value, 0);
    EXPECT_EQ(shown_plot->params[1].value, PARAM_START);
    EXPECT_EQ(Text(param_rows[0].value_e), "0");
    EXPECT_EQ(Text(param_rows[1].value_e), "1");
    EXPECT_EQ(shown_plot->curves[0].expr.parameter['a' - 'a'], 0);
    EXPECT_EQ(shown_plot->curves[0].expr.parameter['b' - 'a'], 1);
}

TEST_F(CliTest, ExactDrawing) {
    EXPECT_EQ(state_.exact_drawing, 0);  // a new plot draws sampled
    Start({"--exact", "-f", "x"});
    EXPECT_EQ(shown_plot->exact_drawing, 1);
    EXPECT_EQ(YIsEditValidated(func1_e), 1);
}

TEST_F(CliTest, LockAndSize) {
    Start({"--lock", "--size", "700x400"});
    EXPECT_EQ(YTButtonGetActivationStatus(y_x_tb), 1);
    EXPECT_EQ(shown_plot->wsize, 699);
    EXPECT_EQ(shown_plot->hsize, 399);
    EXPECT_DOUBLE_EQ(shown_plot->dy, shown_plot->dx);
    EXPECT_DOUBLE_EQ(shown_plot->ymax, -2 + 399 * 6.0 / 699);
}

// Numbers in exponent form reach the fields as typed; -y auto fits the y
// range to the curves, and that view is where Home goes back to.
TEST_F(CliTest, ExponentRangesAndAFittedYRangeMakeTheStartView) {
    Start({"-x", "-4e-1:4E+0", "-y", "auto", "-f", "sin(x)*5"});
    EXPECT_EQ(shown_plot->xmin, -0.4);
    EXPECT_EQ(shown_plot->xmax, 4);
    EXPECT_EQ(Text(x1_e), "-0.4");
    // 5 sin(x) from 5 sin(4) = -3.78 up to 5, with 5 % room
    EXPECT_NEAR(shown_plot->ymin, 5 * std::sin(4.0) - 0.44, 0.01);
    EXPECT_NEAR(shown_plot->ymax, 5 + 0.44, 0.01);
    const double y1 = shown_plot->ymin, y2 = shown_plot->ymax;
    Click(drawa, 10, 10);
    Key("Up");
    EXPECT_NE(shown_plot->ymin, y1);
    Key("Home");
    EXPECT_EQ(shown_plot->xmin, -0.4);
    EXPECT_EQ(shown_plot->ymin, y1);
    EXPECT_EQ(shown_plot->ymax, y2);
}

// The lock is refused where it would make a y range the plot cannot show:
// a beep, the toggle off, the view as it was. The button and --lock go
// through the same check.
TEST_F(CliTest, ALockThatWouldCollapseTheViewIsRefused) {
    Start({"-x", "0:1e-300"});
    ASSERT_EQ(shown_plot->xmax, 1e-300);
    const int beeps = headless_beep_count();
    Click(y_x_tb, 4, 4);
    EXPECT_EQ(headless_beep_count(), beeps + 1);
    EXPECT_EQ(YTButtonGetActivationStatus(y_x_tb), 0);
    EXPECT_EQ(shown_plot->y_locked, 0);
    EXPECT_EQ(shown_plot->ymin, -2);
    EXPECT_EQ(shown_plot->ymax, 2);
    EXPECT_EQ(Text(y2_e), "2.0");
    // a view where it fits takes it
    Enter(x2_e, "3");
    ASSERT_EQ(shown_plot->xmax, 3);
    Click(y_x_tb, 4, 4);
    EXPECT_EQ(headless_beep_count(), beeps + 1);
    EXPECT_EQ(shown_plot->y_locked, 1);
    EXPECT_DOUBLE_EQ(shown_plot->dy, shown_plot->dx);
}

// -y auto with no curve has nothing to fit: a beep, and the default view.
TEST_F(CliTest, AutoWithoutACurveKeepsTheDefaultRange) {
    const int beeps = headless_beep_count();
    Start({"-y", "auto"});
    EXPECT_EQ(headless_beep_count(), beeps + 1);
    EXPECT_EQ(shown_plot->ymin, -2);
    EXPECT_EQ(shown_plot->ymax, 2);
}

// ---------------------------------------------------------------- the executable

struct RunResult {
    int status;
    std::string out, err;
};

std::string Slurp(const std::string &path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Runs an executable (default: curvix) with the arguments; `env` goes in
// front of the command (e.g. "YALODIR=/tmp/x"). A run that would hang is
// ended after 60 s and counts as status 124.
RunResult RunProgram(const std::vector<std::string> &args, const std::string &env = "",
              const char *exe = CURVIX_EXE) {
    // ctest runs these cases in parallel processes: each keeps its own output files
    std::string base = ::testing::TempDir() + "curvix." + std::to_string(getpid());
    std::string cmd = "env " + env + " timeout 60 '" + exe + "'";
    for (const std::string &a : args) cmd += " '" + a + "'";
    cmd += " >" + base + ".out 2>" + base + ".err";
    int s = std::system(cmd.c_str());
    RunResult r{WIFEXITED(s) ? WEXITSTATUS(s) : -1, Slurp(base + ".out"), Slurp(base + ".err")};
    std::remove((base + ".out").c_str());
    std::remove((base + ".err").c_str());
    return r;
}

RunResult Curvix(const std::vector<std::string> &args) { return RunProgram(args); }

struct ExitCase {
    std::vector<std::string> args;
    int status;
    const char *err_part;  // on standard error ("" : nothing there)
    std::string env = "";  // in front of the command
    bool picture = false;  // whether the run writes the picture
    const char *exe = CURVIX_EXE;
};

// A toolkit data folder whose bitmaps are a named pipe, a folder and a
// device: none of them is a picture, and none may hold the program up.
std::string HostileDataFolder() {
    const std::string dir = ::testing::TempDir() + "curvix_data." + std::to_string(getpid());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir + "/sbdown.bmp");
    EXPECT_EQ(mkfifo((dir + "/sbup.bmp").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir + "/sbleft.bmp");
    std::filesystem::create_symlink("/dev/tty", dir + "/sbright.bmp");
    return dir;
}

TEST(CurvixExe, ExitCodesAndMessages) {
    const std::string png = ::testing::TempDir() + "curvix_never." + std::to_string(getpid()) + ".png";
    const std::string pdf = png.substr(0, png.size() - 3) + "pdf", svg = png.substr(0, png.size() - 3) + "svg";
    const std::string data = HostileDataFolder();
    const std::string points = data + "/points.csv", comma = data + "/comma.csv";
    std::ofstream(points) << "t,volt\n1,2\n2,4\n";
    std::ofstream(comma) << "t;volt\n1;2\n2;4,5\n";
    const std::string no_file = "curvix: " + data + "/none.csv: cannot open it (No such file or directory)\n",
                      no_column = "curvix: " + points + ":1: no column named 'amp' in the header\n",
                      decimal_comma = "curvix: " + comma + ":3: '4,5' has a decimal comma; numbers need a decimal point\n";
    const ExitCase cases[] = {
        {{"--bogus"}, 2, "usage: curvix"},
        {{"-x"}, 2, "usage: curvix"},
        {{"-f", "sin(x", "--screenshot", png}, 2, "curvix: Error in function f: Brackets Error"},
        {{"-g", "2*", "--screenshot", png}, 2, "curvix: Error in function g:"},
        {{"-x", "3:-3", "--screenshot", png}, 2, "curvix: x1 must be smaller than x2!!!\n"},
        {{"-y", "a:b", "--screenshot", png}, 2, "MIN:MAX"},
        {{"--size", "0x0", "--screenshot", png}, 2, "usage: curvix"},
        // sizes that wrap around to small ones in a 32- or 64-bit integer
        {{"--size", "4294967298x300", "--screenshot", png}, 2, "usage: curvix"},
        {{"--size", "300x18446744073709551618", "--screenshot", png}, 2, "usage: curvix"},
        {{"--size", "8001x300", "--screenshot", png}, 2, "usage: curvix"},
        {{"--size", "-300x300", "--screenshot", png}, 2, "usage: curvix"},
        {{"--size", "300x300 ", "--screenshot", png}, 2, "usage: curvix"},
        {{"--scale", "0", "--screenshot", png}, 2, "curvix: --scale 0: expected a whole number from 1 to 8"},
        {{"--scale", "12", "--screenshot", png}, 2, "usage: curvix"},
        {{"--scale", "1.5", "--screenshot", png}, 2, "--scale 1.5"},
        {{"--screenshot", png, "--scale"}, 2, "option '--scale' needs a value"},
        {{"-f", "a*x", "--set", "b=1", "--screenshot", png}, 2, "curvix: --set b: b is not a parameter of f(x)"},
        {{"-f", "a*x", "--set", "a=1,2:1", "--screenshot", png}, 2, "curvix: --set a=1,2:1: the left end of a's slider (MIN) must be smaller"},
        {{"-f", "a*x", "--set", "a=1,2:1"}, 2, "curvix: --set a=1,2:1: the left end of a's slider (MIN) must be smaller"},
        {{"-f", "a*x", "--set", "a=2", "--screenshot", png}, 0, "", "", true},
        {{"--version"}, 0, ""},
        {{"--help"}, 0, ""},
        // a data file that cannot be read as points: one line naming it, and the line
        {{"--data", data + "/none.csv", "--screenshot", png}, 2,
         no_file.c_str()},
        {{"--data", points + ":t:amp", "--screenshot", png}, 2,
         no_column.c_str()},
        {{"--data", comma, "--screenshot", png}, 2,
         decimal_comma.c_str()},
        {{"--data", points, "--data", data + "/sbdown.bmp"}, 2, "sbdown.bmp: a folder, not a file of numbers"},
        {{"--data", points + ":t:volt", "--screenshot", png}, 0, "", "", true},
        // a range or a lock the window would refuse: the message names it
        {{"-x", "-1.79e308:1.79e308", "--screenshot", png}, 2, "curvix: -x -1.79e308:1.79e308: "},
        {{"-y", "-1e999:1e999", "--screenshot", png}, 2, "curvix: -y -1e999:1e999: "},
        {{"-x", "0:1e-300", "--lock", "--screenshot", png}, 2, "curvix: --lock: "},
        {{"-x", "-8.9e307:8.9e307", "--lock", "--size", "500x8000", "--grid", "--screenshot", png}, 2,
         "curvix: --lock: "},
        // the plot is never narrower than the fields: finer pixels than asked
        {{"--size", "2x300", "-x", "0:1e-306", "--screenshot", png}, 2, "curvix: -x 0:1e-306: "},
        // a figure the plot does not fit in, or that the scale does not divide
        {{"-f", "x", "--plot-only", "--figure", "80x60", "--screenshot", png}, 2,
         "curvix: --figure 80x60: too small for the plot"},
        {{"-f", "x", "--plot-only", "--title", std::string(120, 'W'), "--figure", "400x300", "--screenshot", png},
         2, "curvix: --figure 400x300: too small"},
        {{"-f", "x", "--plot-only", "--figure", "801x600", "--scale", "2", "--screenshot", png}, 2,
         "curvix: --figure 801x600: at scale 2 each side must be a multiple of 2 pixels"},
        // a range the window shows but not the figure's finer plot
        {{"-x", "0:5e-305", "--plot-only", "--figure", "8000x300", "--screenshot", png}, 2,
         "curvix: --figure 8000x300: the plot cannot show this range"},
        // texts that are not UTF-8 of characters: refused before any picture
        {{"-f", "x", "--plot-only", "--title", "A\xed\xa0\x80" "B", "--screenshot", pdf}, 2,
         "curvix: --title: expected a line of UTF-8"},
        {{"-f", "x", "--plot-only", "--title", "\xe0\x80\xaf", "--screenshot", pdf}, 2, "--title: expected"},
        {{"-f", "x", "--plot-only", "--xlabel", "\xf4\x90\x80\x80", "--screenshot", svg}, 2,
         "--xlabel: expected"},
        {{"-f", "x", "--plot-only", "--ylabel", "y\xef\xbf\xbe", "--screenshot", svg}, 2, "--ylabel: expected"},
        {{"-f", "x", "--plot-only", "--title", "cut \xe2\x82", "--screenshot", pdf}, 2, "--title: expected"},
        {{"-f", "x", "--plot-only", "--title", "C1 \xc2\x85", "--screenshot", pdf}, 2, "--title: expected"},
        {{"-f", "x", "--plot-only", "--title", "\xf0\x9f\x98\x80 \xe2\x82\xac", "--screenshot", pdf}, 0, "",
         "", false},
        // bitmaps that are no regular files fall back as missing ones
        {{"-f", "x", "--screenshot", png}, 0, "", "YALODIR=" + data, true},
        // built without SDL, a display in the environment does not help
        {{}, 1, "built without a display backend", "-u YALO_BACKEND DISPLAY=:0", false,
         CURVIX_NO_DISPLAY_EXE},
    };
    for (const ExitCase &c : cases) {
        std::string joined = c.env;
        for (const std::string &a : c.args) joined += " " + a;
        SCOPED_TRACE(joined);
        std::remove(png.c_str());
        RunResult r = RunProgram(c.args, c.env, c.exe);
        EXPECT_EQ(r.status, c.status);
        if (*c.err_part) {
            EXPECT_NE(r.err.find(c.err_part), std::string::npos) << r.err;
        } else {
            EXPECT_EQ(r.err, "");
        }
        EXPECT_EQ(std::ifstream(png).good(), c.picture);
        for (const std::string &other : {pdf, svg}) {
            EXPECT_FALSE(std::ifstream(other).good() && c.status != 0) << other;
            std::remove(other.c_str());
        }
    }
    std::remove(png.c_str());
    std::filesystem::remove_all(data);
    EXPECT_EQ(Curvix({"--help"}).out.rfind("usage: curvix [-f EXPR]", 0), 0u);
}

// --fit: one line for each parameter, then rss and dof, on standard output
// (standard error when the picture goes there), the values those of the
// fit of the same points in the program; a fit that cannot converge says
// so, keeps the values and ends with status 1 after the picture.
TEST(CurvixExe, FitPrintsTheParametersWithTheirErrors) {
    const std::string cooling = CURVIX_APP_DIR "/../examples/cooling.csv";
    DATA_SET set;
    char message[256];
    ASSERT_EQ(DataSetLoad(DataSourceOf(cooling.c_str()), &set, message, sizeof message), 1) << message;
    Expression e{};
    std::snprintf(e.buffer, sizeof e.buffer, "a*exp(-b*x)");
    ASSERT_EQ(ParseExpr(&e), 0);
    const double start[2] = {50, 0.1};
    FIT_RESULT want;
    ASSERT_EQ(FitCurveParams(e, "ab", 2, start, set, &want), 1) << want.message;
    char lines[256];
    std::snprintf(lines, sizeof lines, "a = %.10g \u00b1 %.3g\nb = %.10g \u00b1 %.3g\nrss = %.10g\ndof = 29\n",
                  want.value[0], want.error[0], want.value[1], want.error[1], want.rss);
    const std::string png = ::testing::TempDir() + "curvix_fit." + std::to_string(getpid()) + ".png";
    const std::vector<std::string> fit = {"-f", "a*exp(-b*x)", "--set", "a=50", "--set", "b=0.1",
                                          "--data", cooling + ":minutes:kelvin", "--fit", "--screenshot"};
    std::vector<std::string> args = fit;
    args.push_back(png);
    RunResult r = Curvix(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, lines);
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(std::ifstream(png).good());
    // the picture on standard output: the lines go to standard error
    args.back() = "-";
    r = Curvix(args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, lines);
    EXPECT_EQ(r.out.rfind("\x89PNG", 0), 0u);

    const std::string down = ::testing::TempDir() + "curvix_down." + std::to_string(getpid()) + ".txt";
    std::ofstream(down) << "1 -1\n2 -2\n3 -3\n";
    std::remove(png.c_str());
    r = Curvix({"-f", "sqrt(a)*x", "--set", "a=1", "--data", down, "--fit", "--screenshot", png});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind("curvix: --fit: the fit stopped: the model has no value or no slope at a = ", 0), 0u)
        << r.err;
    EXPECT_TRUE(std::ifstream(png).good()) << "the picture, with a as it was";
    std::remove(png.c_str());
    std::remove(down.c_str());
}

// In SVG each data set is one group, data1, data2, ..., with a circle for
// each point that shows, its centre where the plot's units put it.
TEST(CurvixExe, SvgHoldsAGroupOfMarksForEachDataSet) {
    const std::string dir = ::testing::TempDir(), pid = std::to_string(getpid());
    const std::string one = dir + "svg_one." + pid + ".csv", two = dir + "svg_two." + pid + ".txt",
                      svg = dir + "curvix_data." + pid + ".svg";
    std::ofstream(one) << "x,y\n-2,1\n0,0.5\n1,-1\n50,50\n";  // the last one far off the plot
    std::ofstream(two) << "1 1\n2 1.5\n";
    const RunResult r = Curvix({"-f", "x", "--data", one, "--data", two, "--plot-only", "--screenshot", svg});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string text = Slurp(svg);
    for (const auto &[id, marks] : std::vector<std::pair<std::string, int>>{{"data1", 3}, {"data2", 2}}) {
        SCOPED_TRACE(id);
        const size_t at = text.find("<g id=\"" + id + "\"");
        ASSERT_NE(at, std::string::npos);
        const std::string group = text.substr(at, text.find("</g>", at) - at);
        int circles = 0;
        for (size_t p = group.find("<circle"); p != std::string::npos; p = group.find("<circle", p + 1)) circles++;
        EXPECT_EQ(circles, marks);
    }
    EXPECT_EQ(text.find("<g id=\"data3\""), std::string::npos);
    std::remove(one.c_str());
    std::remove(two.c_str());
    std::remove(svg.c_str());
}

// --integrate prints a line for each curve given, with the digits its
// error allows, and needs no display.
TEST(CurvixExe, IntegratePrintsTheAreas) {
    const struct {
        std::vector<std::string> args;
        int status;
        const char *out;  // a pattern: the value's digits, the error's any
    } cases[] = {
        {{"-f", "x^2", "--integrate", "0:3"}, 0, R"(f: 9\.0{10,14} ± [0-9.e-]+\n)"},
        {{"-f", "1/x", "-g", "x", "--integrate", "-1:1"}, 0,
         R"(f: no finite area: f is undefined near x = 0\ng: 0 ± [0-9.e-]+\n)"},
        {{"-f", "1/x", "--integrate", "-1:1"}, 1, R"(f: no finite area: f is undefined near x = 0\n)"},
        {{"-g", "a*sqrt(x)", "--set", "a=3", "--integrate", "1:0"}, 0, R"(g: -2\.0{8,14} ± [0-9.e-]+\n)"},
        {{"-f", "sin(1/x)", "--integrate", "0:1"}, 1, R"(f: no area: the integral of f did not converge\n)"},
        {{"--integrate", "0:1"}, 1, ""},
    };
    for (const auto &c : cases) {
        std::string joined;
        for (const std::string &a : c.args) joined += " " + a;
        SCOPED_TRACE(joined);
        // no display: the areas are printed all the same
        const RunResult r = RunProgram(c.args, "-u DISPLAY -u WAYLAND_DISPLAY -u YALO_BACKEND");
        EXPECT_EQ(r.status, c.status);
        EXPECT_TRUE(std::regex_match(r.out, std::regex(c.out))) << r.out;
        EXPECT_EQ(r.err, "");
    }
}

// --integrate with --screenshot shades the areas in the picture instead of
// printing them, as --area does: in an SVG a translucent path of each
// curve's own from A to B, in a PNG the very pixels of --area.
TEST(CurvixExe, IntegrateWithAScreenshotShadesTheAreas) {
    const std::string base = ::testing::TempDir() + "curvix_shaded." + std::to_string(getpid());
    const RunResult r =
        Curvix({"-f", "sin(x)", "-g", "x/2", "--integrate", "2.5:0.5", "--plot-only", "--screenshot", base + ".svg"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "") << "nothing printed";
    const std::string text = Slurp(base + ".svg");
    for (const char *id : {"f", "g"}) {
        const std::string start = std::string("<path id=\"") + id + "-area\" fill=\"";
        const size_t at = text.find(start);
        ASSERT_NE(at, std::string::npos) << id;
        const std::string path = text.substr(at, text.find("/>", at) - at);
        EXPECT_NE(path.find("fill-opacity=\"0.3\""), std::string::npos) << path;
        // under the curve's own path: drawn first
        EXPECT_LT(at, text.find(std::string("<path id=\"") + id + "\"")) << id;
    }
    const RunResult plain = Curvix({"-f", "sin(x)", "--plot-only", "--screenshot", base + ".svg"});
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(Slurp(base + ".svg").find("-area"), std::string::npos);

    // the window's picture: shaded, as --area shades it
    ASSERT_EQ(Curvix({"-f", "sin(x)", "--integrate", "0.5:2.5", "--screenshot", base + ".1.png"}).status, 0);
    ASSERT_EQ(Curvix({"-f", "sin(x)", "--area", "0.5:2.5", "--screenshot", base + ".2.png"}).status, 0);
    ASSERT_EQ(Curvix({"-f", "sin(x)", "--screenshot", base + ".3.png"}).status, 0);
    const Picture integrated = ReadPicture(base + ".1.png"), marked = ReadPicture(base + ".2.png"),
                  plain_png = ReadPicture(base + ".3.png");
    ASSERT_FALSE(integrated.empty());
    EXPECT_EQ(integrated.pixels, marked.pixels);
    EXPECT_NE(integrated.height, plain_png.height) << "the read-out's line below, with the areas";
    for (const char *ext : {".svg", ".1.png", ".2.png", ".3.png"}) std::remove((base + ext).c_str());
}

// --derivative draws each curve's derivative: in an SVG, a path of its
// own named after its curve, beside the curve's.
TEST(CurvixExe, DerivativePathsInTheSvg) {
    const std::string svg = ::testing::TempDir() + "curvix_prime." + std::to_string(getpid()) + ".svg";
    const RunResult r = Curvix({"-f", "sin(x)", "-g", "x^2", "--derivative", "--plot-only", "--screenshot", svg});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string text = Slurp(svg);
    for (const char *id : {"id=\"f\"", "id=\"g\"", "id=\"f-prime\"", "id=\"g-prime\""})
        EXPECT_NE(text.find(id), std::string::npos) << id;
    std::remove(svg.c_str());
    // without it, no derivative
    const RunResult plain = Curvix({"-f", "sin(x)", "--plot-only", "--screenshot", svg});
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(Slurp(svg).find("-prime"), std::string::npos);
    std::remove(svg.c_str());
}

// The version has one source, the build's: the window, the help and
// --version take it from there, and the man page and the AppStream metadata
// name it too.
TEST(CurvixExe, EveryPlaceNamesTheSameVersion) {
    EXPECT_EQ(Curvix({"--version"}).out, "curvix " CURVIX_VERSION "\n");
    std::ifstream page(CURVIX_APP_DIR "/curvix.1");
    std::string th;
    std::getline(page, th);
    EXPECT_NE(th.find("\"Curvix " CURVIX_VERSION "\""), std::string::npos) << th;
    const std::string meta = Slurp(CURVIX_APP_DIR "/io.curvix.Curvix.metainfo.xml");
    const size_t release = meta.find("<release ");
    ASSERT_NE(release, std::string::npos);
    EXPECT_EQ(meta.substr(release, meta.find('>', release) - release).find("version=\"" CURVIX_VERSION "\""),
              std::string("<release ").size())
        << "the newest release is this version";
}

TEST(CurvixExe, ScreenshotMatchesTheReferencePicture) {
    const std::string png = ::testing::TempDir() + "curvix_sin_cos.png";
    const std::string ref = std::string(APP_TEST_DATA) + "/sin_cos.png";
    std::remove(png.c_str());
    RunResult r = Curvix({"-f", "sin(x)", "-g", "cos(x)", "--screenshot", png});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(ReferenceDifference(png, ref), "");
}

// --scale 2: exactly twice as wide and high; every plain area of the scale-1
// reference is there as 2x2 blocks, the curves and the text are drawn finer
// but stay within one client pixel of where they are at scale 1.
TEST(CurvixExe, ScreenshotAtScaleTwo) {
    const std::string png = ::testing::TempDir() + "curvix_sin_cos_2.png";
    std::remove(png.c_str());
    RunResult r = Curvix({"-f", "sin(x)", "-g", "cos(x)", "--scale", "2", "--screenshot", png});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const Picture ref = ReadPicture(std::string(APP_TEST_DATA) + "/sin_cos.png");
    ASSERT_FALSE(ref.empty());
    // the curves: black (f) and white (g) on the plot's grey, each near the
    // same ink of the reference or text's edges of its shade
    const Enlargement e = CompareEnlarged(ReadPicture(png), ref, 2, {PLAT_RGB(0, 0, 0), PLAT_RGB(255, 255, 255)});
    ASSERT_EQ(e.size, "");
    EXPECT_GT(e.plain, ref.width * ref.height / 2);
    EXPECT_EQ(e.plain_wrong, 0) << ::testing::PrintToString(e.examples);
    EXPECT_GT(e.finer, 200) << "curves and text are drawn finer, not enlarged";
    EXPECT_GT(e.ink, 1000);
    EXPECT_EQ(e.ink_far, 0) << ::testing::PrintToString(e.examples);
}

// Ctrl+Shift+C, wherever the keyboard is, copies the command line of the
// view shown; a shell runs it with --screenshot and its plot is the
// window's, pixel for pixel: ranges past the fields' digits after two
// zooms and a pan, expressions with the shell's special characters, the
// lock, the grid, the exact drawing, a plot of another size and a
// parameter's value and ends.
TEST_F(CliTest, ControlShiftCCopiesTheCommandLineOfTheView) {
    view_command_line = ViewCommandLine;  // as the program's entry sets it
    Start({"--size", "600x330"});
    Enter(func1_e, "a*x^3-2*[x+1]");
    Enter(func2_e, "{sin(3*x)}*e^-x");
    // a parameter with an end of its own, stepped to a value the field shows cut
    Enter(param_rows[0].hi_e, "1.3");
    Click(param_rows[0].value_e, 4, 4);
    Key("Prior", 3);
    Drag(100, 60, 400, 250);
    Drag(30, 20, 300, 200);
    Click(drawa, 10, 10);
    Key("Right");
    Click(y_x_tb, 4, 4);
    Click(drawa, 10, 10);
    Key("g");
    Key("e");
    MoveTo(mainshell, 2, 2);  // no ring marks a point
    Click(func1_e, 4, 4);     // the keyboard in a field
    Key("Control+Shift+c");
    const char *clip = plat_clipboard_text();
    ASSERT_NE(clip, nullptr);
    const std::string line = clip;
    char set[80];
    std::snprintf(set, sizeof set, " --set a=%.17g,-10:1.3 ", shown_plot->params[0].value);
    EXPECT_EQ(line.rfind(std::string("curvix -f 'a*x^3-2*[x+1]' -g '{sin(3*x)}*e^-x'") + set + "-x ", 0), 0u) << line;
    for (const char *part : {" --lock", " --grid", " --exact", " --size 600x330"})
        EXPECT_NE(line.find(part), std::string::npos) << part << " in " << line;
    EXPECT_EQ(Text(func1_e), "a*x^3-2*[x+1]") << "the field took no key";
    char x_range[64];
    std::snprintf(x_range, sizeof x_range, " -x %.17g:%.17g ", shown_plot->xmin, shown_plot->xmax);
    EXPECT_NE(line.find(x_range), std::string::npos) << line;
    EXPECT_GT(std::strlen(x_range), 2 * std::size_t(RANGE_FIELD_LENGTH)) << "a view the fields cannot hold";

    const std::string base = ::testing::TempDir() + "curvix_copied." + std::to_string(getpid());
    ASSERT_EQ(YShellWritePNG(mainshell, (base + ".window.png").c_str()), 1);
    const std::string cmd = "'" + std::string(CURVIX_EXE) + "'" + line.substr(std::strlen("curvix")) +
                            " --screenshot '" + base + ".png' 2>'" + base + ".err'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd << "\n" << Slurp(base + ".err");
    const Picture got = ReadPicture(base + ".png"), want = ReadPicture(base + ".window.png");
    ASSERT_FALSE(got.empty());
    ASSERT_EQ(got.width, want.width);
    ASSERT_EQ(got.height, want.height);
    INT16 ax, ay;
    YRECT r;
    GetObjClip(drawa, &r, &ax, &ay);
    int differ = 0;
    for (int y = 0; y <= shown_plot->hsize; y++)
        for (int x = 0; x <= shown_plot->wsize; x++) differ += got.at(ax + x, ay + y) != want.at(ax + x, ay + y);
    EXPECT_EQ(differ, 0) << "plot pixels that differ between the window and " << cmd;
    for (const char *ext : {".png", ".window.png", ".err"}) std::remove((base + ext).c_str());
}

// The marks of an area are in the copied line (--area A:B, every digit),
// which draws the same shaded plot, pixel for pixel.
TEST_F(CliTest, ControlShiftCCopiesTheMarks) {
    view_command_line = ViewCommandLine;
    Start({"-f", "sin(x)", "-g", "x^2-1"});
    headless_key("Control", true);
    Drag(120, 60, 380, 60);
    headless_key("Control", false);
    ASSERT_EQ(shown_plot->area_on, 1);
    MoveTo(mainshell, 2, 2);
    Key("Control+Shift+c");
    ASSERT_NE(plat_clipboard_text(), nullptr);
    const std::string line = plat_clipboard_text();
    char area[96];
    std::snprintf(area, sizeof area, " --area %.17g:%.17g ", shown_plot->area_a, shown_plot->area_b);
    EXPECT_NE(line.find(area), std::string::npos) << line;

    const std::string base = ::testing::TempDir() + "curvix_copied_area." + std::to_string(getpid());
    ASSERT_EQ(YShellWritePNG(mainshell, (base + ".window.png").c_str()), 1);
    const std::string cmd = "'" + std::string(CURVIX_EXE) + "'" + line.substr(std::strlen("curvix")) +
                            " --screenshot '" + base + ".png' 2>'" + base + ".err'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd << "\n" << Slurp(base + ".err");
    const Picture got = ReadPicture(base + ".png"), want = ReadPicture(base + ".window.png");
    ASSERT_FALSE(got.empty());
    ASSERT_EQ(got.width, want.width);
    ASSERT_EQ(got.height, want.height);
    INT16 ax, ay;
    YRECT r;
    GetObjClip(drawa, &r, &ax, &ay);
    int differ = 0;
    for (int y = 0; y <= shown_plot->hsize; y++)
        for (int x = 0; x <= shown_plot->wsize; x++) differ += got.at(ax + x, ay + y) != want.at(ax + x, ay + y);
    EXPECT_EQ(differ, 0) << cmd;
    for (const char *ext : {".png", ".window.png", ".err"}) std::remove((base + ext).c_str());
}

// A field edited and not entered is left out of the copied line, and so are
// the parameters only its last entered text read: every copied line runs.
TEST_F(CliTest, ControlShiftCCopiesOnlyTheParametersOfTheCopiedCurves) {
    const struct {
        const char *f, *g;  // entered
        const char *f_pending;
        const char *sets;   // the --set words copied, in order
    } cases[] = {
        {"a*x", "", "x", ""},
        {"a*x+b", "b*x", "sin(x)", " --set b="},
        {"a*x", "c*x", "a*x+d", " --set c="},
        {"a*x", "a+x", "x^2", " --set a="},
    };
    view_command_line = ViewCommandLine;
    Start({});
    const std::string base = ::testing::TempDir() + "curvix_copied_sets." + std::to_string(getpid());
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.f) + " / " + c.g + " / " + c.f_pending);
        Enter(func1_e, c.f);
        Enter(func2_e, c.g);
        TypeInto(func1_e, c.f_pending);
        Key("Control+Shift+c");
        ASSERT_NE(plat_clipboard_text(), nullptr);
        const std::string line = plat_clipboard_text();
        std::string sets;
        for (std::size_t at = line.find(" --set "); at != std::string::npos; at = line.find(" --set ", at + 1))
            sets += line.substr(at, 9);
        EXPECT_EQ(sets, c.sets) << line;
        const std::string cmd = "'" + std::string(CURVIX_EXE) + "'" + line.substr(std::strlen("curvix")) +
                                " --screenshot '" + base + ".png' 2>'" + base + ".err'";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd << "\n" << Slurp(base + ".err");
    }
    for (const char *ext : {".png", ".err"}) std::remove((base + ext).c_str());
}

TEST(CurvixExe, ScreenshotOfALargePlot) {
    const std::string png = ::testing::TempDir() + "curvix_large.png";
    std::remove(png.c_str());
    RunResult r = Curvix({"-f", "sin(x)", "--size", "1600x900", "--screenshot", png});
    ASSERT_EQ(r.status, 0) << r.err;
    const Picture shot = ReadPicture(png);
    ASSERT_FALSE(shot.empty());
    EXPECT_GT(shot.width, 1600);
    EXPECT_GT(shot.height, 900);
}

}  // namespace
}  // namespace app_test

namespace app_test {
namespace {

// Ctrl+Shift+C writes every curve: f and g by their letters, the others
// with --curve, each in its place (an empty one before a curve drawn), and
// the line read back gives the same curves.
TEST_F(CliTest, ControlShiftCWritesEveryCurve) {
    view_command_line = ViewCommandLine;  // as the program's entry sets it
    Start({"-g", "x^2", "--curve", "x/2", "--curve", "", "--curve", "1-x"});
    ASSERT_EQ(shown_plot->curves.size(), 5u);
    ASSERT_EQ(curve_rows.size(), 5u);
    EXPECT_EQ(Text(curve_rows[2].field), "x/2");
    EXPECT_EQ(Text(curve_rows[4].field), "1-x");
    EXPECT_EQ(shown_plot->curves[4].shown, 1);
    Click(func1_e, 4, 4);
    Key("Control+Shift+c");
    const char *clip = plat_clipboard_text();
    ASSERT_NE(clip, nullptr);
    const std::string line = clip;
    EXPECT_EQ(line.rfind("curvix -g 'x^2' --curve x/2 --curve '' --curve 1-x -x ", 0), 0u) << line;
    const char *back[] = {"curvix", "-g", "x^2", "--curve", "x/2", "--curve", "", "--curve", "1-x"};
    CURVIX_OPTIONS opt;
    char message[256];
    ASSERT_EQ(CurvixParseOptions(9, const_cast<char **>(back), &opt, message, sizeof message), OPT_OK) << message;
    EXPECT_EQ(opt.func, (std::vector<std::string>{"", "x^2", "x/2", "", "1-x"}));
}

}  // namespace
}  // namespace app_test
