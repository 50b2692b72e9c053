// Pictures from the command line: the plot alone in pixels, SVG with the
// curves' points exact in the plot's units, PDF with its text and fonts,
// the suffix that chooses the kind, and files that cannot be written.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "app_fixture.h"
#include "cli_run.h"
#include "svg_shapes.h"
#include "options.h"
#include "picture.h"
#include "pictures.h"
#include "plot_picture.h"
#include "vector_picture.h"
#include "xvfb.h"  // Spawn, WaitExit, ReadFile

namespace app_test {
namespace {

TEST(PictureOptions, GridPlotOnlyAndTheSuffix) {
    struct Case {
        std::vector<const char *> args;
        int result, kind, grid, plot_only;
    };
    const Case cases[] = {
        {{"--grid"}, OPT_OK, PICTURE_PNG, 1, 0},
        {{"--plot-only", "--screenshot", "a.png"}, OPT_OK, PICTURE_PNG, 0, 1},
        {{"--screenshot", "dir.x/a.svg", "--grid"}, OPT_OK, PICTURE_SVG, 1, 0},
        {{"--screenshot", "A.PDF"}, OPT_OK, PICTURE_PDF, 0, 0},
        {{"--screenshot", "a.jpg"}, OPT_USAGE, 0, 0, 0},
        {{"--screenshot", "svg"}, OPT_USAGE, 0, 0, 0},
        {{"--screenshot", ".pdf"}, OPT_USAGE, 0, 0, 0},
        {{"--screenshot", "a.png.tmp"}, OPT_USAGE, 0, 0, 0},
        {{"--plot-only"}, OPT_USAGE, 0, 0, 1},
    };
    for (const Case &c : cases) {
        std::vector<char *> argv{const_cast<char *>("curvix")};
        for (const char *a : c.args) argv.push_back(const_cast<char *>(a));
        SCOPED_TRACE(c.args.back());
        CURVIX_OPTIONS opt;
        char message[256];
        ASSERT_EQ(CurvixParseOptions(int(argv.size()), argv.data(), &opt, message, sizeof message), c.result)
            << message;
        if (c.result != OPT_OK) continue;
        EXPECT_EQ(opt.picture_kind, c.kind);
        EXPECT_EQ(opt.grid, c.grid);
        EXPECT_EQ(opt.plot_only, c.plot_only);
    }
}

// The plotter with a command line, writing its picture in this process.
class PictureTest : public AppTest {
protected:
    void StartPlotter() override {}
    void TearDown() override {
        AppTest::TearDown();
        shown_plot->grid_on = 0;
    }
    void Start(std::vector<const char *> args) {
        args_ = args;
        args_.insert(args_.begin(), "curvix");
        char message[256];
        ASSERT_EQ(CurvixParseOptions(int(args_.size()), const_cast<char **>(args_.data()), &opt_, message,
                                     sizeof message),
                  OPT_OK)
            << message;
        CurvixAddOptionCurves(&opt_, &state_);
        CurvixSetUp(&state_);
        CurvixApplyOptions(&opt_);
        YLoopWhileEvents(0);
    }
    std::vector<const char *> args_;
    CURVIX_OPTIONS opt_;
};

TEST_F(PictureTest, ThePlotAloneIsThePlotOfTheWindow) {
    const std::string dir = Folder("alone");
    const std::string alone = dir + "/alone.png", plot = dir + "/plot.png";
    Start({"-f", "sin(x)", "-g", "tan(x)", "--plot-only", "--style", "screen", "--screenshot", alone.c_str()});
    ASSERT_EQ(CurvixWritePicture(&opt_, shown_plot, drawa), 1);
    ASSERT_TRUE(YObjectWritePNG(drawa, plot.c_str()));
    const Picture a = ReadPicture(alone), p = ReadPicture(plot);
    ASSERT_EQ(a.width, shown_plot->wsize + 1);
    ASSERT_EQ(a.height, shown_plot->hsize + 1);
    EXPECT_EQ(PictureDifference(a, p), "");
}

// The toolkit's pictures of one object: its box cut from the window's
// picture, where the object lies.
TEST_F(PictureTest, ObjectPicturesAreCutFromTheWindow) {
    const std::string dir = Folder("object");
    Start({"-f", "sin(x)"});
    ASSERT_TRUE(YShellWritePNG(mainshell, (dir + "/w.png").c_str()));
    const Picture window = ReadPicture(dir + "/w.png");
    INT16 x, y;
    INT32 w, h;
    CARD32 *pixels = YObjectGetPicture(drawa, &x, &y, &w, &h);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, shown_plot->wsize + 1);
    EXPECT_EQ(h, shown_plot->hsize + 1);
    INT16 ax, ay;
    YRECT visible;
    GetObjClip(drawa, &visible, &ax, &ay);
    EXPECT_EQ(x, ax);
    EXPECT_EQ(y, ay);
    // the picture's pixels are 0xRRGGBB, the file's as read PLAT_RGB
    int differ = 0;
    for (int r = 0; r < h; r++)
        for (int c = 0; c < w; c++) {
            const CARD32 p = pixels[std::size_t(r) * w + c];
            differ += PLAT_RGB(p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF) !=
                      (window.pixels[std::size_t(y + r) * window.width + x + c] & 0xFFFFFF);
        }
    std::free(pixels);
    EXPECT_EQ(differ, 0);
    ASSERT_TRUE(YObjectWritePNG(x1_e, (dir + "/field.png").c_str()));
    const Picture field = ReadPicture(dir + "/field.png");
    EXPECT_EQ(field.width, YObjectWidth(x1_e));
    EXPECT_EQ(field.height, YObjectHeight(x1_e));
    // no file where there is nothing to take a picture of
    EXPECT_FALSE(YObjectWritePNG(nullptr, (dir + "/none.png").c_str()));
    EXPECT_FALSE(std::filesystem::exists(dir + "/none.png"));
}

TEST_F(PictureTest, WithTheGridTheNumbersStandBesideThePlot) {
    const std::string dir = Folder("numbered");
    const std::string path = dir + "/r.png";
    Start({"-f", "sin(x)", "-g", "cos(x)", "--grid", "--plot-only", "--style", "screen", "--screenshot", path.c_str()});
    ASSERT_EQ(CurvixWritePicture(&opt_, shown_plot, drawa), 1);
    PLOT_PICTURE layout;
    PlotPictureLayout(shown_plot, 1, &layout);
    const Picture got = ReadPicture(path);
    ASSERT_EQ(got.width, layout.width);
    ASSERT_EQ(got.height, layout.height);
    auto at = [&](int x, int y) { return got.pixels[std::size_t(y) * got.width + x] & 0xFFFFFF; };
    // white margins, a black frame one pixel outside the plot, the plot's grey inside
    EXPECT_EQ(at(0, 0), 0xFFFFFFu);
    EXPECT_EQ(at(got.width - 1, got.height - 1), 0xFFFFFFu);
    EXPECT_EQ(at(layout.left - 1, layout.top + 40), 0u);
    EXPECT_EQ(at(layout.left + layout.plot_w, layout.top + 40), 0u);
    EXPECT_EQ(at(layout.left + 100, layout.top + layout.plot_h), 0u);
    EXPECT_EQ(at(layout.left + 100, layout.top - 1), 0u);
    EXPECT_EQ(at(layout.left + 2, layout.top + layout.plot_h - 2), 0xC0C0C0u);
    // every number inside the picture, clear of the frame, with ink in it
    ASSERT_EQ(layout.gx.count, 7);
    ASSERT_EQ(layout.gy.count, 5);
    auto ink_in = [&](const GRID_BOX &b) {
        EXPECT_GE(b.x, 0);
        EXPECT_GE(b.y, 0);
        EXPECT_LE(b.x + b.width, got.width);
        EXPECT_LE(b.y + b.height, got.height);
        int ink = 0;
        for (int y = b.y; y < b.y + b.height; y++)
            for (int x = b.x; x < b.x + b.width; x++) ink += at(x, y) != 0xFFFFFFu;
        return ink;
    };
    for (int i = 0; i < layout.gx.count; i++) {
        EXPECT_GT(layout.bx[i].y, layout.top + layout.plot_h);
        EXPECT_GT(ink_in(layout.bx[i]), 10) << layout.gx.text[i];
    }
    for (int i = 0; i < layout.gy.count; i++) {
        EXPECT_LT(layout.by[i].x + layout.by[i].width, layout.left - 1);
        EXPECT_GT(ink_in(layout.by[i]), 10) << layout.gy.text[i];
    }
    // the legend names both curves
    ASSERT_EQ(layout.legend_count, 2);
    EXPECT_STREQ(layout.legend[0].c_str(), "f(x) = sin(x)");
    EXPECT_STREQ(layout.legend[1].c_str(), "g(x) = cos(x)");
}

// A legend line longer than the plot is wide is shortened with an ellipsis:
// its start, its colour sample and the box stay inside the plot, in pixels
// and in vectors.
TEST_F(PictureTest, ALongLegendLineIsShortenedAndKeepsItsSample) {
    const std::string dir = Folder("legend");
    const std::string path = dir + "/r.png";
    const char *f = "sin(x)/2+cos(x)/3+sin(2*x)/4+cos(2*x)/5+sin(3*x)/6+cos(3*x)/7+sin(4*x)/8+x/9+0.1";
    ASSERT_EQ(std::strlen(f), 80u);
    Start({"-f", f, "-g", "cos(x)", "--grid", "--plot-only", "--style", "screen", "--screenshot", path.c_str()});
    ASSERT_EQ(CurvixWritePicture(&opt_, shown_plot, drawa), 1);
    PLOT_PICTURE layout;
    PlotPictureLayout(shown_plot, 1, &layout);
    ASSERT_EQ(layout.legend_count, 2);
    const std::string first = layout.legend[0];
    EXPECT_EQ(first.rfind("f(x) = sin(x)/2+", 0), 0u) << first;
    ASSERT_GE(first.size(), 3u);
    EXPECT_EQ(first.substr(first.size() - 3), "...") << first;
    EXPECT_STREQ(layout.legend[1].c_str(), "g(x) = cos(x)");
    const GRID_BOX &box = layout.legend_box;
    EXPECT_GE(box.x, 0);
    EXPECT_LE(box.x + box.width, layout.plot_w);
    for (int i = 0; i < 2; i++)
        EXPECT_LE(YTextWidth(layout.legend[i].c_str(), GRID_FONT), layout.legend_text[i].width) << layout.legend[i];
    const Picture got = ReadPicture(path);
    ASSERT_EQ(got.width, layout.width);
    auto at = [&](int x, int y) { return got.pixels[std::size_t(y) * got.width + x] & 0xFFFFFF; };
    // each line's sample in its curve's colour, and ink at the start of its text
    const unsigned colours[2] = {0x000000u, 0xFFFFFFu};
    for (int i = 0; i < 2; i++) {
        const GRID_BOX &t = layout.legend_text[i];
        const int y = layout.top + t.y + t.height / 2;
        const int x = layout.left + t.x - 4 - layout.legend_sample / 2;
        EXPECT_EQ(at(x, y), colours[i]) << i;
        EXPECT_EQ(at(x, y - 1), colours[i]) << i;
        int ink = 0;
        for (int yy = layout.top + t.y; yy < layout.top + t.y + t.height; yy++)
            for (int xx = layout.left + t.x; xx < layout.left + t.x + 12; xx++) ink += at(xx, yy) != 0xC0C0C0u;
        EXPECT_GT(ink, 5) << i;
    }
    // the same line in a vector picture
    const std::string svg_path = dir + "/r.svg";
    opt_.screenshot = svg_path.c_str();
    opt_.picture_kind = PICTURE_SVG;
    ASSERT_EQ(CurvixWritePicture(&opt_, shown_plot, drawa), 1);
    EXPECT_NE(ReadFile(svg_path).find(">" + first + "</text>"), std::string::npos) << first;
}

// ---------------------------------------------------------------- paper style

// The layout the picture of the plot alone was drawn with (paper style).
PLOT_PICTURE PaperLayout(const CURVIX_OPTIONS &opt) {
    const PLOT_FIGURE fig = {1, opt.title, opt.xlabel, opt.ylabel, 0, 0, 0, nullptr};
    PLOT_PICTURE layout;
    PlotFigureLayout(shown_plot, &fig, &layout);
    PlotFigureFree(&layout);
    return layout;
}

// The share of pixel p (PLAT_RGB) that ink covers, where p is ink laid over
// white in that share, each channel to a rounding; else 0.
double CoverOf(unsigned p, PlatColor ink) {
    double share = -1;
    for (int shift : {0, 8, 16}) {
        const int got = int(p >> shift & 0xFF), full = int(ink >> shift & 0xFF);
        if (full > 200) continue;  // a channel near white's says little
        const double a = (255.0 - got) / (255.0 - full);
        if (share >= 0 && std::fabs(a - share) > 0.05) return 0;
        share = a;
    }
    return share < 0.02 || share > 1.02 ? 0 : std::min(share, 1.0);
}

// By default the plot alone is a figure on paper: white, a black frame, a
// light grid, mid grey axes, f dark blue and g vermilion two pixels across
// and smooth;
// no pixel of the window's grey. The same colours and a heavier line in
// the SVG.
TEST_F(PictureTest, ThePlotAloneIsOnPaperByDefault) {
    const std::string dir = Folder("paper");
    const std::string path = dir + "/r.png";
    Start({"-f", "sin(x)", "-g", "cos(x)", "--grid", "--plot-only", "--screenshot", path.c_str()});
    ASSERT_EQ(CurvixWritePicture(&opt_, shown_plot, drawa), 1);
    const PLOT_PICTURE layout = PaperLayout(opt_);
    const Picture got = ReadPicture(path);
    ASSERT_EQ(got.width, layout.width);
    ASSERT_EQ(got.height, layout.height);
    auto at = [&](int x, int y) { return got.at(x, y) & 0xFFFFFF; };
    auto plot = [&](int x, int y) { return at(layout.left + x, layout.top + y); };
    std::map<unsigned, int> count;
    for (int y = 0; y < got.height; y++)
        for (int x = 0; x < got.width; x++) count[at(x, y)]++;
    // the plot on white: no area of the window's grey (a few edges of text may have its shade)
    EXPECT_LT(count[0xC0C0C0u], 20) << "the window's grey";
    EXPECT_EQ(plot(2, shown_plot->hsize - 2), 0xFFFFFFu);
    EXPECT_EQ(plot(shown_plot->wsize - 2, shown_plot->hsize - 2), 0xFFFFFFu);
    EXPECT_EQ(count[0xFFFFFFu] > got.width * got.height / 2, true);
    EXPECT_EQ(at(0, 0), 0xFFFFFFu);
    EXPECT_EQ(at(layout.left - 1, layout.top + 40), 0u) << "frame";
    EXPECT_EQ(at(layout.left + 100, layout.top + layout.plot_h), 0u) << "frame";
    // the grid line at x = -2 and the x axis, away from the curves and the legend
    const int col_m2 = ColumnOf(-2), row0 = RowOf(0);
    EXPECT_EQ(plot(col_m2, shown_plot->hsize - 3), 0xDDDDDDu);
    EXPECT_EQ(plot(shown_plot->wsize - 3, row0), 0x888888u);
    // f and g smooth, two pixels across: their ink (the share of each pixel
    // they cover, read from its shade between white and their colour) sums
    // to two pixels for each column where they are flat, more where steep,
    // in whole pixels and in pixels they cover in part
    const PlatColor f_ink = PLAT_RGB(0x0B, 0x3C, 0x8C), g_ink = PLAT_RGB(0xD5, 0x5E, 0x00);
    double f_sum = 0, g_sum = 0;
    int f_part = 0;
    for (int y = 0; y <= shown_plot->hsize; y++)
        for (int x = 0; x <= shown_plot->wsize; x++) {
            const double fc = CoverOf(plot(x, y), f_ink), gc = CoverOf(plot(x, y), g_ink);
            f_sum += fc;
            g_sum += gc;
            f_part += fc > 0.1 && fc < 0.9;
        }
    EXPECT_GT(f_sum, 2 * shown_plot->wsize) << "f in dark blue, two pixels across";
    EXPECT_GT(g_sum, 2 * shown_plot->wsize) << "g in vermilion, two pixels across";
    EXPECT_GT(f_part, shown_plot->wsize / 2) << "f's edges smooth";
    // the column at f's (sin's) peak, where it is flat, holds two pixels of it
    const int col_peak = ColumnOf(M_PI / 2);
    double f_there = 0;
    for (int y = 0; y <= shown_plot->hsize; y++) f_there += CoverOf(plot(col_peak, y), f_ink);
    EXPECT_NEAR(f_there, 2, 0.3);

    const std::string svg_path = dir + "/r.svg";
    opt_.screenshot = svg_path.c_str();
    opt_.picture_kind = PICTURE_SVG;
    ASSERT_EQ(CurvixWritePicture(&opt_, shown_plot, drawa), 1);
    const std::string svg = ReadFile(svg_path);
    EXPECT_NE(svg.find("fill=\"#FFFFFF\""), std::string::npos);
    EXPECT_EQ(svg.find("#C0C0C0"), std::string::npos);
    EXPECT_NE(svg.find("<path id=\"f\" fill=\"none\" stroke=\"#0B3C8C\" stroke-width=\"1.25\""), std::string::npos);
    EXPECT_NE(svg.find("<path id=\"g\" fill=\"none\" stroke=\"#D55E00\" stroke-width=\"1.25\""), std::string::npos);
    EXPECT_NE(svg.find("stroke=\"#DDDDDD\""), std::string::npos) << "grid";
    EXPECT_NE(svg.find("stroke=\"#888888\""), std::string::npos) << "axes";
    // the legend's text in black beside its samples
    EXPECT_NE(svg.find("fill=\"#000000\" text-anchor=\"start\" xml:space=\"preserve\">f(x) = sin(x)</text>"),
              std::string::npos);
}

// Where dark ink lies.
struct Ink {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
};

// The dark ink inside a box of the picture.
Ink InkIn(const Picture &got, const GRID_BOX &b) {
    Ink i;
    for (int y = b.y; y < b.y + b.height; y++)
        for (int x = b.x; x < b.x + b.width; x++)
            if ((got.at(x, y) & 0xFF) < 0x80)
                i.x0 = std::min(i.x0, x), i.x1 = std::max(i.x1, x), i.y0 = std::min(i.y0, y), i.y1 = std::max(i.y1, y);
    return i;
}

// A title and labels in UTF-8: text in SVG and PDF, the y label upright.
TEST_F(PictureTest, TitleAndLabelsAreTextInVectors) {
    const std::string dir = Folder("labels");
    const std::string path = dir + "/r.svg";
    Start({"-f", "sin(x)", "--plot-only", "--title", "Weg über Zeit", "--xlabel", "t (s)", "--ylabel", "x (m)",
           "--screenshot", path.c_str()});
    ASSERT_EQ(CurvixWritePicture(&opt_, shown_plot, drawa), 1);
    const std::string svg = ReadFile(path);
    EXPECT_NE(svg.find(">Weg über Zeit</text>"), std::string::npos);
    EXPECT_NE(svg.find(">t (s)</text>"), std::string::npos);
    std::smatch m;
    EXPECT_TRUE(std::regex_search(svg, m, std::regex("<text [^>]*transform=\"rotate\\(-90 [^>]*>x \\(m\\)</text>")));
    const std::string pdf = dir + "/r.pdf";
    opt_.screenshot = pdf.c_str();
    opt_.picture_kind = PICTURE_PDF;
    ASSERT_EQ(CurvixWritePicture(&opt_, shown_plot, drawa), 1);
    NEED_TOOL("pdftotext");
    const Shell text = RunTool({"pdftotext", pdf, "-"});
    ASSERT_EQ(text.status, 0) << text.output;
    for (const char *t : {"Weg über Zeit", "t (s)", "x (m)", "f(x) = sin(x)"})
        EXPECT_NE(text.output.find(t), std::string::npos) << t << " in\n" << text.output;
    // the PNG has the y label upright: its ink taller than wide
    const std::string png = dir + "/r.png";
    opt_.screenshot = png.c_str();
    opt_.picture_kind = PICTURE_PNG;
    ASSERT_EQ(CurvixWritePicture(&opt_, shown_plot, drawa), 1);
    const PLOT_PICTURE layout = PaperLayout(opt_);
    const Picture got = ReadPicture(png);
    ASSERT_EQ(got.width, layout.width);
    const Ink label = InkIn(got, layout.ylabel_box);
    ASSERT_GE(label.x1, label.x0) << "no y label";
    EXPECT_GT(label.y1 - label.y0, 2 * (label.x1 - label.x0));
}

// The title stands a little larger than the numbers and labels: the same
// text is taller as the title than as the x label, in every kind.
TEST_F(PictureTest, TheTitleIsALittleLarger) {
    const std::string dir = Folder("title");
    const std::string png = dir + "/t.png";
    Start({"-f", "sin(x)", "--plot-only", "--title", "Hxg", "--xlabel", "Hxg", "--screenshot", png.c_str()});
    ASSERT_EQ(CurvixWritePicture(&opt_, shown_plot, drawa), 1);
    const PLOT_PICTURE layout = PaperLayout(opt_);
    const Picture got = ReadPicture(png);
    auto ink_height = [&](const GRID_BOX &b) {
        const Ink i = InkIn(got, b);
        return i.y1 - i.y0 + 1;
    };
    const int title_h = ink_height(layout.title_box), label_h = ink_height(layout.xlabel_box);
    EXPECT_GE(title_h, label_h + 2) << "PNG";
    EXPECT_LE(title_h, label_h * 3 / 2) << "PNG: a little";

    const std::string svg_path = dir + "/t.svg";
    opt_.screenshot = svg_path.c_str();
    opt_.picture_kind = PICTURE_SVG;
    ASSERT_EQ(CurvixWritePicture(&opt_, shown_plot, drawa), 1);
    const std::string svg = ReadFile(svg_path);
    std::vector<double> sizes;
    const std::regex text("font-size=\"([0-9.]+)\"[^>]*>Hxg</text>");
    for (std::sregex_iterator it(svg.begin(), svg.end(), text), end; it != end; ++it)
        sizes.push_back(std::stod((*it)[1]));
    ASSERT_EQ(sizes.size(), 2u) << svg;
    EXPECT_GT(sizes[0] / sizes[1], 1.1) << "SVG: the title first";
    EXPECT_LT(sizes[0] / sizes[1], 1.5);

    NEED_TOOL("pdftotext");
    const std::string pdf = dir + "/t.pdf";
    opt_.screenshot = pdf.c_str();
    opt_.picture_kind = PICTURE_PDF;
    ASSERT_EQ(CurvixWritePicture(&opt_, shown_plot, drawa), 1);
    const Shell words = RunTool({"pdftotext", "-bbox", pdf, "-"});
    std::vector<double> heights;
    const std::regex word("yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"([0-9.]+)\">Hxg<");
    for (std::sregex_iterator it(words.output.begin(), words.output.end(), word), end; it != end; ++it)
        heights.push_back(std::stod((*it)[2]) - std::stod((*it)[1]));
    ASSERT_EQ(heights.size(), 2u) << words.output;
    EXPECT_GT(heights[0] / heights[1], 1.1) << "PDF";
    EXPECT_LT(heights[0] / heights[1], 1.5);
}

// The y label's ink in a figure: the leftmost inked columns, up to the
// first blank one (between it and the numbers).
Ink YLabelInk(const Picture &got) {
    Ink i;
    for (int x = 0; x < got.width / 3; x++) {
        bool inked = false;
        for (int y = 0; y < got.height; y++)
            if ((got.at(x, y) & 0xFF) < 0x80) {
                inked = true;
                i.x0 = std::min(i.x0, x), i.x1 = std::max(i.x1, x), i.y0 = std::min(i.y0, y), i.y1 = std::max(i.y1, y);
            }
        if (!inked && i.x1 >= 0) break;
    }
    return i;
}

// The upright y label of a PNG at scale 2 has the display's own pixels,
// not a block of 2 x 2 for each of the toolkit's, at the place it has at
// scale 1.
TEST(PaperFigure, TheYLabelHasTheDisplaysPixels) {
    const std::string dir = Folder("ylabel");
    Picture p[2];
    Ink ink[2];
    for (int k = 1; k <= 2; k++) {
        const std::string png = dir + "/y" + std::to_string(k) + ".png";
        const Shell run = Curvix({"-f", "sin(x)", "--ylabel", "y (metres)", "--plot-only", "--scale",
                                  std::to_string(k), "--screenshot", png});
        ASSERT_EQ(run.status, 0) << run.output;
        p[k - 1] = ReadPicture(png);
        const Ink &i = ink[k - 1] = YLabelInk(p[k - 1]);
        ASSERT_GE(i.x1, i.x0) << "no label at scale " << k;
    }
    ASSERT_EQ(p[1].width, 2 * p[0].width);
    EXPECT_NEAR(ink[1].x0, 2 * ink[0].x0, 3);
    EXPECT_NEAR(ink[1].x1, 2 * ink[0].x1 + 1, 3);
    EXPECT_NEAR(ink[1].y0, 2 * ink[0].y0, 3);
    EXPECT_NEAR(ink[1].y1, 2 * ink[0].y1 + 1, 3);
    // blocks of 2 x 2 in the label that are not one colour
    int fine = 0;
    for (int y = ink[1].y0 & ~1; y + 1 <= ink[1].y1; y += 2)
        for (int x = ink[1].x0 & ~1; x + 1 <= ink[1].x1; x += 2) {
            const PlatColor c = p[1].at(x, y);
            fine += p[1].at(x + 1, y) != c || p[1].at(x, y + 1) != c || p[1].at(x + 1, y + 1) != c;
        }
    EXPECT_GT(fine, 40);
}

// The same plot size gives the same figure size, whatever the numbers.
TEST(PaperFigure, TheSizeDoesNotDependOnTheNumbers) {
    const std::string dir = Folder("sizes");
    std::set<std::pair<int, int>> sizes;
    const char *ranges[][2] = {{"-3:3", "-2:2"}, {"-1000:1000", "-0.0005:0.0005"}, {"0.001:0.002", "-2e6:2e6"},
                               {"-7:123456", "1:9"}};
    for (const auto &r : ranges) {
        const std::string png = dir + "/s.png";
        // a line, which leaves the legend a corner in every view
        const Shell run = Curvix({"-f", "x", "-x", r[0], "-y", r[1], "--grid", "--plot-only", "--screenshot", png});
        ASSERT_EQ(run.status, 0) << run.output;
        const Picture p = ReadPicture(png);
        sizes.insert({p.width, p.height});
    }
    EXPECT_EQ(sizes.size(), 1u);
}

// The plot's frame in a paper figure: its width and height (black runs;
// only the frame's sides are that long) and where its right side lies.
struct Frame {
    int width = 0, height = 0, right = -1;
};
Frame FrameOf(const Picture &p) {
    Frame f;
    for (int y = 0; y < p.height; y++)
        for (int x = 0, run = 0; x < p.width; x++) {
            run = (p.at(x, y) & 0xFFFFFF) == 0 ? run + 1 : 0;
            f.width = std::max(f.width, run);
        }
    for (int x = 0; x < p.width; x++)
        for (int y = 0, run = 0; y < p.height; y++) {
            run = (p.at(x, y) & 0xFFFFFF) == 0 ? run + 1 : 0;
            if (run >= f.height) {
                f.height = run;
                f.right = x;
            }
        }
    return f;
}

// The y label stands by the numbers written, short or long, a few pixels
// left of the widest; the plot stays where it was (fixed margins).
TEST(PaperFigure, TheYLabelStandsByItsNumbers) {
    const std::string dir = Folder("ylabel_place");
    int frame_left = -1;
    for (const char *range : {"-2:2", "-0.5:0.5", "-300000:300000"}) {
        SCOPED_TRACE(range);
        const std::string png = dir + "/y.png";
        const Shell run = Curvix({"-f", "sin(x)", "-y", range, "--ylabel", "y", "--plot-only", "--screenshot", png});
        ASSERT_EQ(run.status, 0) << run.output;
        const Picture got = ReadPicture(png);
        const Ink label = YLabelInk(got);
        ASSERT_GE(label.x1, label.x0) << "no label";
        // the next ink to the right: the widest number's first column
        int numbers = label.x1 + 1;
        for (bool inked = false; !inked && numbers < got.width; numbers += !inked)
            for (int y = 0; y < got.height && !inked; y++) inked = (got.at(numbers, y) & 0xFF) < 0x80;
        EXPECT_LE(numbers - label.x1, 12) << "label ends at " << label.x1 << ", numbers begin at " << numbers;
        const Frame f = FrameOf(got);
        const int left = f.right - f.width + 1;
        if (frame_left < 0) frame_left = left;
        EXPECT_EQ(left, frame_left);
    }
}

// A number of an attribute of the SVG element, as written.
std::string SvgAttribute(const std::string &svg, const std::string &name) {
    std::smatch m;
    const std::regex re("<svg [^>]*\\b" + name + "=\"([^\"]*)\"");
    return std::regex_search(svg, m, re) ? m[1].str() : "";
}

// --figure: the picture is the figure's size, in each kind, with or
// without title and labels; the plot takes what the margins leave. A PNG's
// margins are measured from the numbers it writes: the same plot with
// --size, whose margins hold any number, makes a wider picture. A size on
// paper is in points, in SVG as in PDF.
TEST(Figure, ThePictureIsTheFiguresSize) {
    const std::string dir = Folder("figure");
    struct Case {
        std::vector<std::string> args;
        const char *file;
        double width, height;            // PNG pixels, SVG viewBox, PDF points
        const char *svg_w, *svg_h;       // the SVG's width and height attributes
        bool like_size;                  // a PNG whose plot --size gives a wider picture
    };
    const std::vector<std::string> texts = {"--title", "Cubic and sine", "--xlabel", "x", "--ylabel", "y"};
    auto with = [](std::vector<std::string> a, const std::vector<std::string> &b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const std::vector<std::string> two = {"-f", "x^3-2*x+1", "-g", "sin(x)", "--grid"};
    const Case cases[] = {
        {with(two, {"--figure", "640x400"}), "a.png", 640, 400, nullptr, nullptr, true},
        {with(with(two, texts), {"--figure", "400x300"}), "b.png", 400, 300, nullptr, nullptr, true},
        {with(with(two, texts), {"--figure", "1000x700"}), "c.png", 1000, 700, nullptr, nullptr, true},
        // at scale 2: the PNG's pixels, two for each of the plot's
        {with(with(two, texts), {"--figure", "800x500", "--scale", "2"}), "d.png", 800, 500, nullptr, nullptr, false},
        // no corner free: the legend under the plot, the plot lower
        {{"-f", "2*sin(20*x)", "--figure", "500x300"}, "e.png", 500, 300, nullptr, nullptr, false},
        // numbers wider than usual: a narrower plot
        {{"-f", "x", "-x", "1:1.000001", "-y", "1:1.000001", "--figure", "500x300"}, "f.png", 500, 300, nullptr,
         nullptr, false},
        // the window's look: numbers narrower than the margins' room, a wider plot
        {{"-f", "sin(x)", "--style", "screen", "--grid", "--figure", "400x300"}, "m.png", 400, 300, nullptr, nullptr,
         false},
        {with(two, {"--figure", "600x400"}), "g.svg", 600, 400, "600", "400", false},
        {with(with(two, texts), {"--figure", "12cmx8cm"}), "h.svg", 12 / 2.54 * 72, 8 / 2.54 * 72, "12cm", "8cm",
         false},
        // a side in pixels beside one on paper: a CSS pixel, 3/4 of a point
        {with(two, {"--figure", "5inx300"}), "i.svg", 5 * 72, 300 * 0.75, "5in", "300px", false},
        {with(with(two, texts), {"--figure", "12cmx8cm"}), "j.pdf", 12 / 2.54 * 72, 8 / 2.54 * 72, nullptr, nullptr,
         false},
        {with(two, {"--figure", "4inx3in"}), "k.pdf", 288, 216, nullptr, nullptr, false},
        {with(with(two, texts), {"--figure", "500x320"}), "l.pdf", 500, 320, nullptr, nullptr, false},
    };
    for (const Case &c : cases) {
        const std::string path = dir + "/" + c.file;
        std::vector<std::string> args = with(c.args, {"--plot-only", "--screenshot", path});
        SCOPED_TRACE(c.file);
        const Shell run = Curvix(args);
        ASSERT_EQ(run.status, 0) << run.output;
        const std::string kind = path.substr(path.size() - 3);
        if (kind == "png") {
            const Picture p = ReadPicture(path);
            EXPECT_EQ(p.width, c.width);
            EXPECT_EQ(p.height, c.height);
            const Frame f = FrameOf(p);
            // the plot fills the figure: beside it only the margins (and the legend)
            EXPECT_GT(f.width, c.width / 3);
            EXPECT_GT(f.height, c.height / 3);
            if (c.file[0] == 'e') {
                // a row of the legend and its room under the x numbers
                EXPECT_LT(f.height, p.height - 60) << "the legend stands under the frame";
                EXPECT_GT(f.right, p.width - 45);
            } else if (c.file[0] != 'f') {
                // right of the frame only room for half a usual number
                EXPECT_GT(f.right, p.width - (c.file[0] == 'd' ? 90 : 45));
            }
            if (!c.like_size) continue;
            // the same plot with --size: margins for any number, wider
            const std::string again = dir + "/size.png";
            std::vector<std::string> sized = args;
            const auto at = std::find(sized.begin(), sized.end(), "--figure");
            at[0] = "--size";
            at[1] = std::to_string(f.width - 2) + "x" + std::to_string(f.height - 2);
            sized.back() = again;
            const Shell run2 = Curvix(sized);
            ASSERT_EQ(run2.status, 0) << run2.output;
            const Picture by_size = ReadPicture(again);
            EXPECT_EQ(FrameOf(by_size).width, f.width);
            EXPECT_GT(by_size.width, p.width + 20);
        } else if (kind == "svg") {
            const std::string svg = ReadFile(path);
            EXPECT_EQ(SvgAttribute(svg, "width"), c.svg_w);
            EXPECT_EQ(SvgAttribute(svg, "height"), c.svg_h);
            std::istringstream box(SvgAttribute(svg, "viewBox"));
            std::string x0, y0, w, h;
            box >> x0 >> y0 >> w >> h;
            EXPECT_EQ(x0 + " " + y0, "0 0");
            EXPECT_NEAR(std::atof(w.c_str()), c.width, 1e-3);
            EXPECT_NEAR(std::atof(h.c_str()), c.height, 1e-3);
            // the paper covers the whole page
            EXPECT_NE(svg.find("<rect x=\"0\" y=\"0\" width=\"" + w + "\" height=\"" + h + "\""),
                      std::string::npos);
        } else {
            if (!OnPath("pdfinfo")) continue;
            const Shell info = RunTool({"pdfinfo", path});
            std::smatch m;
            ASSERT_TRUE(std::regex_search(info.output, m, std::regex("Page size: *([0-9.]+) x ([0-9.]+) pts")))
                << info.output;
            EXPECT_NEAR(std::stod(m[1].str()), c.width, 0.01);
            EXPECT_NEAR(std::stod(m[2].str()), c.height, 0.01);
        }
    }
}

// The legend covers no pixel of a curve: counted on the window's own plot
// (the curves in black and white on grey), one pixel around the box, and
// on the figure itself, whose lines are heavier.
struct LegendCase {
    const char *f, *g;
};
class LegendPlace : public PictureTest, public ::testing::WithParamInterface<LegendCase> {};

TEST_P(LegendPlace, TheLegendCoversNoCurve) {
    const LegendCase c = GetParam();
    const std::string dir = Folder("legend_place");
    const std::string path = dir + "/r.png";
    std::vector<const char *> args = {"-f", c.f, "--plot-only", "--screenshot", path.c_str()};
    if (*c.g) args.insert(args.end(), {"-g", c.g});
    Start(args);
    ASSERT_EQ(CurvixWritePicture(&opt_, shown_plot, drawa), 1);
    const PLOT_PICTURE layout = PaperLayout(opt_);
    ASSERT_EQ(layout.legend_count, *c.g ? 2 : 1);
    const GRID_BOX &box = layout.legend_box;
    int under = 0;
    for (int y = box.y - 1; y <= box.y + box.height; y++)
        for (int x = box.x - 1; x <= box.x + box.width; x++)
            if (x >= 0 && y >= 0 && x <= shown_plot->wsize && y <= shown_plot->hsize) under += Plot(x, y) == kBlack || Plot(x, y) == kWhite;
    EXPECT_EQ(under, 0) << "legend at " << box.x << "," << box.y << (layout.legend_outside ? " outside" : "");
    // and the legend is in the picture: its frame's corner in black
    const Picture got = ReadPicture(path);
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.at(layout.left + box.x, layout.top + box.y) & 0xFFFFFF, 0u);
    // the figure's own curves, heavier than the window's, keep clear of the
    // frame too: no pixel in a curve's report colour on the frame or next to
    // it (the box hides what lies under it; what touches its edge shows)
    std::vector<PlatColor> inks;
    for (const PLOT_CURVE &c : shown_plot->curves) {
        const CARD32 rgb = c.report_rgb;
        inks.push_back(PLAT_RGB(int(rgb >> 16), int(rgb >> 8), int(rgb)));
    }
    const int x0 = layout.left + box.x, y0 = layout.top + box.y, x1 = x0 + box.width - 1, y1 = y0 + box.height - 1;
    int touching = 0;
    for (int y = y0 - 1; y <= y1 + 1; y++)
        for (int x = x0 - 1; x <= x1 + 1; x++) {
            const bool edge = x <= x0 || x >= x1 || y <= y0 || y >= y1;
            if (!edge || x < 0 || y < 0 || x >= got.width || y >= got.height) continue;
            touching += std::find(inks.begin(), inks.end(), got.at(x, y) & 0xFFFFFF) != inks.end();
        }
    EXPECT_EQ(touching, 0) << "figure curve pixels at the legend's frame, at " << box.x << "," << box.y;
}

INSTANTIATE_TEST_SUITE_P(Examples, LegendPlace,
                         ::testing::Values(LegendCase{"sin(x)", "cos(x)"}, LegendCase{"x^3-2*x+1", "sin(x)"},
                                           LegendCase{"tan(x)", ""}, LegendCase{"exp(x)", "-exp(x)"},
                                           LegendCase{"1/x", ""}, LegendCase{"x^3/5", "-x^3/5"}));

// The legend covers no data point either: points along the top of the
// plot take both upper corners, so the legend goes lower, clear of them.
TEST_F(PictureTest, TheLegendCoversNoDataPoint) {
    const std::string dir = Folder("legend_points");
    const std::string path = dir + "/d.svg";
    Start({"-f", "-1.5", "--plot-only", "--screenshot", path.c_str()});
    DATA_SET set;
    set.name = "top.csv";
    for (double x = -3; x <= 3; x += 0.02) {
        set.x.push_back(x);
        set.y.push_back(1.5 + 0.4 * std::sin(7 * x));
    }
    AddDataSet(shown_plot, set);
    const PLOT_PICTURE layout = PaperLayout(opt_);
    ASSERT_EQ(layout.legend_count, 2);
    ASSERT_FALSE(layout.legend_outside);
    const GRID_BOX &box = layout.legend_box;
    int covered = 0;
    for (std::size_t i = 0; i < set.x.size(); i++) {
        const double c = PixelColumnOf(*shown_plot, set.x[i]), r = PixelRowOf(*shown_plot, set.y[i]);
        covered += c + 2 >= box.x && c - 2 < box.x + box.width && r + 2 >= box.y && r - 2 < box.y + box.height;
    }
    EXPECT_EQ(covered, 0) << "legend at " << box.x << "," << box.y;
}

// The legend's box leaves its padding right of the longest line as the
// PDF draws it (its own font's advances, read back by pdftotext), not as
// the window's font would measure the text.
class LegendRoom : public PictureTest, public ::testing::WithParamInterface<LegendCase> {};

TEST_P(LegendRoom, TheBoxHoldsItsTextAsTheVectorsDrawIt) {
    NEED_TOOL("pdftotext");
    const std::string dir = Folder("legend_room");
    const std::string pdf = dir + "/l.pdf";
    Start({"-f", GetParam().f, "-g", GetParam().g, "-y", "-30:30", "--plot-only", "--screenshot", pdf.c_str()});
    ASSERT_EQ(CurvixWritePicture(&opt_, shown_plot, drawa), 1);
    PLOT_FIGURE fig = {1, nullptr, nullptr, nullptr, 0, 0, 0, VectorLegendWidth};
    PLOT_PICTURE layout;
    PlotFigureLayout(shown_plot, &fig, &layout);
    PlotFigureFree(&layout);
    ASSERT_FALSE(layout.legend_outside);
    const double text_x = layout.left + layout.legend_text[0].x;
    const double box_top = layout.top + layout.legend_box.y, box_bottom = box_top + layout.legend_box.height;
    // the inner edge of the box's right side, a line one unit wide through its pixel's middle
    const double inner = layout.left + layout.legend_box.x + layout.legend_box.width - 1;
    const Shell words = RunTool({"pdftotext", "-bbox", pdf, "-"});
    ASSERT_EQ(words.status, 0) << words.output;
    const std::regex word("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\"");
    double right = 0;
    int count = 0;
    for (std::sregex_iterator it(words.output.begin(), words.output.end(), word), end; it != end; ++it) {
        const double x0 = std::stod((*it)[1]), y0 = std::stod((*it)[2]), x1 = std::stod((*it)[3]);
        if (x0 >= text_x - 0.01 && y0 >= box_top && y0 < box_bottom) {
            right = std::max(right, x1);
            count++;
        }
    }
    ASSERT_GE(count, 4) << words.output;
    EXPECT_GE(inner - right, 2.5) << "the text ends at " << right << ", the box's side at " << inner;
}
INSTANTIATE_TEST_SUITE_P(Texts, LegendRoom,
                         ::testing::Values(LegendCase{"x^3-2*x+1", "sin(x)"},
                                           LegendCase{"1/(1+exp(-4*x))", "tanh(x)*0.5+cos(3*x)/7"},
                                           LegendCase{"x*x*x*x*x*x*x*x*x*x", "(((x)))+11111111"}));

// The legend in a figure of given size: inside the plot wherever a place
// along the frame covers no curve, else outside; its lines whole, and the
// plot not squeezed for it. Read from the SVG: the legend's box is the
// last white rectangle before the first sample, the plot the clip
// rectangle.
// (340x227 is the 12cmx8cm PDF's page in points.)
TEST(Figure, TheLegendFindsRoomAndKeepsItsLinesWhole) {
    const std::string dir = Folder("figure_legend");
    struct Case {
        const char *f, *g, *figure;
        bool texts, inside, params = false;
    };
    const Case cases[] = {
        {"x^3-2*x+1", "sin(x)", "340x227", true, true},    // room measured: a plot large enough for it
        {"x^3-2*x+1", "sin(x)", "340x227", false, true},   // a corner
        {"x^3/5", "-x^3/5", "340x227", false, true},       // every corner taken: the top's middle
        {"x^3/5", "-x^3/5", "600x400", true, true},
        {"x^3-2*x+1", "sin(x)", "800x500", true, true},
        {"a*x^3-2*x+1", "sin(b*x)", "340x227", true, false, true},  // below, in two rows
    };
    const std::regex box_re("<rect x=\"([0-9.]+)\" y=\"([0-9.]+)\" width=\"([0-9.]+)\" height=\"([0-9.]+)\" "
                            "fill=\"#FFFFFF\"/>");
    const std::regex clip_re("<clipPath id=\"clip1\"><rect x=\"([0-9.]+)\" y=\"([0-9.]+)\" width=\"([0-9.]+)\" "
                             "height=\"([0-9.]+)\"");
    auto rect = [](const std::smatch &m) {
        return Rect{std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4])};
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.f) + " " + c.g + " " + c.figure + (c.texts ? " with texts" : ""));
        const std::string path = dir + "/l.svg";
        std::vector<std::string> args = {"-f", c.f, "-g", c.g, "--grid", "--plot-only", "--figure", c.figure,
                                         "--screenshot", path};
        if (c.texts) args.insert(args.end(), {"--title", "A cubic and a sine", "--xlabel", "x", "--ylabel", "y"});
        if (c.params) args.insert(args.end(), {"--set", "a=1", "--set", "b=1"});
        const Shell run = Curvix(args);
        ASSERT_EQ(run.status, 0) << run.output;
        const std::string svg = ReadFile(path);
        const size_t sample = svg.find("fill=\"#0B3C8C\"/>");
        ASSERT_NE(sample, std::string::npos) << "no legend";
        const size_t line = svg.rfind("<rect ", svg.rfind("fill=\"#FFFFFF\"/>", sample));
        const std::string box_text = svg.substr(line, svg.find('\n', line) - line);
        std::smatch m;
        ASSERT_TRUE(std::regex_search(box_text, m, box_re)) << box_text;
        const Rect box = rect(m);
        ASSERT_TRUE(std::regex_search(svg, m, clip_re));
        const Rect plot = rect(m);
        const double fig_w = std::stod(c.figure), fig_h = std::stod(std::strchr(c.figure, 'x') + 1);
        // the lines whole
        EXPECT_NE(svg.find(std::string(">f(x) = ") + c.f + "<"), std::string::npos);
        EXPECT_NE(svg.find(std::string(">g(x) = ") + c.g + "<"), std::string::npos);
        EXPECT_EQ(svg.find("...<"), std::string::npos);
        if (c.params) {
            EXPECT_NE(svg.find(">b = 1<"), std::string::npos);
        }
        // the plot keeps more than half the figure's width
        EXPECT_GT(plot.w, fig_w / 2);
        // the legend within the figure, inside the plot or wholly outside it
        EXPECT_GE(box.x, 0);
        EXPECT_LE(box.x + box.w, fig_w);
        EXPECT_LE(box.y + box.h, fig_h);
        const bool inside = box.x >= plot.x && box.y >= plot.y && box.x + box.w <= plot.x + plot.w &&
                            box.y + box.h <= plot.y + plot.h;
        EXPECT_EQ(inside, c.inside) << "legend at " << box.x << "," << box.y << " " << box.w << "x" << box.h;
        if (!inside) {
            EXPECT_TRUE(box.x >= plot.x + plot.w || box.y >= plot.y + plot.h) << "over the frame";
            continue;
        }
        // no stretch of a curve under it, nor a line's half width (0.625) and a little around
        const Rect near{box.x - 1, box.y - 1, box.w + 2, box.h + 2};
        for (const char id : {'f', 'g'}) {
            const auto points = PathPoints(svg, std::string(1, id));
            ASSERT_GT(points.size(), 10u) << id;
            int under = 0;
            for (size_t i = 0; i + 1 < points.size(); i++) under += SegmentMeets(points[i], points[i + 1], near);
            EXPECT_EQ(under, 0) << id << " under the legend";
        }
    }
}

