// Fonts: the toolkit's families resolve to the Liberation faces, the height
// is the cell height, extents grow with the text, measuring is cached, and
// text is anti-aliased on true colour surfaces only.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fixture.h"
#include "internal.h"

namespace {

struct FamilyCase {
    const char* family;
    const char* file_part;
    int height;
};

TEST(Fonts, FamiliesResolveToMetricCompatibleFacesWithExactCellHeight) {
    const FamilyCase cases[] = {
        {"Courier new", "LiberationMono", 18}, {"Courier new", "LiberationMono", 15},
        {"Courier", "LiberationMono", 22},     {"Times", "LiberationSerif", 18},
        {"Times", "LiberationSerif", 22},      {"Arial", "LiberationSans", 16},
        {"Arial", "LiberationSans", 22},
    };
    for (const FamilyCase& c : cases) {
        SCOPED_TRACE(std::string(c.family) + " " + std::to_string(c.height));
        PlatFont* f = plat_font_create(c.family, c.height, 400, false);
        ASSERT_NE(f, nullptr);
        EXPECT_NE(std::string(plat_font_file(f)).find(c.file_part), std::string::npos) << plat_font_file(f);
        EXPECT_EQ(plat_font_cell_height(f), c.height);
        int w = 0, h = 0;
        plat_font_text_extent(f, "Hg", 2, &w, &h);
        EXPECT_EQ(h, c.height);
        EXPECT_GT(plat_font_ascent(f), c.height / 2);
        EXPECT_LT(plat_font_ascent(f), c.height);
        plat_font_destroy(f);
    }
}

TEST(Fonts, WeightAndItalicPickTheirFaces) {
    PlatFont* b = plat_font_create("Arial", 18, 700, false);
    PlatFont* i = plat_font_create("Times", 18, 400, true);
    ASSERT_TRUE(b && i);
    EXPECT_NE(std::string(plat_font_file(b)).find("Bold"), std::string::npos);
    EXPECT_NE(std::string(plat_font_file(i)).find("Italic"), std::string::npos);
    plat_font_destroy(b);
    plat_font_destroy(i);
}

TEST(Fonts, MissingFaceFallsBackToTheDefault) {
    PlatFont* f = plat_font_create("No Such Family 123", 18, 400, false);
    ASSERT_NE(f, nullptr);
    EXPECT_STRNE(plat_font_file(f), "");
    EXPECT_EQ(plat_font_cell_height(f), 18);
    int w = 0;
    plat_font_text_extent(f, "abc", 3, &w, nullptr);
    EXPECT_GT(w, 0);
    plat_font_destroy(f);
}

TEST(Fonts, ExtentsGrowWithTheRunAndStopAtItsEnd) {
    PlatFont* sans = plat_font_create("Arial", 18, 400, false);
    PlatFont* mono = plat_font_create("Courier new", 18, 400, false);
    ASSERT_TRUE(sans && mono);
    const char* text = "The quick brown fox, 0123456789";
    int prev = 0;
    for (int n = 1; n <= 31; ++n) {
        int w = 0;
        plat_font_text_extent(sans, text, n, &w, nullptr);
        EXPECT_GE(w, prev) << n;
        prev = w;
    }
    int all = 0, beyond = 0;
    plat_font_text_extent(sans, text, 31, &all, nullptr);
    plat_font_text_extent(sans, text, 500, &beyond, nullptr);
    EXPECT_EQ(beyond, all) << "n beyond the string measures the string";
    int wi = 0, wm = 0;
    plat_font_text_extent(sans, "iiii", 4, &wi, nullptr);
    plat_font_text_extent(sans, "MMMM", 4, &wm, nullptr);
    EXPECT_LT(wi, wm);
    plat_font_text_extent(mono, "iiii", 4, &wi, nullptr);
    plat_font_text_extent(mono, "MMMM", 4, &wm, nullptr);
    EXPECT_EQ(wi, wm);
    EXPECT_GT(wi, 0);
    plat_font_destroy(sans);
    plat_font_destroy(mono);
}

TEST(Fonts, MeasuringAgainLoadsNoGlyph) {
    PlatFont* f = plat_font_create("Times", 22, 400, false);
    ASSERT_NE(f, nullptr);
    int w1 = 0, w2 = 0;
    plat_font_text_extent(f, "Curvix plots f(x)", 17, &w1, nullptr);
    long loads = font_glyph_loads();
    for (int i = 0; i < 100; ++i) plat_font_text_extent(f, "Curvix plots f(x)", 17, &w2, nullptr);
    EXPECT_EQ(w1, w2);
    EXPECT_EQ(font_glyph_loads(), loads);
    plat_font_destroy(f);
}

// Distinct colours inside the text's box after drawing black on white.
std::set<PlatColor> text_colours(PlatWindow win, bool opaque) {
    PlatFont* f = plat_font_create("Arial", 22, 400, false);
    PlatDC* dc = plat_get_dc(win);
    plat_dc_set_brush(dc, PLAT_RGB(255, 255, 255));
    plat_fill_rect(dc, 0, 0, 64, 64);
    plat_dc_select_font(dc, f);
    plat_dc_set_text_color(dc, PLAT_RGB(0, 0, 0));
    plat_dc_set_bk_color(dc, PLAT_RGB(0, 0, 255));
    plat_dc_set_bk_mode(dc, opaque ? PLAT_BK_OPAQUE : PLAT_BK_TRANSPARENT);
    plat_draw_text(dc, 2, 2, "Wave", 4);
    std::set<PlatColor> c;
    for (int y = 2; y < 24; ++y)
        for (int x = 2; x < 60; ++x) c.insert(plat_dc_get_pixel(dc, x, y));
    plat_release_dc(dc);
    plat_font_destroy(f);
    return c;
}

TEST_F(HeadlessTest, TrueColourTextIsGreyAntiAliased) {
    std::set<PlatColor> c = text_colours(win, false);
    EXPECT_TRUE(c.count(PLAT_RGB(0, 0, 0)));
    EXPECT_TRUE(c.count(PLAT_RGB(255, 255, 255)));
    EXPECT_GT(c.size(), 3u) << "intermediate greys at the edges";
    c = text_colours(win, true);
    EXPECT_TRUE(c.count(PLAT_RGB(0, 0, 255))) << "opaque mode fills the cells";
}

class PaletteText : public HeadlessTest {
    bool palette() const override { return true; }
};

TEST_F(PaletteText, PaletteTextIsMonochrome) {
    std::set<PlatColor> c = text_colours(win, false);
    EXPECT_EQ(c, (std::set<PlatColor>{PLAT_RGB(0, 0, 0), PLAT_RGB(255, 255, 255)}));
}

}  // namespace

