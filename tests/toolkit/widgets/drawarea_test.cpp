// Draw areas: what reaches the input callback from the pointer and the
// keys, the grab from press to release, selection, sensitivity, the resize
// callback's say over the size, and exposes.
#include <vector>

#include "basic_fixture.h"
#include "widgets/drawarea.h"

namespace {

struct Input {
    INT16 type;
    INT16 x, y;
    CARD16 keycode;
};

struct Recorder {
    std::vector<Input> inputs;
    int exposes = 0;
    std::vector<DRAWAREA_PREF> resizes;
    INT16 force_w = 0;  // not 0: the resize callback insists on this width
};

void InputCB(YOBJECT, void *call, void *data) {
    const YEvent *ev = static_cast<YEvent *>(call);
    Input in{ev->type, 0, 0, 0};
    if (ev->type == E_KEY_PRESS) in.keycode = ev->key.keycode;
    if (ev->type >= E_BUTTON_PRESS && ev->type <= E_LEAVE) in.x = ev->mouse.x, in.y = ev->mouse.y;
    static_cast<Recorder *>(data)->inputs.push_back(in);
}

void ExposeCB(YOBJECT area, void *, void *data) {
    ++static_cast<Recorder *>(data)->exposes;
    YDrawFilledBox(area, 0, 0, 5, 5, YBlackColor());
}

void ResizeCB(YOBJECT, void *call, void *data) {
    Recorder *r = static_cast<Recorder *>(data);
    DRAWAREA_PREF *pref = static_cast<DRAWAREA_PREF *>(call);
    r->resizes.push_back(*pref);
    if (r->force_w) pref->new_w = r->force_w;
}

class DrawAreaTest : public BasicTest {
protected:
    void SetUp() override {
        BasicTest::SetUp();
        form = YCreateRowForm(shell);
        area = YCreateDrawArea(form, 120, 80);
        other = YCreatePButton(YCreateRowForm(shell), "other", font);
    }
    std::vector<INT16> Types() const {
        std::vector<INT16> v;
        for (const Input &in : rec.inputs) v.push_back(in.type);
        return v;
    }

    YOBJECT form = nullptr, area = nullptr, other = nullptr;
    Recorder rec;
};

}  // namespace

TEST_F(DrawAreaTest, PressWithoutInputCallbackNeitherSelectsNorGrabs) {
    Realize();
    Press(area, 10, 10);
    EXPECT_FALSE(area->flags & ST_SELECTED);
    EXPECT_FALSE(area->attrib & AT_SELECTABLE);
    EXPECT_EQ(MouseGrabOwner(), nullptr);
    EXPECT_FALSE(area->flags & ST_ACTIVE);
    Release();
}

TEST_F(DrawAreaTest, PressSelectsGrabsAndFollowsThePointerOutsideUntilRelease) {
    YDrawAreaSetInputCallback(area, InputCB, &rec);
    Realize();
    YSelectObject(other);
    MoveTo(area, 10, 10);
    rec.inputs.clear();  // the selection moving away, the pointer's arrival
    Down();
    EXPECT_TRUE(area->flags & ST_SELECTED);
    EXPECT_TRUE(area->flags & ST_ACTIVE);
    EXPECT_EQ(MouseGrabOwner(), area);

    MoveTo(area, 120, 80);  // the far edge counts as inside
    MoveTo(area, -5, 20);   // out: one leave
    MoveTo(area, -9, 200);  // still out: plain motion, beyond the area
    MoveTo(area, 30, 30);   // back: one enter
    Release();
    EXPECT_FALSE(area->flags & ST_ACTIVE);
    EXPECT_EQ(MouseGrabOwner(), nullptr);

    const std::vector<INT16> want = {E_SELECT,         E_BUTTON_PRESS, E_POINTER_MOTION, E_LEAVE,
                                     E_POINTER_MOTION, E_ENTER,        E_BUTTON_RELEASE};
    ASSERT_EQ(Types(), want);
    EXPECT_EQ(rec.inputs[1].x, 10);
    EXPECT_EQ(rec.inputs[3].x, -5);      // in the area's own coordinates
    EXPECT_EQ(rec.inputs[4].y, 200);
    EXPECT_EQ(rec.inputs[5].x, 30);
}

TEST_F(DrawAreaTest, ReleaseWithoutAPressOnTheAreaIsNotDelivered) {
    YDrawAreaSetInputCallback(area, InputCB, &rec);
    Realize();
    // pressed on the button, released over the area: the button keeps the grab
    Press(other, 5, 5);
    MoveTo(area, 10, 10);
    Release();
    // a release that nobody grabbed for, dispatched straight to the area
    YEvent ev{};
    ev.mouse.type = E_BUTTON_RELEASE;
    ev.mouse.button = 1;
    YDispatchObjEvent(area, &ev);
    for (const Input &in : rec.inputs) EXPECT_NE(in.type, E_BUTTON_RELEASE);
    EXPECT_FALSE(area->flags & ST_ACTIVE);
}

TEST_F(DrawAreaTest, InsensitiveAreaHearsOnlySelectionChanges) {
    YDrawAreaSetInputCallback(area, InputCB, &rec);
    Realize();
    YObjectSetSensitivity(area, 0);
    Press(area, 10, 10);
    MoveTo(area, 20, 20);
    Release();
    Key("Up");
    YSelectObject(other);
    EXPECT_EQ(Types(), (std::vector<INT16>{E_SELECT, E_DESELECT}));
    EXPECT_EQ(MouseGrabOwner(), nullptr);
}