TEST_F(PictureTest, SvgCurvesArePathsOnTheFunctionInThePlotsUnits) {
    const std::string dir = Folder("svg");
    const std::string path = dir + "/r.svg";
    Start({"-f", "sin(x)", "-g", "cos(x)", "--grid", "--plot-only", "--screenshot", path.c_str()});
    ASSERT_EQ(CurvixWritePicture(&opt_, shown_plot, drawa), 1);
    const std::string svg = ReadFile(path);
    // the plot's place in the picture: the first clip rectangle
    std::smatch m;
    ASSERT_TRUE(std::regex_search(svg, m, std::regex("<clipPath id=\"clip1\"><rect x=\"([0-9.]+)\" y=\"([0-9.]+)\"")));
    const double ox = std::stod(m[1]), oy = std::stod(m[2]);
    for (char id : {'f', 'g'}) {
        const auto points = PathPoints(svg, std::string(1, id));
        EXPECT_GE(int(points.size()), shown_plot->wsize) << id;
        double worst = 0;
        for (auto [px, py] : points) {
            // back from the picture to the plot's units
            const double x = XOfColumn(*shown_plot, px - ox - 0.5), y = YOfRow(*shown_plot, py - oy - 0.5);
            worst = std::fmax(worst, std::fabs(y - (id == 'f' ? std::sin(x) : std::cos(x))));
        }
        EXPECT_LT(worst, 1e-9) << id;
    }
    // the numbers and the legend are text
    for (const char *t : {">-3</text>", ">3</text>", ">-1</text>", ">2</text>", ">f(x) = sin(x)</text>",
                          ">g(x) = cos(x)</text>"})
        EXPECT_NE(svg.find(t), std::string::npos) << t;
    // a whole run writes the same
    const std::string run = dir + "/run.svg";
    const Shell r = Curvix({"-f", "sin(x)", "-g", "cos(x)", "--grid", "--plot-only", "--screenshot", run});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(ReadFile(run), svg);
    // a well-formed XML document that a renderer draws
    NEED_TOOL("python3");
    const Shell xml = RunTool({"python3", "-c",
                           "import sys, xml.etree.ElementTree as E; "
                           "r = E.parse(sys.argv[1]).getroot(); assert r.tag.endswith('svg')",
                           path});
    EXPECT_EQ(xml.status, 0) << xml.output;
    NEED_TOOL("rsvg-convert");
    const Shell render = RunTool({"rsvg-convert", "-o", dir + "/r.png", path});
    ASSERT_EQ(render.status, 0) << render.output;
    EXPECT_FALSE(ReadPicture(dir + "/r.png").empty());
}

