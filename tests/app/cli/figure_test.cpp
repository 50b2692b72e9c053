// Figures at the sizes journals print them: the text's size in points read
// back from the PDF and the SVG, the PDF and the SVG laid out alike, the
// plot's share of the page, the legend whole and clear of the curves, and
// a legend that cannot stand whole refused.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cli_run.h"
#include "svg_shapes.h"

namespace app_test {
namespace {

// Liberation Sans: a word's box in pdftotext is its size times the cell
// over the em high, its top the ascent above the baseline.
constexpr double kCellOverEm = 2288.0 / 2048, kAscentOverEm = 1854.0 / 2048;

std::string Unescaped(std::string s) {
    const std::pair<const char *, const char *> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&amp;", "&"}};
    for (const auto &[from, to] : entities)
        for (size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += std::strlen(to))
            s.replace(at, std::strlen(from), to);
    return s;
}

// A text of the SVG: its anchor point, baseline, size and anchor (start,
// end, middle); upright: turned.
struct SvgText {
    double x, y, size;
    std::string anchor, text;
    bool upright;
};

std::vector<SvgText> SvgTexts(const std::string &svg) {
    std::vector<SvgText> texts;
    const std::regex re("<text x=\"([-0-9.e]+)\" y=\"([-0-9.e]+)\"( transform=\"[^\"]*\")? [^>]*font-size=\"([0-9.]+)\""
                        "[^>]*text-anchor=\"([a-z]+)\"[^>]*>([^<]*)</text>");
    for (std::sregex_iterator it(svg.begin(), svg.end(), re), end; it != end; ++it) {
        const std::smatch &m = *it;
        texts.push_back({std::stod(m[1]), std::stod(m[2]), std::stod(m[4]), m[5], Unescaped(m[6]), m[3].matched});
    }
    return texts;
}

// A word of the PDF as pdftotext -bbox gives it (points, y downward).
struct PdfWord {
    double x0, y0, x1, y1;
    std::string text;
};

std::vector<PdfWord> PdfWords(const std::string &pdf) {
    const Shell words = RunTool({"pdftotext", "-bbox", pdf, "-"});
    EXPECT_EQ(words.status, 0) << words.output;
    std::vector<PdfWord> out;
    const std::regex re("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>");
    for (std::sregex_iterator it(words.output.begin(), words.output.end(), re), end; it != end; ++it) {
        const std::smatch &m = *it;
        out.push_back({std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), Unescaped(m[5])});
    }
    return out;
}

std::vector<std::string> Words(const std::string &text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// The PDF's words that make the SVG's text t (the same words in a row on one
// line, nearest its baseline): where the PDF puts t's anchor point and
// baseline, and its size. False when the PDF has no such words.
struct PdfPlace {
    double x, baseline, size;
};
bool PdfPlaceOf(const std::vector<PdfWord> &words, const SvgText &t, PdfPlace *place) {
    const std::vector<std::string> want = Words(t.text);
    if (want.empty()) return false;
    bool found = false;
    for (size_t i = 0; i + want.size() <= words.size(); i++) {
        bool same = true;
        for (size_t k = 0; k < want.size() && same; k++)
            same = words[i + k].text == want[k] && std::fabs(words[i + k].y0 - words[i].y0) < 0.01;
        if (!same) continue;
        const PdfWord &first = words[i], &last = words[i + want.size() - 1];
        const double size = (first.y1 - first.y0) / kCellOverEm, baseline = first.y0 + kAscentOverEm * size;
        if (found && std::fabs(baseline - t.y) >= std::fabs(place->baseline - t.y)) continue;
        const double x = t.anchor == "start" ? first.x0 : t.anchor == "end" ? last.x1 : (first.x0 + last.x1) / 2;
        *place = {x, baseline, size};
        found = true;
    }
    return found;
}

struct Box {
    double x, y, w, h;
};

// The plot (its clip) and the page (viewBox) of the SVG.
Box SvgClip(const std::string &svg) {
    std::smatch m;
    const std::regex re("<clipPath id=\"clip1\"><rect x=\"([0-9.]+)\" y=\"([0-9.]+)\" width=\"([0-9.]+)\" "
                        "height=\"([0-9.]+)\"");
    if (!std::regex_search(svg, m, re)) return {0, 0, 0, 0};
    return {std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4])};
}

Box SvgPage(const std::string &svg) {
    std::smatch m;
    if (!std::regex_search(svg, m, std::regex("viewBox=\"0 0 ([0-9.]+) ([0-9.]+)\""))) return {0, 0, 0, 0};
    return {0, 0, std::stod(m[1]), std::stod(m[2])};
}

