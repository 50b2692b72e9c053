// A clipped form scrolled on the screen: what stays visible is moved, the
// uncovered strip is repainted, and the children are drawn at their place
// in the scrolled content. Checked on the window's pixels.
#include "forms_fixture.h"
#include "platform.h"

namespace {

// A leaf that paints itself in one colour (kept in user_data).
void PaintedHandler(YOBJECT object, YEvent *event) {
    LeafHandler(object, event);
    if (event->type != E_EXPOSE || (object->flags & (ST_MAPPED | ST_REALIZED)) != (ST_MAPPED | ST_REALIZED))
        return;
    GrabDrawing(object, &event->expose);
    YDrawFilledBox(object, 0, 0, object->width, object->height,
                   YTColor(reinterpret_cast<std::uintptr_t>(object->user_data)));
    UngrabDrawing();
}

// Horizontal (false) or vertical (true) scrolling of the same content.
class FormScrollTest : public FormsTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        vertical = GetParam();
        s = Shell("scroll");
        clipped = vertical ? YCreateClippedForm(s, 0, 100) : YCreateClippedForm(s, 100, 0);
        YOBJECT strip = vertical ? YCreateRowForm(clipped) : YCreateColForm(clipped);
        YObjectSetShadow(strip, 0, 0, 0);
        YFormSetSpacing(strip, 0);
        // 50 pixels each: red, green, blue, red, green, blue
        const CARD8 rgb[6][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
        for (const auto &c : rgb) {
            YOBJECT leaf = vertical ? MakeLeaf(strip, 20, 50) : MakeLeaf(strip, 50, 20);
            leaf->handler = PaintedHandler;
            colors.push_back(YAllocColor(c[0], c[1], c[2]));
            leaf->user_data = reinterpret_cast<void *>(std::uintptr_t(colors.back()));
        }
        YShellRealize(s);
        YLoopWhileEvents(0);
    }
    void TearDown() override {
        FormsTest::TearDown();
        for (YTColor c : colors) YFreeColor(c);
    }

    // Colour at distance x along the scrolling axis into the visible window, as a letter.
    char Seen(int x) {
        INT16 ax, ay;
        YRECT rect;
        GetObjClip(clipped, &rect, &ax, &ay);
        PlatDC *dc = plat_get_dc(YShellGetWindow(s));
        PlatColor c = vertical ? plat_dc_get_pixel(dc, ax + 10, ay + x) : plat_dc_get_pixel(dc, ax + x, ay + 10);
        plat_release_dc(dc);
        if (c == PLAT_RGB(255, 0, 0)) return 'r';
        if (c == PLAT_RGB(0, 255, 0)) return 'g';
        if (c == PLAT_RGB(0, 0, 255)) return 'b';
        return '?';
    }
    std::string Row() {
        std::string row;
        for (int x = 5; x < 100; x += 10) row += Seen(x);
        return row;
    }

    bool vertical = false;
    YOBJECT s, clipped;
    std::vector<YTColor> colors;
};

TEST_P(FormScrollTest, ScrollingMovesTheContentAndRepaintsTheStrip) {
    EXPECT_EQ(vertical ? clipped->height : clipped->width, 100);
    EXPECT_EQ(vertical ? FormSpecOf(clipped)->clip->full_h : FormSpecOf(clipped)->clip->full_w, 300);
    struct Case {
        INT16 pos;        // scroll position asked for
        const char *row;  // colours 5, 15, ..., 95 pixels into the window onto the content
    };
    const Case cases[] = {
        {0, "rrrrrggggg"},
        {30, "rrgggggbbb"},   // moved back, strip at the far end repainted
        {150, "rrrrrggggg"},  // no overlap: all repainted
        {120, "bbbrrrrrgg"},  // moved on, strip at the near end repainted
        {500, "gggggbbbbb"},  // kept inside the content: 200
    };
    for (const Case &c : cases) {
        if (vertical)
            YFormSetClipY(clipped, c.pos);
        else
            YFormSetClipX(clipped, c.pos);
        EXPECT_EQ(Row(), c.row) << "scrolled to " << c.pos;
    }
    EXPECT_EQ(vertical ? YFormGetClipY(clipped) : YFormGetClipX(clipped), 200);
}

INSTANTIATE_TEST_SUITE_P(Axes, FormScrollTest, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "Vertical" : "Horizontal"; });

}  // namespace