// Values far beyond the plot (here about 1e260) reach the file cut to a
// band around it, each segment keeping its direction: the steep line
// through the origin still crosses the whole plot there.
TEST_F(PictureTest, FarOffValuesAreCutKeepingTheirDirection) {
    const std::string dir = Folder("far");
    const std::string path = dir + "/far.svg";
    Start({"-f", "exp(600)*x", "--plot-only", "--style", "screen", "--screenshot", path.c_str()});
    ASSERT_EQ(CurvixWritePicture(&opt_, shown_plot, drawa), 1);
    const auto points = PathPoints(ReadFile(path), "f");
    ASSERT_GE(points.size(), 2u);
    const double h = shown_plot->hsize + 1;
    double lowest = h / 2, highest = h / 2;  // near the origin's column
    for (const auto &[x, y] : points) {
        ASSERT_TRUE(std::isfinite(x) && std::isfinite(y));
        EXPECT_GE(y, -3 * h);
        EXPECT_LE(y, 4 * h);
        if (std::fabs(x - (ColumnAt(*shown_plot, 0) + 0.5)) < 2) {
            lowest = std::fmin(lowest, y);
            highest = std::fmax(highest, y);
        }
    }
    EXPECT_LT(lowest, 0);
    EXPECT_GT(highest, h);
    const std::string pdf = dir + "/far.pdf";
    opt_.screenshot = pdf.c_str();
    opt_.picture_kind = PICTURE_PDF;
    ASSERT_EQ(CurvixWritePicture(&opt_, shown_plot, drawa), 1);
    // the PDF drawn: the line crosses the whole plot beside the origin
    NEED_TOOL("pdftoppm");
    const Shell render = RunTool({"pdftoppm", "-png", "-r", "72", "-singlefile", pdf, dir + "/far"});
    ASSERT_EQ(render.status, 0) << render.output;
    const Picture shown = ReadPicture(dir + "/far.png");
    ASSERT_EQ(shown.width, shown_plot->wsize + 1);
    ASSERT_EQ(shown.height, shown_plot->hsize + 1);
    const int origin = ColumnOf(0);
    for (int row : {1, shown_plot->hsize / 4, shown_plot->hsize / 2, 3 * shown_plot->hsize / 4, shown_plot->hsize - 1}) {
        // black, where the axis under it has a colour
        int darkest = 255;
        for (int c = origin - 2; c <= origin + 2; c++) {
            const PlatColor p = shown.pixels[std::size_t(row) * shown.width + c];
            darkest = std::min(darkest, std::max({int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF)}));
        }
        EXPECT_LT(darkest, 0x20) << "no line at row " << row;
    }
}