// The legend's box: the last white rectangle before the first line's
// sample (f's colour).
Box SvgLegend(const std::string &svg) {
    const size_t sample = svg.find("fill=\"#0B3C8C\"/>");
    if (sample == std::string::npos) return {0, 0, 0, 0};
    const size_t line = svg.rfind("<rect ", svg.rfind("fill=\"#FFFFFF\"/>", sample));
    std::smatch m;
    const std::string text = svg.substr(line, svg.find('\n', line) - line);
    const std::regex re("<rect x=\"([0-9.]+)\" y=\"([0-9.]+)\" width=\"([0-9.]+)\" height=\"([0-9.]+)\"");
    if (!std::regex_search(text, m, re)) return {0, 0, 0, 0};
    return {std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4])};
}

struct FigureSize {
    const char *arg, *svg_w, *svg_h;
    double width, height;  // points
};
struct FigureContent {
    const char *name;
    std::vector<std::string> args;
    std::vector<std::string> legend;  // the legend's lines, whole
    bool title;
};
struct FigureCase {
    FigureSize size;
    FigureContent content;
    double least_share;  // of the page the plot fills at least
};

const FigureSize k85x6 = {"8.5cmx6cm", "8.5cm", "6cm", 8.5 / 2.54 * 72, 6 / 2.54 * 72};
const FigureSize k12x8 = {"12cmx8cm", "12cm", "8cm", 12 / 2.54 * 72, 8 / 2.54 * 72};
const FigureSize k17x10 = {"17cmx10cm", "17cm", "10cm", 17 / 2.54 * 72, 10 / 2.54 * 72};
const FigureSize k35x25 = {"3.5inx2.5in", "3.5in", "2.5in", 3.5 * 72, 2.5 * 72};

const std::vector<std::string> kTwo = {"-f", "x^3/5", "-g", "sin(x)"};
const std::vector<std::string> kTexts = {"--title", "A cubic and a sine", "--xlabel", "x", "--ylabel", "y"};
std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string> &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
const FigureContent kBare = {"bare", kTwo, {"f(x) = x^3/5", "g(x) = sin(x)"}, false};
const FigureContent kTitled = {"texts", Join(kTwo, kTexts), {"f(x) = x^3/5", "g(x) = sin(x)"}, true};
const FigureContent kFour = {
    "four curves",
    Join(Join(kTwo, {"--curve", "cos(x)", "--curve", "exp(-x^2)*1.5"}), kTexts),
    {"f(x) = x^3/5", "g(x) = sin(x)", "f3(x) = cos(x)", "f4(x) = exp(-x^2)*1.5"},
    true};

class FigureTable : public ::testing::TestWithParam<FigureCase> {};

