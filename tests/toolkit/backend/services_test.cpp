// Trace file, system directory, clipboard and cursors.
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "backend/clipboard.h"
#include "backend/cursors.h"
#include "backend/trace.h"
#include "headless/headless.h"
#include "platform.h"
#include "yalo.h"

namespace {

// Reads the file one line at a time without the newlines; a file that cannot be opened gives an
// empty vector.
std::vector<std::string> Lines(const char *path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

// The only test that traces: the first line of a run empties the file.
TEST(Trace, TwoCallsLeaveTwoLinesWhateverTheFileHeld) {
    // Trace writes trace.log in the current directory, so the test runs inside a fresh temporary
    // directory and returns afterwards.
    char old_dir[PATH_MAX];
    ASSERT_NE(getcwd(old_dir, sizeof old_dir), nullptr);
    char tmpl[] = "/tmp/tracetestXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    ASSERT_EQ(chdir(tmpl), 0);
    {
        // Three stale lines are written first so the test can show that the first Trace of a run
        // replaces them.
        std::ofstream old("trace.log");
        old << "left\nfrom\nan earlier run\n";
    }
    Trace("first %d", 1);
    Trace("%s", std::string(400, 'x').c_str());  // cut to 255 characters
    std::vector<std::string> lines = Lines("trace.log");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "first 1");
    EXPECT_EQ(lines[1], std::string(255, 'x'));
    // The file is removed first because rmdir only removes an empty directory.
    std::remove("trace.log");
    ASSERT_EQ(chdir(old_dir), 0);
    rmdir(tmpl);
}

TEST(SysDir, EnvironmentFirstThenTheDataFolder) {
    // YALODIR, when set, is returned exactly as given.
    setenv("YALODIR", "/some/where", 1);
    EXPECT_STREQ(YGetSysDir(), "/some/where");
    unsetenv("YALODIR");
    // Without YALODIR the result is a directory with no trailing slash that holds sbup.bmp.
    std::string dir = YGetSysDir();
    ASSERT_FALSE(dir.empty());
    EXPECT_NE(dir.back(), '/');
    EXPECT_EQ(access((dir + "/sbup.bmp").c_str(), R_OK), 0) << dir;
}

class HeadlessServices : public testing::Test {
protected:
    void SetUp() override {
        // Each test gets its own headless platform and a framed 50 x 50 window at (10, 10).
        ASSERT_TRUE(plat_open("headless"));
        win = MakeWindow();
    }
    void TearDown() override {
        // The cut buffer and the created cursors are cleared before the platform closes, so
        // neither carries over into the next test.
        SetCutBuffer(0, nullptr, 0);
        DestroyCursors();
        plat_close();
    }
    static PlatWindow MakeWindow() {
        PlatWindowDesc d{"test", PLAT_WIN_FRAME, plat_default_proc, nullptr, 10, 10, 50, 50};
        return plat_window_create(&d);
    }
    PlatWindow win = 0;
};

TEST_F(HeadlessServices, ClipboardRoundTripConvertsLineEnds) {
    // Each "\n" goes onto the clipboard as "\r\n" and comes back as "\n" when read.
    SetCutBuffer(win, "one\ntwo\n", 8);
    ASSERT_NE(plat_clipboard_text(), nullptr);
    EXPECT_STREQ(plat_clipboard_text(), "one\r\ntwo\r\n");
    EXPECT_STREQ(GetCutBuffer(win), "one\ntwo\n");

    // first n characters only; never past the text's end
    SetCutBuffer(win, "abcdef", 3);
    EXPECT_STREQ(GetCutBuffer(win), "abc");
    // The text "x\ny" is three characters long, so a count of 100 stops at its end.
    SetCutBuffer(win, "x\ny", 100);
    EXPECT_STREQ(plat_clipboard_text(), "x\r\ny");

    // another program's text: carriage returns removed
    SetCutBuffer(0, nullptr, 0);
    // "\r\n" becomes "\n" and a lone "\r" is dropped, so "b\rc" reads back as "bc".
    plat_clipboard_set_text(0, "a\r\nb\rc\n");
    EXPECT_STREQ(GetCutBuffer(win), "a\nbc\n");
    EXPECT_EQ(headless_beep_count(), 0);
}

TEST_F(HeadlessServices, ClipboardFailuresBeepAndKeepTheText) {
    EXPECT_EQ(GetCutBuffer(win), nullptr);  // empty clipboard
    EXPECT_EQ(headless_beep_count(), 1);

    SetCutBuffer(win, "kept\n", 5);
    // A destroyed window's handle cannot open the clipboard: the call beeps a second time and the
    // earlier text stays.
    PlatWindow gone = MakeWindow();
    plat_window_destroy(gone);
    SetCutBuffer(gone, "lost", 4);  // cannot open the clipboard for it
    EXPECT_EQ(headless_beep_count(), 2);
    EXPECT_STREQ(plat_clipboard_text(), "kept\r\n");
    EXPECT_STREQ(GetCutBuffer(win), "kept\n");
}

TEST_F(HeadlessServices, CursorsFillSlotsFourToFifteen) {
    // LoadCursors fills slots 0 to 3; YCreateCursor hands out slots 4 to 15 in order and returns 0
    // when they are all taken or when the image is null.
    LoadCursors();
    for (int i = 0; i < 4; i++) EXPECT_NE(cursor_table[i], nullptr) << i;
    YIMAGE image = YAllocImage(16, 16, 1);
    ASSERT_NE(image, nullptr);
    for (int slot = 4; slot < 16; slot++) EXPECT_EQ(YCreateCursor(image, 3, 4), slot);
    EXPECT_EQ(YCreateCursor(image, 3, 4), 0);  // table full
    EXPECT_EQ(YCreateCursor(nullptr, 0, 0), 0);

    // Slot 16 lies outside the table and slot 5 below is empty; in both cases the window keeps the
    // cursor it already had.
    SetWindowCursor(win, 7);
    EXPECT_EQ(headless_cursor(win), cursor_table[7]);
    SetWindowCursor(win, 16);  // out of range: nothing
    SetWindowCursor(win, 2);
    EXPECT_EQ(headless_cursor(win), cursor_table[2]);

    // DestroyCursors frees only the created slots 4 to 15, so slot 3 remains and the next
    // YCreateCursor gets slot 4 again.
    DestroyCursors();
    for (int i = 4; i < 16; i++) EXPECT_EQ(cursor_table[i], nullptr) << i;
    EXPECT_NE(cursor_table[3], nullptr);
    EXPECT_EQ(YCreateCursor(image, 0, 0), 4);
    SetWindowCursor(win, 5);  // empty slot: nothing
    EXPECT_EQ(headless_cursor(win), cursor_table[2]);
    YFreeImage(image);
}

}  // namespace