// The legend of the plot alone lists the parameters after the curves, as
// text in the frame's ink: in the SVG as read by an XML reader, in the PDF
// as its text.
TEST_F(PictureTest, TheLegendListsTheParametersAsText) {
    const std::string dir = Folder("params");
    const std::string svg = dir + "/p.svg", pdf = dir + "/p.pdf";
    Start({"-f", "a*sin(b*x)", "-g", "cos(x)", "--set", "a=1.5", "--set", "b=3,0:5", "--grid", "--plot-only",
           "--screenshot", svg.c_str()});
    ASSERT_EQ(CurvixWritePicture(&opt_, shown_plot, drawa), 1);
    NEED_TOOL("python3");
    const Shell texts = RunTool({"python3", "-c",
                                 "import sys, xml.etree.ElementTree as E\n"
                                 "for t in E.parse(sys.argv[1]).getroot().iter('{http://www.w3.org/2000/svg}text'):\n"
                                 "    print(t.get('fill'), t.text)",
                                 svg});
    ASSERT_EQ(texts.status, 0) << texts.output;
    const std::size_t g = texts.output.find(" g(x) = cos(x)\n"), a = texts.output.find("#000000 a = 1.5\n"),
                      b = texts.output.find("#000000 b = 3\n");
    EXPECT_NE(g, std::string::npos) << texts.output;
    EXPECT_NE(a, std::string::npos) << texts.output;
    EXPECT_NE(b, std::string::npos) << texts.output;
    EXPECT_TRUE(g < a && a < b) << texts.output;
    opt_.screenshot = pdf.c_str();
    opt_.picture_kind = PICTURE_PDF;
    ASSERT_EQ(CurvixWritePicture(&opt_, shown_plot, drawa), 1);
    NEED_TOOL("pdftotext");
    const Shell text = RunTool({"pdftotext", "-raw", pdf, "-"});
    ASSERT_EQ(text.status, 0) << text.output;
    for (const char *t : {"g(x) = cos(x)\na = 1.5\nb = 3\n"})
        EXPECT_NE(text.output.find(t), std::string::npos) << t << " in\n" << text.output;
}

