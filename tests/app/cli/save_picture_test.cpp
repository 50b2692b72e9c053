// Ctrl+S: the plot as shown saved as a figure (PDF and PNG) in the user's
// pictures folder, under a name no other file has, and a message saying
// where or why not. HOME and XDG_CONFIG_HOME point into a folder of the test.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

#include "app_fixture.h"
#include "cli_run.h"
#include "grid.h"
#include "options.h"
#include "pictures.h"
#include "save_picture.h"

namespace app_test {
namespace {

namespace fs = std::filesystem;

std::string Head(const fs::path &p, std::size_t n) {
    std::ifstream in(p, std::ios::binary);
    std::string s(n, '\0');
    in.read(s.data(), std::streamsize(n));
    s.resize(std::size_t(in.gcount()));
    return s;
}

// As the program's entry hands it to the window.
int SaveAsTheEntryDoes(PLOT_STATE *st, char *message, int size) {
    const PLOT_FIGURE figure = {1, nullptr, nullptr, nullptr, 0, 0, 0, nullptr};
    return SaveViewFigures(st, &figure, message, size);
}

class SaveTest : public AppTest {
protected:
    void SetUp() override {
        home_ = ::testing::TempDir() + "curvix_home." + std::to_string(getpid());
        fs::remove_all(home_);
        fs::create_directories(home_ + "/config");
        old_home_ = std::getenv("HOME") ? std::getenv("HOME") : "";
        setenv("HOME", home_.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home_ + "/config").c_str(), 1);
        unsetenv("XDG_PICTURES_DIR");
        save_view_figures = SaveAsTheEntryDoes;
        AppTest::SetUp();
    }
    void TearDown() override {
        AppTest::TearDown();
        save_view_figures = nullptr;
        setenv("HOME", old_home_.c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_PICTURES_DIR");
        fs::remove_all(home_);
    }
    void UserDirs(const std::string &line) { std::ofstream(home_ + "/config/user-dirs.dirs") << line << "\n"; }
    // Ctrl+S with the keyboard where it is; the message box it shows.
    DialogSeen Save() {
        DialogSeen seen{" Ok "};
        headless_set_idle_hook(AnswerDialog, &seen);
        Key("Control+s");
        headless_set_idle_hook(nullptr, nullptr);
        return seen;
    }
    static std::string Joined(const DialogSeen &d) {
        std::string all;
        for (const std::string &l : d.lines) all += l + "\n";
        return all;
    }
    std::string home_, old_home_;
};

TEST_F(SaveTest, ControlSSavesAPdfAndAPngInThePicturesFolder) {
    UserDirs("# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/My \\\"Plots\\\"\"");
    Enter(func1_e, "sin(x)");
    Click(func2_e, 4, 4);  // the keyboard in a field
    const DialogSeen seen = Save();
    ASSERT_EQ(seen.count, 1);
    EXPECT_EQ(seen.title, "Plot saved");
    const fs::path dir = home_ + "/My \"Plots\"";
    ASSERT_TRUE(fs::is_directory(dir)) << "made when missing";
    std::vector<fs::path> files;
    for (const auto &e : fs::directory_iterator(dir)) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    ASSERT_EQ(files.size(), 2u);
    const std::string name = files[0].stem().string();
    EXPECT_EQ(name.size(), std::string("curvix-YYYYMMDD-HHMMSS").size()) << name;
    EXPECT_EQ(name.rfind("curvix-20", 0), 0u) << name;
    EXPECT_EQ(files[0].extension(), ".pdf");
    EXPECT_EQ(files[1], dir / (name + ".png"));
    EXPECT_EQ(Head(files[0], 5), "%PDF-");
    EXPECT_EQ(Head(files[1], 8), "\x89PNG\r\n\x1a\n");
    // the message names both files and the folder
    const std::string text = Joined(seen);
    for (const std::string &part : {name + ".pdf", name + ".png", dir.string()})
        EXPECT_NE(text.find(part), std::string::npos) << part << " in\n" << text;
    // the figure is on paper with the curve in its report colour: sin(x)
    // crosses the plot, so its colour stands on at least one pixel of most
    // columns
    const Picture png = ReadPicture(files[1].string());
    ASSERT_FALSE(png.empty());
    EXPECT_EQ(png.at(0, 0) & 0xFFFFFF, 0xFFFFFFu);
    const CARD32 rgb = shown_plot->curves[0].report_rgb;
    const PlatColor ink = PLAT_RGB(int(rgb >> 16), int(rgb >> 8), int(rgb));
    int columns = 0;
    for (int x = 0; x < png.width; x++) {
        bool found = false;
        for (int y = 0; y < png.height && !found; y++) found = (png.at(x, y) & 0xFFFFFF) == ink;
        columns += found;
    }
    EXPECT_GT(columns, png.width / 2) << "columns with f's report colour";
    // a second save in the same second takes the next name, never the first's
    const DialogSeen again = Save();
    EXPECT_EQ(again.title, "Plot saved");
    std::size_t n = 0;
    for (const auto &e : fs::directory_iterator(dir)) n += e.path().extension() == ".png";
    EXPECT_EQ(n, 2u);
}

// Without a user-dirs file: ~/Pictures.
TEST_F(SaveTest, WithoutUserDirsThePicturesGoToPictures) {
    char dir[512];
    ASSERT_EQ(PicturesFolder(dir, sizeof dir), 1);
    EXPECT_EQ(std::string(dir), home_ + "/Pictures");
    UserDirs("XDG_PICTURES_DIR=\"/elsewhere/pics\"");
    ASSERT_EQ(PicturesFolder(dir, sizeof dir), 1);
    EXPECT_EQ(std::string(dir), "/elsewhere/pics");
    // a line that is not one the file may hold is passed over
    UserDirs("XDG_PICTURES_DIR=relative/pics");
    ASSERT_EQ(PicturesFolder(dir, sizeof dir), 1);
    EXPECT_EQ(std::string(dir), home_ + "/Pictures");
}

// XDG_PICTURES_DIR in the environment comes first, when it is an absolute
// path; else the user-dirs file's, else ~/Pictures.
TEST_F(SaveTest, ThePicturesFolderOfTheEnvironmentComesFirst) {
    const struct {
        const char *env;        // null: not set
        const char *user_dirs;  // null: no file
        std::string want;
    } cases[] = {
        {"/from/env", "XDG_PICTURES_DIR=\"$HOME/from-file\"", "/from/env"},
        {"/from/env", nullptr, "/from/env"},
        {"relative/pics", "XDG_PICTURES_DIR=\"$HOME/from-file\"", home_ + "/from-file"},
        {"", nullptr, home_ + "/Pictures"},
        {nullptr, "XDG_PICTURES_DIR=\"$HOME/from-file\"", home_ + "/from-file"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.env ? c.env : "(unset)");
        if (c.env)
            setenv("XDG_PICTURES_DIR", c.env, 1);
        else
            unsetenv("XDG_PICTURES_DIR");
        fs::remove(home_ + "/config/user-dirs.dirs");
        if (c.user_dirs) UserDirs(c.user_dirs);
        char dir[512];
        ASSERT_EQ(PicturesFolder(dir, sizeof dir), 1);
        EXPECT_EQ(std::string(dir), c.want);
    }
}

// The command line Ctrl+S saves as: parsed once, as the program's entry
// keeps it.
CURVIX_OPTIONS asked_options;
int SaveAsAsked(PLOT_STATE *st, char *message, int size) { return SaveAskedFigures(&asked_options, st, message, size); }

// Ctrl+S saves the figure the command line would write: at the --figure
// size (the PDF's page; the PNG of a figure in cm at 300 to the inch, of
// one in pixels at two for each), in its style, with its title on paper
// (the window's look has none, as --screenshot draws it); the window's
// plot keeps its size.
TEST_F(SaveTest, ControlSSavesTheFigureTheCommandLineAsks) {
    NEED_TOOL("pdfinfo");
    NEED_TOOL("pdftotext");
    const struct {
        std::vector<const char *> args;
        double page_w, page_h;
        int png_w, png_h;
        bool screen;
    } cases[] = {
        {{"--figure", "8.5cmx6cm", "--title", "Saved figure"}, 8.5 / 2.54 * 72, 6 / 2.54 * 72, 1004, 709, false},
        {{"--figure", "600x400", "--style", "screen", "--title", "Saved figure"}, 600, 400, 1200, 800, true},
    };
    Enter(func1_e, "sin(x)");
    const int plot_w = shown_plot->wsize, plot_h = shown_plot->hsize;
    int n = 0;
    for (const auto &c : cases) {
        std::vector<char *> argv = {const_cast<char *>("curvix")};
        for (const char *a : c.args) argv.push_back(const_cast<char *>(a));
        SCOPED_TRACE(c.args[1]);
        char message[256];
        ASSERT_EQ(CurvixParseOptions(int(argv.size()), argv.data(), &asked_options, message, sizeof message), OPT_OK)
            << message;
        save_view_figures = SaveAsAsked;
        const std::string dir = home_ + "/saved" + std::to_string(++n);
        setenv("XDG_PICTURES_DIR", dir.c_str(), 1);
        const DialogSeen seen = Save();
        ASSERT_EQ(seen.title, "Plot saved") << Joined(seen);
        EXPECT_EQ(shown_plot->wsize, plot_w);
        EXPECT_EQ(shown_plot->hsize, plot_h);
        std::vector<fs::path> files;
        for (const auto &e : fs::directory_iterator(dir)) files.push_back(e.path());
        std::sort(files.begin(), files.end());
        ASSERT_EQ(files.size(), 2u);
        const Shell info = RunTool({"pdfinfo", files[0].string()});
        std::smatch m;
        ASSERT_TRUE(std::regex_search(info.output, m, std::regex("Page size: *([0-9.]+) x ([0-9.]+) pts")));
        EXPECT_NEAR(std::stod(m[1]), c.page_w, 0.01);
        EXPECT_NEAR(std::stod(m[2]), c.page_h, 0.01);
        EXPECT_EQ(RunTool({"pdftotext", files[0].string(), "-"}).output.find("Saved figure") != std::string::npos,
                  !c.screen);
        const Picture png = ReadPicture(files[1].string());
        EXPECT_EQ(png.width, c.png_w);
        EXPECT_EQ(png.height, c.png_h);
        // the plot's background: white paper, or the window's own colour
        const CARD32 bg = c.screen ? InkOf(shown_plot->background).rgb : 0xFFFFFF;
        int on_bg = 0;
        for (int y = 0; y < png.height; y++)
            for (int x = 0; x < png.width; x++) on_bg += (png.at(x, y) & 0xFFFFFF) == bg;
        EXPECT_GT(on_bg, png.width * png.height / 2);
    }
    save_view_figures = SaveAsTheEntryDoes;
}

// A folder that cannot be made: an error that says why, nothing written.
TEST_F(SaveTest, AFolderThatCannotBeMadeSaysWhy) {
    std::ofstream(home_ + "/plain") << "a file, not a folder";
    UserDirs("XDG_PICTURES_DIR=\"$HOME/plain/pics\"");
    Enter(func1_e, "sin(x)");
    const DialogSeen seen = Save();
    ASSERT_EQ(seen.count, 1);
    EXPECT_EQ(seen.title, "Error");
    const std::string text = Joined(seen);
    EXPECT_NE(text.find("Cannot save the plot"), std::string::npos) << text;
    EXPECT_NE(text.find("Not a directory"), std::string::npos) << text;
    std::ifstream plain(home_ + "/plain");
    std::string kept;
    std::getline(plain, kept);
    EXPECT_EQ(kept, "a file, not a folder");
    EXPECT_FALSE(fs::exists(home_ + "/plain/pics"));
}

// A write that fails leaves neither file nor the names kept for them: in a
// folder where no name can be made, and in one where the names are made
// but the figures cannot be written (files held to a few bytes, as a full
// disk would). Root writes into a read-only folder, so that half is met
// only by an ordinary user: scripts/test.sh runs this test as one when the
// suite runs as root.
TEST_F(SaveTest, AFolderThatCannotBeWrittenKeepsNothing) {
    Enter(func1_e, "sin(x)");
    if (geteuid() != 0) {
        fs::create_directories(home_ + "/ro");
        chmod((home_ + "/ro").c_str(), 0555);
        UserDirs("XDG_PICTURES_DIR=\"$HOME/ro\"");
        const DialogSeen seen = Save();
        EXPECT_EQ(seen.title, "Error");
        EXPECT_TRUE(fs::is_empty(home_ + "/ro"));
        chmod((home_ + "/ro").c_str(), 0755);
    }
    fs::create_directories(home_ + "/full");
    UserDirs("XDG_PICTURES_DIR=\"$HOME/full\"");
    rlimit was;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &was), 0);
    void (*old)(int) = signal(SIGXFSZ, SIG_IGN);
    const rlimit small = {64, was.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const DialogSeen seen = Save();
    setrlimit(RLIMIT_FSIZE, &was);
    signal(SIGXFSZ, old);
    EXPECT_EQ(seen.title, "Error");
    EXPECT_NE(Joined(seen).find("File too large"), std::string::npos) << Joined(seen);
    EXPECT_TRUE(fs::is_empty(home_ + "/full"));
    for (const auto &e : fs::directory_iterator(home_ + "/full")) ADD_FAILURE() << e.path() << " " << fs::file_size(e.path());
}

// A plot the window left no pixels or only a few: Ctrl+S never aborts, and
// what it does not save leaves nothing behind.
TEST_F(SaveTest, ATinyOrNegativePlotNeverAbortsNorLeavesAFile) {
    const struct {
        int w, h;  // the plot's last column and row
        bool saved;
    } cases[] = {{496, -11, false}, {496, 0, false}, {-3, 300, false}, {0, 0, false}, {1, 1, true}, {496, 2, true}};
    UserDirs("XDG_PICTURES_DIR=\"$HOME/pics\"");
    // a legend inside the plot, placed around the curves
    Enter(func1_e, "a*sin(x)");
    Enter(func2_e, "cos(x)");
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        fs::remove_all(home_ + "/pics");
        shown_plot->wsize = INT16(c.w);
        shown_plot->hsize = INT16(c.h);
        const DialogSeen seen = Save();
        ASSERT_EQ(seen.count, 1);
        EXPECT_EQ(seen.title, c.saved ? "Plot saved" : "Error") << Joined(seen);
        std::size_t files = 0;
        if (fs::exists(home_ + "/pics"))
            for (const auto &e : fs::directory_iterator(home_ + "/pics")) {
                files++;
                EXPECT_GT(fs::file_size(e.path()), 0u) << e.path();
            }
        EXPECT_EQ(files, c.saved ? 2u : 0u);
    }
}