namespace {

struct ToolkitFace {
    const char* family;
    int weight;
    bool italic;
};

// The file a font of this family gets, and whether fontconfig was asked.
std::string file_of(const ToolkitFace& t, bool* asked) {
    long before = font_config_matches();
    PlatFont* f = plat_font_create(t.family, 18, t.weight, t.italic);
    std::string file = f ? plat_font_file(f) : "";
    plat_font_destroy(f);
    *asked = font_config_matches() != before;
    return file;
}

// Restores the folder of the faces taken without fontconfig.
class DirectFaces : public ::testing::Test {
protected:
    void SetUp() override { saved_ = font_direct_dir(); }
    void TearDown() override { font_set_direct_dir(saved_.c_str()); }
    std::string saved_;
};

const ToolkitFace kLiberationFaces[] = {
    {"Courier new", 400, false}, {"Courier", 400, false}, {"Times", 400, false},
    {"Arial", 400, false},       {"Arial", 700, false},   {"Times", 400, true},
    {"Courier new", 700, true},  {"Helvetica", 700, true},
};

// What a user's environment holds of a font configuration of their own.
struct FontEnvironment {
    const char* what;
    const char* entry;     // made in the fresh home folder: a folder when it ends in '/', else a file
    const char* variable;  // NAME=value set on top ("" none); "~" in the value is the home folder
    bool direct;           // whether the Liberation faces come straight from their folder
};

const FontEnvironment kFontEnvironments[] = {
    {"nothing of the user's", "", "", true},
    {"XDG_CONFIG_HOME without fontconfig in it", "xdg/", "XDG_CONFIG_HOME=~/xdg", true},
    {"~/.config/fontconfig", ".config/fontconfig/", "", false},
    {"~/.fonts.conf", ".fonts.conf", "", false},
    {"XDG_CONFIG_HOME with fontconfig in it", "xdg/fontconfig/", "XDG_CONFIG_HOME=~/xdg", false},
    {"FONTCONFIG_FILE", "", "FONTCONFIG_FILE=/etc/fonts/fonts.conf", false},
    {"FONTCONFIG_PATH", "", "FONTCONFIG_PATH=/etc/fonts", false},
};

// Run in a fresh program (the choice is made once per program): looks every
// face up in the environment given and tells on standard error which way
// each was found. 0 when each took the way the environment calls for, and
// a face taken directly is the very file fontconfig picks.
// A fresh home folder with the environment's entry, HOME set to it and the
// environment's variable set on top, none of the user's own; "" when it
// cannot be made.
std::string FreshFontEnvironment(const FontEnvironment& env) {
    std::string home = ::testing::TempDir() + "yalo-home-XXXXXX";
    if (!mkdtemp(home.data())) return "";
    const std::string entry = home + "/" + env.entry;
    if (*env.entry && entry.back() == '/') {
        std::filesystem::create_directories(entry);
    } else if (*env.entry) {
        std::ofstream(entry) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
    }
    for (const char* name : {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT", "XDG_CONFIG_HOME"})
        unsetenv(name);
    setenv("HOME", home.c_str(), 1);
    if (*env.variable) {
        std::string v = env.variable;
        const std::size_t eq = v.find('='), tilde = v.find('~');
        if (tilde != std::string::npos) v.replace(tilde, 1, home);
        setenv(v.substr(0, eq).c_str(), v.substr(eq + 1).c_str(), 1);
    }
    return home;
}

int LookupWays(const FontEnvironment& env) {
    const std::string home = FreshFontEnvironment(env);
    if (home.empty()) return 2;
    const std::string dir = font_direct_dir();
    int wrong = 0;
    for (const ToolkitFace& t : kLiberationFaces) {
        bool asked = false;
        font_set_direct_dir(dir.c_str());
        const std::string file = file_of(t, &asked);
        std::fprintf(stderr, "%s %d%s: %s %s\n", t.family, t.weight, t.italic ? " italic" : "",
                     asked ? "fontconfig" : "direct", file.c_str());
        if (asked == env.direct) ++wrong;
        if (!env.direct) continue;
        font_set_direct_dir(nullptr);
        const std::string chosen = file_of(t, &asked);
        if (!asked || chosen != file) {
            std::fprintf(stderr, "  fontconfig chooses %s\n", chosen.c_str());
            ++wrong;
        }
    }
    std::filesystem::remove_all(home);
    return wrong == 0 ? 0 : 1;
}

}  // namespace

// Without a font configuration of the user's, the Liberation faces come
// straight from their folder and are the very files fontconfig picks; with
// one, fontconfig is asked, since the user may have chosen other faces.
TEST_F(DirectFaces, AreTakenDirectlyOnlyWithoutAConfigurationOfTheUsers) {
    // a fresh copy of this program per environment, started anew
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const FontEnvironment& env : kFontEnvironments) {
        EXPECT_EXIT(std::exit(LookupWays(env)), ::testing::ExitedWithCode(0), "")
            << env.what << (env.direct ? ": every face directly" : ": every face through fontconfig");
    }
}

// A face missing from the folder, or a family that is no Liberation one, is
// left to fontconfig. Run in a fresh program with nothing of the user's, as
// LookupWays: tells on standard error what went another way; 0 when nothing did.
static int MissingFileWays() {
    const std::string home = FreshFontEnvironment(kFontEnvironments[0]);
    std::string dir = ::testing::TempDir() + "yalo-faces-XXXXXX";
    if (home.empty() || !mkdtemp(dir.data())) return 2;
    const std::string sans = dir + "/LiberationSans-Regular.ttf";
    font_set_direct_dir(nullptr);
    bool asked = false;
    const std::string real_sans = file_of({"Arial", 400, false}, &asked);
    if (symlink(real_sans.c_str(), sans.c_str()) != 0) return 2;
    struct Want {
        ToolkitFace face;
        std::string file;  // fontconfig's choice, or the one face in the folder
        bool asked;
        const char* why;
    };
    const Want wants[] = {
        {{"Arial", 400, false}, sans, false, "the face in the folder"},
        {{"Times", 400, false}, file_of({"Times", 400, false}, &asked), true, "no serif file in the folder"},
        {{"Arial", 700, false}, file_of({"Arial", 700, false}, &asked), true, "no bold file in the folder"},
        {{"No Such Family 123", 400, false}, file_of({"No Such Family 123", 400, false}, &asked), true,
         "no Liberation family"},
    };
    font_set_direct_dir(dir.c_str());
    int wrong = 0;
    for (const Want& w : wants) {
        const std::string file = file_of(w.face, &asked);
        if (file != w.file || asked != w.asked) {
            std::fprintf(stderr, "%s (%s): %s %s, not %s %s\n", w.face.family, w.why,
                         asked ? "fontconfig" : "direct", file.c_str(), w.asked ? "fontconfig" : "direct",
                         w.file.c_str());
            ++wrong;
        }
    }
    std::filesystem::remove_all(dir);
    std::filesystem::remove_all(home);
    return wrong == 0 ? 0 : 1;
}

TEST_F(DirectFaces, MissingFileFallsBackToFontconfig) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(MissingFileWays()), ::testing::ExitedWithCode(0), "");
}