TEST_F(PictureTest, PdfHasItsTextAndFontsAndRenders) {
    const std::string dir = Folder("pdf");
    const std::string path = dir + "/r.pdf";
    Start({"-f", "sin(x)", "-g", "cos(x)", "--grid", "--plot-only", "--style", "screen", "--screenshot", path.c_str()});
    ASSERT_EQ(CurvixWritePicture(&opt_, shown_plot, drawa), 1);
    NEED_TOOL("pdftotext");
    const Shell text = RunTool({"pdftotext", "-layout", path, "-"});
    ASSERT_EQ(text.status, 0) << text.output;
    for (const char *t : {"f(x) = sin(x)", "g(x) = cos(x)"})
        EXPECT_NE(text.output.find(t), std::string::npos) << t << " in\n" << text.output;
    // each grid number a word of its own
    std::set<std::string> words;
    std::stringstream in(text.output);
    for (std::string w; in >> w;) words.insert(w);
    for (const char *t : {"-3", "-2", "-1", "0", "1", "2", "3"})
        EXPECT_EQ(words.count(t), 1u) << t << " in\n" << text.output;
    NEED_TOOL("pdffonts");
    const Shell fonts = RunTool({"pdffonts", path});
    ASSERT_EQ(fonts.status, 0);
    EXPECT_NE(fonts.output.find("LiberationSans"), std::string::npos) << fonts.output;
    EXPECT_EQ(fonts.output.find(" no "), std::string::npos) << "a font not embedded:\n" << fonts.output;
    NEED_TOOL("pdftoppm");
    const Shell render = RunTool({"pdftoppm", "-png", "-r", "72", "-singlefile", path, dir + "/r"});
    ASSERT_EQ(render.status, 0) << render.output;
    const Picture shown = ReadPicture(dir + "/r.png");
    PLOT_PICTURE layout;
    PlotPictureLayout(shown_plot, 1, &layout);
    EXPECT_NEAR(shown.width, layout.width, 1);
    EXPECT_NEAR(shown.height, layout.height, 1);
    // the f curve is there in black: sin(0) at the plot's centre
    int black_near_origin = 0;
    const int cx = layout.left + ColumnOf(0), cy = layout.top + shown_plot->hsize / 2;
    for (int y = cy - 3; y <= cy + 3; y++)
        for (int x = cx - 3; x <= cx + 3; x++)
            black_near_origin += (shown.pixels[std::size_t(y) * shown.width + x] & 0xFFFFFF) < 0x404040;
    EXPECT_GT(black_near_origin, 3);
}