TEST_F(DrawAreaTest, TabMovesTheSelectionAndNeverReachesTheCallback) {
    YDrawAreaSetInputCallback(area, InputCB, &rec);
    Realize();
    YSelectObject(area);
    Key("Down");
    Key("a");
    Key("Tab");
    EXPECT_FALSE(area->flags & ST_SELECTED);
    EXPECT_TRUE(other->flags & ST_SELECTED);
    Key("Shift+Tab");
    EXPECT_TRUE(area->flags & ST_SELECTED);
    std::vector<CARD16> keys;
    for (const Input &in : rec.inputs)
        if (in.type == E_KEY_PRESS) keys.push_back(in.keycode);
    EXPECT_EQ(keys, (std::vector<CARD16>{0x5000, 'a'}));
}

TEST_F(DrawAreaTest, ResizeCallbackHasTheLastWordOnTheSize) {
    rec.force_w = 200;
    YDrawAreaSetResizeCallback(area, ResizeCB, &rec);
    YObjectSetResize(area, 1, 1);
    YObjectResize(area, 150, 90);
    ASSERT_FALSE(rec.resizes.empty());
    const DRAWAREA_PREF &p = rec.resizes.front();
    EXPECT_EQ(p.old_w, 120);
    EXPECT_EQ(p.old_h, 80);
    EXPECT_EQ(p.new_h, 90);
    EXPECT_EQ(area->width, 200);
    EXPECT_EQ(area->height, 90);
    // the size agreed last is the natural size from now on
    YObjectResize(area, -1, -1);
    EXPECT_EQ(area->width, 200);
    EXPECT_EQ(area->height, 90);
    Realize();
    EXPECT_EQ(area->width, 200);
}

TEST_F(DrawAreaTest, ExposeDrawsOnlyWhileMappedAndRealized) {
    YDrawAreaSetExposeCallback(area, ExposeCB, &rec);
    YObjectRedraw(area);
    EXPECT_EQ(rec.exposes, 0);  // not realized yet
    Realize();
    EXPECT_GT(rec.exposes, 0);
    EXPECT_EQ(Pixel(area, 2, 2), PLAT_RGB(0, 0, 0));
    EXPECT_EQ(Pixel(area, 20, 20), Rgb(area->bgc));
    YObjectUnmap(area);
    const int before = rec.exposes;
    YObjectRedraw(area);
    EXPECT_EQ(rec.exposes, before);
}

TEST_F(DrawAreaTest, DestroyedWhilePressedGivesTheGrabBack) {
    YDrawAreaSetInputCallback(area, InputCB, &rec);
    Realize();
    Press(area, 10, 10);
    ASSERT_EQ(MouseGrabOwner(), area);
    YObjectDestroy(area);
    EXPECT_EQ(MouseGrabOwner(), nullptr);
    Release();
}

TEST_F(DrawAreaTest, GrabCancelEndsThePress) {
    YDrawAreaSetInputCallback(area, InputCB, &rec);
    Realize();
    Press(area, 10, 10);
    rec.inputs.clear();
    CancelGrabs();  // as when a new window takes the focus
    EXPECT_FALSE(area->flags & ST_ACTIVE);
    EXPECT_EQ(MouseGrabOwner(), nullptr);
    Release();
    EXPECT_EQ(Types(), std::vector<INT16>{E_GRAB_CANCEL});
}

// A press that takes the selection from a field whose check opens a message:
// the message's window takes the release, and the press is over before the
// callback saw it. No grab is left, and the next press is an ordinary one.
TEST_F(DrawAreaTest, PressWhoseSelectionOpensAMessageIsOverUnseen) {
    YDrawAreaSetInputCallback(area, InputCB, &rec);
    RefusingField(form);
    DialogSeen seen{"Ok"};
    headless_set_idle_hook(AnswerDialog, &seen);
    QuickClick(area, 10, 10);
    headless_set_idle_hook(nullptr, nullptr);
    ASSERT_EQ(seen.count, 1);
    EXPECT_EQ(MouseGrabOwner(), nullptr);
    EXPECT_FALSE(area->flags & ST_ACTIVE);
    EXPECT_TRUE(area->flags & ST_SELECTED);
    for (INT16 t : Types()) EXPECT_NE(t, E_BUTTON_PRESS) << "the callback saw the press";
    MoveTo(area, 20, 20);
    rec.inputs.clear();
    Down();
    Release();
    EXPECT_EQ(Types(), (std::vector<INT16>{E_BUTTON_PRESS, E_BUTTON_RELEASE}));
}

// A press whose release will not come: the window loses the focus, is
// hidden, or the next motion shows no button held (the release went
// elsewhere). The callback hears E_GRAB_CANCEL, and the grab is gone.
TEST_F(DrawAreaTest, PressEndsWhenItsReleaseCannotCome) {
    YDrawAreaSetInputCallback(area, InputCB, &rec);
    Realize();
    const Window w = YShellGetWindow(shell);
    const struct {
        const char *what;
        void (*end)(Window w, YOBJECT shell, YOBJECT area);
    } ways[] = {
        {"focus lost", [](Window w, YOBJECT, YOBJECT) { FocusEvent(w, E_FOCUS_OUT); }},
        {"window hidden", [](Window, YOBJECT shell, YOBJECT) { YShellUnrealize(shell); }},
        {"motion without a button",
         [](Window w, YOBJECT, YOBJECT area) { MotionWithNoButton(w, area->x + 30, area->y + 30); }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.what);
        Press(area, 10, 10);
        ASSERT_EQ(MouseGrabOwner(), area);
        rec.inputs.clear();
        way.end(w, shell, area);
        EXPECT_EQ(MouseGrabOwner(), nullptr);
        EXPECT_FALSE(area->flags & ST_ACTIVE);
        ASSERT_FALSE(Types().empty());
        EXPECT_EQ(Types()[0], E_GRAB_CANCEL);
        Release();
        if (!Shown(shell)) Realize();
    }
}