TEST_P(FigureTable, PointsShareLegendAndTheSameLayoutInPdfAndSvg) {
    NEED_TOOL("pdftotext");
    NEED_TOOL("pdfinfo");
    const FigureCase c = GetParam();
    const std::string dir = Folder("figure_table");
    const std::string svg_path = dir + "/f.svg", pdf_path = dir + "/f.pdf";
    for (const std::string &path : {svg_path, pdf_path}) {
        const Shell run = Curvix(Join(c.content.args, {"--plot-only", "--figure", c.size.arg, "--screenshot", path}));
        ASSERT_EQ(run.status, 0) << run.output;
    }
    const std::string svg = ReadFile(svg_path);
    // the page: the size asked, in points, in both
    const Box page = SvgPage(svg);
    EXPECT_NEAR(page.w, c.size.width, 0.01);
    EXPECT_NEAR(page.h, c.size.height, 0.01);
    EXPECT_NE(svg.find(std::string("width=\"") + c.size.svg_w + "\" height=\"" + c.size.svg_h + "\""),
              std::string::npos);
    const Shell info = RunTool({"pdfinfo", pdf_path});
    std::smatch m;
    ASSERT_TRUE(std::regex_search(info.output, m, std::regex("Page size: *([0-9.]+) x ([0-9.]+) pts")));
    EXPECT_NEAR(std::stod(m[1]), c.size.width, 0.01);
    EXPECT_NEAR(std::stod(m[2]), c.size.height, 0.01);

    // every text at 9 pt, the title at 10, placed alike in both
    const std::vector<SvgText> texts = SvgTexts(svg);
    const std::vector<PdfWord> words = PdfWords(pdf_path);
    ASSERT_GE(texts.size(), 8u);
    int titles = 0;
    for (const SvgText &t : texts) {
        SCOPED_TRACE(t.text);
        const bool title = t.text == "A cubic and a sine";
        titles += title;
        EXPECT_NEAR(t.size, title ? 10 : 9, 1e-9);
        if (t.upright) continue;
        PdfPlace at;
        ASSERT_TRUE(PdfPlaceOf(words, t, &at)) << "not in the PDF";
        EXPECT_NEAR(at.size, t.size, 0.02);
        EXPECT_NEAR(at.baseline, t.y, 0.05);
        EXPECT_NEAR(at.x, t.x, 0.05) << t.anchor;
    }
    EXPECT_EQ(titles, c.content.title ? 1 : 0);

    // the plot's share of the page
    const Box plot = SvgClip(svg);
    const double share = plot.w * plot.h / (page.w * page.h);
    EXPECT_GE(share, c.least_share) << "plot " << plot.w << "x" << plot.h << " at " << plot.x << "," << plot.y;

    // the legend whole, within the page, and clear of every curve: inside the
    // plot where no segment comes near it, or below the plot
    for (const std::string &line : c.content.legend)
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const SvgText &t) { return t.text == line; }))
            << line;
    EXPECT_EQ(svg.find("...<"), std::string::npos);
    const Box legend = SvgLegend(svg);
    ASSERT_GT(legend.w, 0) << "no legend";
    EXPECT_GE(legend.x, 0);
    EXPECT_GE(legend.y, 0);
    EXPECT_LE(legend.x + legend.w, page.w);
    EXPECT_LE(legend.y + legend.h, page.h);
    const bool inside = legend.x >= plot.x && legend.y >= plot.y && legend.x + legend.w <= plot.x + plot.w &&
                        legend.y + legend.h <= plot.y + plot.h;
    if (!inside) {
        EXPECT_GE(legend.y, plot.y + plot.h) << "neither inside the plot nor below it";
        return;
    }
    // a curve's half width (0.625 pt) and a little more around the box
    const Rect near{legend.x - 1, legend.y - 1, legend.w + 2, legend.h + 2};
    int curves = 0;
    for (const char *id : {"f", "g", "f3", "f4"}) {
        curves += !PathLines(svg, id).empty();
        EXPECT_EQ(PathLinesMeeting(svg, id, near), 0) << id << " under the legend";
    }
    EXPECT_EQ(curves, int(c.content.legend.size()));
}

