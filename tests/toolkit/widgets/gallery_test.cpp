// The gallery program's window on the headless display: it starts, every
// page is reached with the keyboard alone, and each page looks as its
// reference picture in data/ (YALO_UPDATE_REFERENCE=1: see pictures.h).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "gallery.h"
#include "more_fixture.h"
#include "pictures.h"
#include "widgets/push_button.h"

namespace {

// Names of the key that turns to page p, as the headless keyboard knows them.
std::string PageKeyName(INT16 p) { return "F" + std::to_string(p + 1); }

class GalleryTest : public MoreTest {
protected:
    void SetUp() override {
        MoreTest::SetUp();
        YShellDestroy(shell);  // the gallery brings its own window
        headless_pointer_move(0, 0);  // away from the window: no help line shows
        shell = GalleryCreate();
        YShellRealize(shell);
        YLoopWhileEvents(0);
    }
    // A key on a push button: the button lets go 160 ms later and acts then.
    static void ButtonKey(const std::string &key) {
        Key(key.c_str());
        Wait(220);
    }
    static INT16 Page() { return static_cast<FORM_SPEC *>(GalleryPages()->spec)->cur_page; }
};

TEST_F(GalleryTest, StartsOnTheFirstPage) {
    EXPECT_TRUE(Shown(shell));
    EXPECT_EQ(Page(), 0);
    EXPECT_STREQ(YLabelValue(GalleryStatus()), "F1 to F11 turn the pages");
}

TEST_F(GalleryTest, EveryPageIsReachedWithTheKeyboardAlone) {
    // the function keys, in an order that is not the pages' own
    for (INT16 p : {INT16(5), INT16(10), INT16(0), INT16(7), INT16(3), INT16(9), INT16(1), INT16(8),
                    INT16(2), INT16(6), INT16(4)}) {
        ButtonKey(PageKeyName(p));
        EXPECT_EQ(Page(), p) << PageKeyName(p);
    }
    // Tab walks the page column; Return on a page button turns to its page
    ButtonKey("F1");
    YSelectObject(GalleryPageButton(0));
    ASSERT_TRUE(GalleryPageButton(0)->flags & ST_SELECTED);
    for (INT16 p = 1; p < kGalleryPages; ++p) {
        Key("Down");
        ButtonKey("space");
        EXPECT_TRUE(GalleryPageButton(p)->flags & ST_SELECTED);
        EXPECT_EQ(Page(), p) << "page button " << p;
    }
}

TEST_F(GalleryTest, DialogAnswerShowsInTheStatusLine) {
    ButtonKey("F10");
    YOBJECT ask = ButtonCaptioned(GalleryPages(), "A question with three buttons");
    ASSERT_NE(ask, nullptr);
    DialogSeen seen{"No"};
    headless_set_idle_hook(AnswerDialog, &seen);
    Click(ask, 5, 5);
    headless_set_idle_hook(nullptr, nullptr);
    EXPECT_EQ(seen.count, 1);
    EXPECT_STREQ(YLabelValue(GalleryStatus()), "The answer was No");
}

TEST_F(GalleryTest, HelpPageShowsPopupAndHelpLine) {
    ButtonKey("F11");
    YOBJECT zoom = ButtonCaptioned(GalleryPages(), "Zoom");
    ASSERT_NE(zoom, nullptr);
    MoveTo(zoom, 5, 5);
    EXPECT_STREQ(YLabelValue(GalleryStatus()), "Zoom: drag with the left button");
    Wait(550);
    EXPECT_FALSE(Shown(zoom->help->popup));
    Wait(110);
    ASSERT_TRUE(Shown(zoom->help->popup));
    EXPECT_STREQ(YLabelValue(zoom->help->popup_label), "Drag a box to zoom in");
    MoveTo(GalleryStatus(), 3, 3);
    EXPECT_FALSE(Shown(zoom->help->popup));
    EXPECT_STREQ(YLabelValue(GalleryStatus()), "");
}

TEST_F(GalleryTest, EachPageLooksAsItsPicture) {
    const Window w = YShellGetWindow(shell);
    for (INT16 p = 0; p < kGalleryPages; ++p) {
        ButtonKey(PageKeyName(p));
        char name[64];
        std::snprintf(name, sizeof name, "/gallery_page_%02d.png", p + 1);
        const std::string ref = std::string(WIDGETS_DATA) + name;
        const std::string now = ::testing::TempDir() + name;
        EXPECT_EQ(ScreenshotDifference(PlatWindow(w), ref, now), "") << "page " << p + 1;
    }
}

}  // namespace
