// Ctrl+S: the plot as shown saved as a figure (PDF and PNG) in the user's
// pictures folder, under a name no other file has, and a message saying
// where or why not. HOME and XDG_CONFIG_HOME point into a folder of the test.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "app_fixture.h"
#include "grid.h"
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
        save_view_figures = SaveAsTheEntryDoes;
        AppTest::SetUp();
    }
    void TearDown() override {
        AppTest::TearDown();
        save_view_figures = nullptr;
        setenv("HOME", old_home_.c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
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

// Names: the stamp, else -2, -3 …: a name whose PDF or PNG exists is taken.
TEST(SaveNames, TheFirstFreeNameIsKept) {
    const std::string dir = ::testing::TempDir() + "curvix_names." + std::to_string(getpid());
    fs::remove_all(dir);
    fs::create_directories(dir);
    char name[64];
    ASSERT_EQ(ReserveFigureName(dir.c_str(), "curvix-20260101-120000", name, sizeof name), 1);
    EXPECT_STREQ(name, "curvix-20260101-120000");
    EXPECT_TRUE(fs::exists(dir + "/curvix-20260101-120000.pdf"));
    ASSERT_EQ(ReserveFigureName(dir.c_str(), "curvix-20260101-120000", name, sizeof name), 1);
    EXPECT_STREQ(name, "curvix-20260101-120000-2");
    std::ofstream(dir + "/curvix-20260101-120000-3.png") << "older";
    ASSERT_EQ(ReserveFigureName(dir.c_str(), "curvix-20260101-120000", name, sizeof name), 1);
    EXPECT_STREQ(name, "curvix-20260101-120000-4");
    std::ifstream older(dir + "/curvix-20260101-120000-3.png");
    std::string kept;
    older >> kept;
    EXPECT_EQ(kept, "older");
    // a PDF name given back when its PNG was taken: nothing stray is left
    std::vector<std::string> names;
    for (const auto &e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    const std::vector<std::string> want = {"curvix-20260101-120000-2.pdf", "curvix-20260101-120000-2.png",
                                           "curvix-20260101-120000-3.png", "curvix-20260101-120000-4.pdf",
                                           "curvix-20260101-120000-4.png", "curvix-20260101-120000.pdf",
                                           "curvix-20260101-120000.png"};
    EXPECT_EQ(names, want);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace app_test