// Another user of a folder anyone may write to: as soon as the PNG's new
// empty file shows, while the PDF is still being drawn, a link to victim
// takes its place. The save runs meanwhile; true when the link was put there.
bool SaveWhileALinkTakesThePng(const std::string &folder, const std::string &victim, char *message, int size,
                               int *saved) {
    std::atomic<bool> done{false}, swapped{false};
    std::thread other([&] {
        while (!done && !swapped) {
            std::error_code ec;
            for (const auto &e : fs::directory_iterator(folder, ec))
                if (e.path().extension() == ".png" && !fs::is_symlink(e.path()) && fs::file_size(e.path(), ec) == 0) {
                    fs::remove(e.path(), ec);
                    fs::create_symlink(victim, e.path(), ec);
                    swapped = true;
                    break;
                }
            std::this_thread::yield();
        }
    });
    const PLOT_FIGURE figure = {1, nullptr, nullptr, nullptr, 0, 0, 0, nullptr};
    *saved = SaveViewFigures(shown_plot, &figure, message, size);
    done = true;
    other.join();
    return swapped;
}

// Ctrl+S writes through the files it made: a link put in place of one meanwhile
// is never followed, the file it points to stays as it was, and the save is
// reported as failed, with nothing of it left but the link that is not ours.
TEST_F(SaveTest, ALinkPutInPlaceOfAFileBeingSavedIsNeverWrittenThrough) {
    const std::string folder = home_ + "/shared", victim = home_ + "/private.png";
    fs::create_directories(folder);
    chmod(folder.c_str(), 0777);
    std::ofstream(victim) << "precious";
    chmod(victim.c_str(), 0600);
    UserDirs("XDG_PICTURES_DIR=\"$HOME/shared\"");
    Enter(func1_e, "sin(x)");
    char message[256];
    int saved;
    ASSERT_TRUE(SaveWhileALinkTakesThePng(folder, victim, message, sizeof message, &saved));
    EXPECT_EQ(saved, 0) << message;
    EXPECT_NE(std::string(message).find("another file took its name meanwhile"), std::string::npos) << message;
    std::ifstream in(victim);
    std::string kept;
    in >> kept;
    EXPECT_EQ(kept, "precious");
    EXPECT_EQ(fs::status(victim).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    std::vector<fs::path> left;
    for (const auto &e : fs::directory_iterator(folder)) left.push_back(e.path());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(fs::is_symlink(left[0])) << left[0];
}

// Messages in the dialog: a folder's name as the toolkit's fonts show it
// (Latin-1), shortened by whole characters, and the reason always whole.
TEST_F(SaveTest, MessagesShowTheFolderAsTheFontsCanAndKeepTheReason) {
    Enter(func1_e, "sin(x)");
    // saved in a folder with a name beyond ASCII
    UserDirs("XDG_PICTURES_DIR=\"$HOME/Im\xc3\xa1genes\"");
    DialogSeen seen = Save();
    EXPECT_EQ(seen.title, "Plot saved");
    EXPECT_NE(Joined(seen).find("Im\xe1genes"), std::string::npos) << Joined(seen);
    // a long name of two-byte characters that cannot be made: the reason stays
    std::string accents;
    for (int i = 0; i < 150; i++) accents += "\xc3\xa9";
    std::ofstream(home_ + "/plain") << "a file, not a folder";
    UserDirs("XDG_PICTURES_DIR=\"$HOME/plain/" + accents + "\"");
    char message[256];
    const PLOT_FIGURE figure = {1, nullptr, nullptr, nullptr, 0, 0, 0, nullptr};
    EXPECT_EQ(SaveViewFigures(shown_plot, &figure, message, sizeof message), 0);
    const std::string text = message;
    EXPECT_LE(text.size(), 255u);
    EXPECT_EQ(text.substr(text.size() - 15), "Not a directory") << text;
    EXPECT_NE(text.find(std::string(100, '\xe9') + ":\n"), std::string::npos) << text;
    EXPECT_EQ(text.find('\xc3'), std::string::npos) << "no byte of UTF-8 left: " << text;
    // a save that fails in a long folder: the reason after it, whole
    const std::string folder = home_ + "/" + accents.substr(0, 200);
    fs::create_directories(folder);
    UserDirs("XDG_PICTURES_DIR=\"" + folder + "\"");
    int saved;
    ASSERT_TRUE(SaveWhileALinkTakesThePng(folder, home_ + "/plain", message, sizeof message, &saved));
    EXPECT_EQ(saved, 0);
    const std::string failed = message;
    EXPECT_LE(failed.size(), 255u);
    const std::string reason = "another file took its name meanwhile";
    ASSERT_GE(failed.size(), reason.size());
    EXPECT_EQ(failed.substr(failed.size() - reason.size()), reason) << failed;
}

// Ctrl+S in the middle of a zoom drag: the drag is cancelled (its message
// box takes the window's input), never applied with the box as it was.
TEST_F(SaveTest, ControlSDuringAZoomDragNeverAppliesItHalfWay) {
    UserDirs("XDG_PICTURES_DIR=\"$HOME/pics\"");
    Enter(func1_e, "sin(x)");
    for (int button : {1, 3}) {
        SCOPED_TRACE(button);
        const PLOT_STATE &v = *shown_plot;
        const double x1 = v.xmin, x2 = v.xmax, y1 = v.ymin, y2 = v.ymax;
        Press(drawa, 100, 60, button);
        MoveTo(drawa, 200, 150);
        const DialogSeen seen = Save();
        EXPECT_EQ(seen.title, "Plot saved");
        MoveTo(drawa, 300, 200);
        Release(button);
        EXPECT_EQ(MouseGrabOwner(), nullptr);
        EXPECT_EQ(v.xmin, x1);
        EXPECT_EQ(v.xmax, x2);
        EXPECT_EQ(v.ymin, y1);
        EXPECT_EQ(v.ymax, y2);
        // no box is left on the plot: a new drag zooms to its own box alone
        Drag(100, 60, 300, 200);
        EXPECT_LT(v.xmax - v.xmin, x2 - x1);
        Key("Home");
    }
}

// Names: the stamp, else -2, -3 …: a name whose PDF or PNG exists is taken.
TEST(SaveNames, TheFirstFreeNameIsKept) {
    const std::string dir = ::testing::TempDir() + "curvix_names." + std::to_string(getpid());
    fs::remove_all(dir);
    fs::create_directories(dir);
    char name[64];
    int fds[2];
    auto reserve = [&] {
        const int ok = ReserveFigureName(dir.c_str(), "curvix-20260101-120000", name, sizeof name, fds);
        if (ok) {
            close(fds[0]);
            close(fds[1]);
        }
        return ok;
    };
    ASSERT_EQ(reserve(), 1);
    EXPECT_STREQ(name, "curvix-20260101-120000");
    EXPECT_TRUE(fs::exists(dir + "/curvix-20260101-120000.pdf"));
    ASSERT_EQ(reserve(), 1);
    EXPECT_STREQ(name, "curvix-20260101-120000-2");
    std::ofstream(dir + "/curvix-20260101-120000-3.png") << "older";
    // a link at a name, even to nothing, takes the name and is never followed
    fs::create_symlink(dir + "/nowhere", dir + "/curvix-20260101-120000-4.pdf");
    ASSERT_EQ(reserve(), 1);
    EXPECT_STREQ(name, "curvix-20260101-120000-5");
    EXPECT_FALSE(fs::exists(dir + "/nowhere"));
    std::ifstream older(dir + "/curvix-20260101-120000-3.png");
    std::string kept;
    older >> kept;
    EXPECT_EQ(kept, "older");
    // a PDF name given back when its PNG was taken: nothing stray is left,
    // and the link stays a link
    std::vector<std::string> names;
    for (const auto &e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    const std::vector<std::string> want = {"curvix-20260101-120000-2.pdf", "curvix-20260101-120000-2.png",
                                           "curvix-20260101-120000-3.png", "curvix-20260101-120000-4.pdf",
                                           "curvix-20260101-120000-5.pdf", "curvix-20260101-120000-5.png",
                                           "curvix-20260101-120000.pdf",   "curvix-20260101-120000.png"};
    EXPECT_TRUE(fs::is_symlink(dir + "/curvix-20260101-120000-4.pdf"));
    EXPECT_EQ(names, want);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace app_test