TEST_F(PictureTest, VectorPictureOfTheWindowDrawsThePlotOverItsPixels) {
    const std::string dir = Folder("window");
    const std::string path = dir + "/w.svg";
    Start({"-f", "sin(x)", "--screenshot", path.c_str()});
    ASSERT_EQ(CurvixWritePicture(&opt_, shown_plot, drawa), 1);
    const std::string svg = ReadFile(path);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(svg, m, std::regex("<svg [^>]* width=\"([0-9]+)\" height=\"([0-9]+)\"")));
    EXPECT_EQ(std::stoi(m[1]), YObjectWidth(mainshell));
    EXPECT_EQ(std::stoi(m[2]), YObjectHeight(mainshell));
    EXPECT_NE(svg.find("<image "), std::string::npos);
    EXPECT_GE(int(PathPoints(svg, "f").size()), shown_plot->wsize);
    EXPECT_TRUE(PathPoints(svg, "g").empty());
    NEED_TOOL("rsvg-convert");
    const Shell render = RunTool({"rsvg-convert", "-o", dir + "/w.png", path});
    EXPECT_EQ(render.status, 0) << render.output;
}

// ---------------------------------------------------------------- failures, whole runs

std::vector<std::string> FilesIn(const std::string &dir) {
    std::vector<std::string> names;
    for (const auto &e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(PictureFiles, AFileThatCannotBeWrittenIsReportedAndLeavesNothing) {
    const std::string dir = Folder("failures");
    std::ofstream(dir + "/plain") << "a file, not a folder";
    for (const char *suffix : {".png", ".svg", ".pdf"})
        for (bool plot_only : {false, true}) {
            SCOPED_TRACE(std::string(suffix) + (plot_only ? " plot only" : ""));
            std::vector<std::string> args = {"-f", "sin(x)", "--grid"};
            if (plot_only) args.push_back("--plot-only");
            args.push_back("--screenshot");
            // a missing folder, and a file where a folder should be
            for (const std::string &target : {dir + "/missing/r" + suffix, dir + "/plain/r" + suffix}) {
                args.push_back(target);
                const Shell r = Curvix(args);
                args.pop_back();
                EXPECT_EQ(r.status, 1);
                EXPECT_NE(r.output.find("curvix: cannot write " + target + ": "), std::string::npos) << r.output;
            }
            // a full disk, as a limit on the file's size: the older picture stays
            const std::string target = dir + "/full" + suffix;
            std::ofstream(target) << "older picture";
            args.push_back(target);
            args.insert(args.begin(), {"sh", "-c", "trap '' XFSZ; ulimit -f 2; exec \"$0\" \"$@\"", CURVIX_EXE});
            const Shell r = RunTool(args);
            EXPECT_EQ(r.status, 1);
            EXPECT_NE(r.output.find("curvix: cannot write " + target), std::string::npos) << r.output;
            EXPECT_EQ(ReadFile(target), "older picture");
            std::remove(target.c_str());
            EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"plain"}) << "a partial file is left";
        }
    // any other suffix: the usage, and nothing written
    const Shell r = Curvix({"-f", "sin(x)", "--screenshot", dir + "/r.jpg"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("usage: curvix"), std::string::npos);
    EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"plain"});
    // and the files that can be written are, each of its kind
    const std::pair<const char *, const char *> kinds[] = {{".png", "\x89PNG"}, {".svg", "<?xml"}, {".pdf", "%PDF"}};
    for (auto [suffix, magic] : kinds) {
        const std::string target = dir + "/ok" + suffix;
        ASSERT_EQ(Curvix({"-f", "sin(x)", "--plot-only", "--screenshot", target}).status, 0);
        EXPECT_EQ(ReadFile(target).rfind(magic, 0), 0u) << suffix;
    }
    // the plot alone in vectors takes none of the window's pixels: a window
    // far too large for them still gives it, while its pixels are refused
    for (auto [suffix, magic] : kinds) {
        SCOPED_TRACE(suffix);
        const std::string target = dir + "/huge" + suffix;
        const Shell r = Curvix({"-f", "sin(x)", "--size", "8000x8000", "--scale", "8", "--plot-only", "--screenshot",
                                target},
                               {"YALO_BACKEND=headless"});
        if (std::string(suffix) == ".png") {
            EXPECT_EQ(r.status, 1) << r.output;
            EXPECT_NE(r.output.find("pixels at scale 8 would need"), std::string::npos) << r.output;
        } else {
            EXPECT_EQ(r.status, 0) << r.output;
            EXPECT_EQ(ReadFile(target).rfind(magic, 0), 0u);
        }
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace app_test

namespace app_test {
namespace {

using PlotStates = WindowlessPlotTest;

// Two plots drawn one after the other in one process, and the first again
// after the second, are the pictures two processes draw of them: nothing of
// one plot stays behind in the other, nor in the drawing.
TEST_F(PlotStates, TwoPlotsInOneProcessDrawAsTwoProcesses) {
    const std::string dir = Folder("states");
    const std::vector<std::vector<const char *>> plots = {
        {"-f", "sin(x)", "-g", "cos(a*x)", "--set", "a=3", "--size", "497x302"},
        {"-f", "a*sin(b*x)", "-g", "x^2-a", "--set", "a=2", "--set", "b=0.5,-1:1", "-x", "-10:10", "-y", "-3:5",
         "--grid", "--exact", "--size", "400x250", "--title", "Two"},
    };
    for (const char *kind : {"svg", "png"}) {
        SCOPED_TRACE(kind);
        std::vector<CURVIX_OPTIONS> opts;
        std::vector<PLOT_STATE> states(plots.size());
        std::vector<std::string> here, there;
        for (std::size_t i = 0; i < plots.size(); i++) {
            here.push_back(dir + "/here" + std::to_string(i) + "." + kind);
            there.push_back(dir + "/there" + std::to_string(i) + "." + kind);
            std::vector<const char *> args = plots[i];
            for (const char *a : {"--plot-only", "--screenshot"}) args.push_back(a);
            args.push_back(here[i].c_str());
            opts.push_back(Options(args));
            CurvixPlotFromOptions(&opts[i], &states[i]);
            PlotStateColors(&states[i]);
            std::vector<std::string> words(args.begin(), args.end());
            words.back() = there[i];
            const Shell run = Curvix(words);
            ASSERT_EQ(run.status, 0) << run.output;
        }
        // each plot's parameters are its own
        ASSERT_EQ(states[0].n_params, 1);
        EXPECT_EQ(states[0].params[0].value, 3);
        ASSERT_EQ(states[1].n_params, 2);
        for (std::size_t i : {0, 1, 0}) ASSERT_EQ(CurvixPicture(&opts[i], &states[i], nullptr), 0) << i;
        for (std::size_t i = 0; i < plots.size(); i++) {
            SCOPED_TRACE(here[i]);
            if (std::string(kind) == "svg") {
                const std::string a = ReadFile(here[i]), b = ReadFile(there[i]);
                EXPECT_GT(a.size(), 1000u);
                EXPECT_TRUE(a == b) << "the SVGs differ";
            } else {
                const Picture a = ReadPicture(here[i]), b = ReadPicture(there[i]);
                ASSERT_FALSE(a.empty());
                EXPECT_EQ(a.width, b.width);
                EXPECT_TRUE(a.pixels == b.pixels) << "the PNGs differ";
            }
        }
        for (PLOT_STATE &st : states) PlotStateFree(&st);
    }
}

}  // namespace
}  // namespace app_test
