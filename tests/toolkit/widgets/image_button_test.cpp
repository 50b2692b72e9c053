// Image push and toggle buttons: natural size, where the image lies in
// each state, the image of an insensitive button, and buttons made from
// bitmap files, with the files missing.
#include "basic_fixture.h"
#include "widgets/push_button.h"
#include "widgets/toggle_button.h"

namespace {

// A 10 x 8 image whose first column is `edge` and the rest `fill`, installed.
YIMAGE TwoColourImage(int edge_r, int edge_g, int edge_b, int r, int g, int b) {
    YIMAGE image = YAllocImage(10, 8, 24);
    for (INT16 y = 0; y < 8; ++y)
        for (INT16 x = 0; x < 10; ++x)
            if (x == 0)
                YImageSetPixelRGB(image, x, y, INT16(edge_r), INT16(edge_g), INT16(edge_b));
            else
                YImageSetPixelRGB(image, x, y, INT16(r), INT16(g), INT16(b));
    YInstallImage(image);
    return image;
}

constexpr PlatColor RED = PLAT_RGB(255, 0, 0), GREEN = PLAT_RGB(0, 255, 0), BLUE = PLAT_RGB(0, 0, 255);

class ImageButtonTest : public BasicTest {
protected:
    void SetUp() override {
        BasicTest::SetUp();
        normal = TwoColourImage(255, 0, 0, 0, 255, 0);
        insens = TwoColourImage(0, 0, 255, 0, 0, 255);
        form = YCreateRowForm(shell);
    }
    void TearDown() override {
        BasicTest::TearDown();  // the buttons go first: the images are the test's
        YFreeImage(normal);
        YFreeImage(insens);
    }

    YIMAGE normal = nullptr, insens = nullptr;
    YOBJECT form = nullptr;
};

}  // namespace

TEST_F(ImageButtonTest, PushButtonImageMovesOnePixelWhilePressed) {
    YOBJECT button = YCreateDrawnPButton(form, normal, nullptr, insens);
    AutoSize(button);
    EXPECT_EQ(button->width, 10 + 6);  // bevel 2 + 1 on each side
    EXPECT_EQ(button->height, 8 + 6);
    Realize();
    const int s = 3;
    EXPECT_EQ(Pixel(button, s, s + 2), RED);
    EXPECT_EQ(Pixel(button, s + 1, s + 2), GREEN);
    Press(button, 8, 8);
    EXPECT_EQ(Pixel(button, s + 1, s + 2), RED);
    EXPECT_EQ(Pixel(button, s + 2, s + 2), GREEN);
    Release();
    EXPECT_EQ(Pixel(button, s, s + 2), RED);
    YObjectSetSensitivity(button, 0);
    EXPECT_EQ(Pixel(button, s, s + 2), BLUE);
    EXPECT_EQ(Pixel(button, s + 1, s + 2), BLUE);
}

TEST_F(ImageButtonTest, ToggleButtonImageFollowsItsState) {
    YOBJECT button = YCreateDrawnTButton(form, normal, insens, nullptr);
    EXPECT_EQ(button->shadow, SHADOW_ETCHED_OUT);
    AutoSize(button);
    EXPECT_EQ(button->width, 10 + 6);
    Realize();
    EXPECT_EQ(Pixel(button, 3, 5), RED);
    Click(button, 8, 8);
    EXPECT_EQ(YTButtonGetActivationStatus(button), 1);
    EXPECT_EQ(Pixel(button, 3, 5), BLUE);  // the on image, in place
    Click(button, 8, 8);
    EXPECT_EQ(Pixel(button, 3, 5), RED);
}

TEST_F(ImageButtonTest, ButtonsFromFiles) {
    YIMAGE probe = YReadBMPFile("sbup.bmp");
    ASSERT_NE(probe, nullptr) << "the standard bitmaps are not found";
    YFreeImage(probe);
    YOBJECT p = YCreateImagePButton(form, "sbup.bmp", "sbdown.bmp", nullptr);
    ASSERT_NE(PButtonSpecOf(p)->image, nullptr);
    EXPECT_EQ(PButtonSpecOf(p)->own_images, 1);
    YOBJECT t = YCreateImageTButton(form, "pfhome.bmp", nullptr, "pfend.bmp");
    ASSERT_NE(TButtonSpecOf(t)->image, nullptr);
    // without the normal image: a text button with empty text, and the
    // images that could be read are not kept (the leak check sees them)
    YOBJECT q = YCreateImagePButton(form, "no such file.bmp", "sbdown.bmp", "sbup.bmp");
    EXPECT_EQ(PButtonSpecOf(q)->image, nullptr);
    EXPECT_EQ(PButtonSpecOf(q)->image_down, nullptr);
    EXPECT_STREQ(PButtonSpecOf(q)->text, "");
    // replacing the images; none at all turns it back into a text button
    YPButtonSetImage(p, "pfend.bmp", nullptr, nullptr);
    EXPECT_EQ(p->in_thick, 2);
    YPButtonSetImage(p, nullptr, nullptr, nullptr);
    EXPECT_EQ(p->in_thick, 3);
    YTButtonSetImage(t, nullptr, nullptr, nullptr);
    EXPECT_EQ(t->shadow, SHADOW_NONE);
    Realize();
}
