// The gallery program's window on the headless display: it starts, every
// page is reached with the keyboard alone, and each page looks as its
// reference picture in data/. YALO_UPDATE_REFERENCE=1 writes the pictures
// anew (look at them before committing them).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "gallery.h"
#include "more_fixture.h"
#include "pictures.h"
#include "widgets/push_button.h"

namespace {

// The push buttons of a tree, depth first.
void Buttons(YOBJECT o, std::vector<YOBJECT> *out) {
    if (o->type == T_PBUTTON) out->push_back(o);
    if (o->type == T_SHELL) Buttons(static_cast<SHELL_SPEC *>(o->spec)->child, out);
    if (o->type != T_FORM) return;
    const FORM_SPEC *fs = static_cast<FORM_SPEC *>(o->spec);
    const FORM_PAGE &page = fs->pages[fs->cur_page];
    for (int i = 0; i < page.count; ++i) Buttons(page.children[i], out);
}

YOBJECT ButtonCaptioned(YOBJECT root, const char *caption) {
    std::vector<YOBJECT> all;
    Buttons(root, &all);
    for (YOBJECT b : all)
        if (std::string(PButtonSpecOf(b)->text) == caption) return b;
    return nullptr;
}

// Idle hook: clicks the dialog's button captioned as asked.
void AnswerDialog(void *caption) {
    YOBJECT dialog = shell_list[n_shells - 1];
    YOBJECT b = ButtonCaptioned(dialog, static_cast<const char *>(caption));
    ASSERT_NE(b, nullptr);
    INT16 ax, ay;
    YRECT r;
    GetObjClip(b, &r, &ax, &ay);
    headless_click(1, dialog->x + ax + 4, dialog->y + ay + 4);
}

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
    headless_set_idle_hook(AnswerDialog, const_cast<char *>("No"));
    Click(ask, 5, 5);
    headless_set_idle_hook(nullptr, nullptr);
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
    const bool update = UpdatingReferences();
    for (INT16 p = 0; p < kGalleryPages; ++p) {
        ButtonKey(PageKeyName(p));
        char name[64];
        std::snprintf(name, sizeof name, "/gallery_page_%02d.png", p + 1);
        const std::string ref = std::string(WIDGETS_DATA) + name;
        if (update) {
            ASSERT_TRUE(headless_screenshot(PlatWindow(w), ref.c_str()));
            continue;
        }
        const std::string now = ::testing::TempDir() + name;
        EXPECT_EQ(ScreenshotDifference(PlatWindow(w), ref, now), "") << "page " << p + 1;
    }
    if (update) GTEST_SKIP() << "reference pictures written to " << WIDGETS_DATA;
}

}  // namespace