std::vector<FigureCase> FigureCases() {
    std::vector<FigureCase> cases;
    // a figure with a title, two labels and a two-line legend fills at
    // least 55 % of a single column's page, 60 % of 12 x 8 cm
    const struct {
        FigureSize size;
        double bare, titled, four;
    } sizes[] = {{k85x6, 0.70, 0.55, 0.38}, {k12x8, 0.72, 0.60, 0.45}, {k17x10, 0.78, 0.65, 0.5},
                 {k35x25, 0.70, 0.55, 0.38}};
    for (const auto &s : sizes) {
        cases.push_back({s.size, kBare, s.bare});
        cases.push_back({s.size, kTitled, s.titled});
        cases.push_back({s.size, kFour, s.four});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Journals, FigureTable, ::testing::ValuesIn(FigureCases()),
                         [](const ::testing::TestParamInfo<FigureCase> &info) {
                             std::string name = std::string(info.param.size.arg) + "_" + info.param.content.name;
                             for (char &ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

// --font-size: the numbers, labels and legend at the size asked, the title a
// step larger, in the PDF as in the SVG.
TEST(FigureText, TheSizeAskedAndTheTitleAStepLarger) {
    NEED_TOOL("pdftotext");
    const std::string dir = Folder("figure_font");
    const struct {
        const char *points;
        double text, title;
    } cases[] = {{"6", 6, 7}, {"7.5", 7.5, 8}, {"12", 12, 14}, {"14", 14, 16}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.points);
        const std::string svg_path = dir + "/s.svg", pdf_path = dir + "/s.pdf";
        for (const std::string &path : {svg_path, pdf_path}) {
            const Shell run = Curvix(Join(kTitled.args, {"--plot-only", "--figure", "17cmx12cm", "--font-size",
                                                         c.points, "--screenshot", path}));
            ASSERT_EQ(run.status, 0) << run.output;
        }
        const std::vector<SvgText> texts = SvgTexts(ReadFile(svg_path));
        const std::vector<PdfWord> words = PdfWords(pdf_path);
        ASSERT_GE(texts.size(), 8u);
        for (const SvgText &t : texts) {
            const double want = t.text == "A cubic and a sine" ? c.title : c.text;
            EXPECT_NEAR(t.size, want, 1e-9) << t.text;
            PdfPlace at;
            if (t.upright) continue;
            ASSERT_TRUE(PdfPlaceOf(words, t, &at)) << t.text;
            EXPECT_NEAR(at.size, want, 0.02) << t.text;
        }
    }
}

// A legend that cannot stand whole in the figure (a line wider than it) is
// never cut: the figure is refused with status 2 and a message, and no file
// is left; a wider figure takes the same legend whole.
TEST(FigureText, ALegendThatCannotStandWholeIsRefused) {
    const std::string dir = Folder("figure_refused");
    const std::string longest = "sin(x)+cos(2*x)/2+sin(3*x)/3+cos(4*x)/4+sin(5*x)/5";
    const struct {
        const char *figure;
        int status;
    } cases[] = {{"4cmx4cm", 2}, {"8.5cmx6cm", 2}, {"17cmx10cm", 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.figure);
        for (const char *kind : {"svg", "pdf"}) {
            const std::string path = dir + "/r." + kind;
            std::remove(path.c_str());
            const Shell run = Curvix({"-f", longest, "--font-size", "12", "--plot-only", "--figure", c.figure,
                                      "--screenshot", path});
            EXPECT_EQ(run.status, c.status) << run.output;
            if (c.status == 2) {
                EXPECT_NE(run.output.find("a line of the legend is wider than the figure"), std::string::npos) << run.output;
                EXPECT_FALSE(std::filesystem::exists(path));
            } else if (std::string(kind) == "svg") {
                EXPECT_NE(ReadFile(path).find(">f(x) = " + longest + "<"), std::string::npos);
            }
        }
    }
}

// A plot of millions of pixels finds its legend's place on a coarser mask
// (cells of several pixels): the place is still clear of every curve, and
// still inside the plot where the curves leave a corner or a side free.
TEST(FigureLegend, ALargePlotsLegendKeepsClearOfTheCurves) {
    const std::string dir = Folder("large_legend");
    const struct {
        const char *f, *g, *y, *size;
        bool inside;
    } cases[] = {
        {"sin(x)", "cos(x)", "-2:2", "3000x2000", true},
        // lines through every corner: along a side
        {"x/3", "-x/3", "-1:1", "2500x2500", true},
        {"2*x/3", "-2*x/3", "-2:2", "4000x1500", true},
        {"tan(x)", "2*sin(x)", "-2:2", "4000x1500", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.f) + " " + c.g + " " + c.size);
        const std::string path = dir + "/l.svg";
        const Shell run =
            Curvix({"-f", c.f, "-g", c.g, "-y", c.y, "--size", c.size, "--plot-only", "--screenshot", path});
        ASSERT_EQ(run.status, 0) << run.output;
        const std::string svg = ReadFile(path);
        const Box legend = SvgLegend(svg), plot = SvgClip(svg);
        ASSERT_GT(legend.w, 0) << "no legend";
        const bool inside = legend.x >= plot.x && legend.y >= plot.y && legend.x + legend.w <= plot.x + plot.w &&
                            legend.y + legend.h <= plot.y + plot.h;
        EXPECT_EQ(inside, c.inside) << legend.x << "," << legend.y;
        const Rect near{legend.x - 1, legend.y - 1, legend.w + 2, legend.h + 2};
        for (const char *id : {"f", "g"}) {
            ASSERT_GT(PathLines(svg, id).size(), 100u) << id;
            EXPECT_EQ(PathLinesMeeting(svg, id, near), 0) << id << " under the legend";
        }
    }
}

// The derivatives drawn (dashed) are curves of the plot too: the legend
// keeps clear of them as of the curves.
TEST(FigureLegend, TheLegendKeepsClearOfTheDerivatives) {
    const std::string dir = Folder("legend_prime");
    const std::string path = dir + "/d.svg";
    const Shell run = Curvix({"-f", "tan(x)", "-g", "1e300*x", "--derivative", "--plot-only", "--screenshot", path});
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string svg = ReadFile(path);
    const Box legend = SvgLegend(svg);
    ASSERT_GT(legend.w, 0) << "no legend";
    const Rect near{legend.x - 1, legend.y - 1, legend.w + 2, legend.h + 2};
    for (const char *id : {"f", "g", "f-prime"}) {
        ASSERT_FALSE(PathLines(svg, id).empty()) << id;
        EXPECT_EQ(PathLinesMeeting(svg, id, near), 0) << id << " under the legend at " << legend.x << "," << legend.y;
    }
}

}  // namespace
}  // namespace app_test
