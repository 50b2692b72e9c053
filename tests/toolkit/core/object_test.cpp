// Object core: delivery of events, resize/map/unmap, destroy while handlers
// run, geometry helpers and the little generic setters.
#include "object_fixture.h"

#include <cstring>

namespace {

using Objects = HandMadeObjects;

// A zeroed event carrying only its type, so no stray coordinate or flag affects delivery.
YEvent Simple(INT16 type) {
    YEvent e = {};
    e.type = type;
    return e;
}

// ---------------------------------------------------------------- dispatch

int calls = 0;
void CountCB(YOBJECT, void *, void *) { ++calls; }

// Each row pairs a notify mask with the exact event types among 1..29 that reach the callback; a
// zero mask reaches none, and an all-ones mask reaches every one of the 29 types once.
TEST_F(Objects, NotifyMaskSelectsEventTypes) {
    struct Case {
        CARD32 mask;
        std::vector<INT16> called_for;
    } cases[] = {
        {0x80, {E_DESTROY}},
        {0x3A, {E_BUTTON_PRESS, E_POINTER_MOTION, E_ENTER, E_LEAVE}},
        {0x400, {E_AUTO_SIZE}},
        {0, {}},
    };
    for (const Case &c : cases) {
        // A fresh object per row keeps callbacks added by earlier rows from counting.
        YOBJECT o = Make();
        YObjectAddEventNotifyCallback(o, CountCB, nullptr, c.mask);
        std::vector<INT16> seen;
        for (INT16 t = 1; t <= 29; ++t) {
            calls = 0;
            YEvent e = Simple(t);
            YDispatchObjEvent(o, &e);
            if (calls) seen.push_back(t);
        }
        EXPECT_EQ(seen, c.called_for) << "mask " << c.mask;
    }
    YOBJECT all = Make();
    YObjectAddEventNotifyCallback(all, CountCB, nullptr, 0xFFFFFFFF);
    calls = 0;
    for (INT16 t = 1; t <= 29; ++t) {
        YEvent e = Simple(t);
        YDispatchObjEvent(all, &e);
    }
    EXPECT_EQ(calls, 29);
}

std::vector<int> order;
// Setting the type to 0 keeps the handler from seeing the event, though the callbacks after this
// one still run, as the test below shows.
void FirstCB(YOBJECT, void *ev, void *) {
    order.push_back(1);
    static_cast<YEvent *>(ev)->type = 0;  // keeps the event from the handler
}
void SecondCB(YOBJECT, void *, void *) { order.push_back(2); }

TEST_F(Objects, CallbackSettingTypeZeroStopsOnlyTheHandler) {
    YOBJECT o = Make();
    order.clear();
    YObjectAddEventNotifyCallback(o, FirstCB, nullptr, E_KEY_PRESS_MASK);
    YObjectAddEventNotifyCallback(o, SecondCB, nullptr, E_KEY_PRESS_MASK);
    YEvent e = Simple(E_KEY_PRESS);
    YDispatchObjEvent(o, &e);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_TRUE(TakeTypes(o).empty());
}

// Removes its own entry while the list is being walked.
void RemoveSelfCB(YOBJECT o, void *, void *) {
    order.push_back(1);
    YObjectRemoveEventNotifyCallback(o, RemoveSelfCB, nullptr);
}
// Removes SecondCB, the entry that comes right after it in the list.
void RemoveNextCB(YOBJECT o, void *, void *) {
    order.push_back(3);
    YObjectRemoveEventNotifyCallback(o, SecondCB, nullptr);
}

TEST_F(Objects, CallbacksMayRemoveThemselvesOrOthersDuringTheCall) {
    YOBJECT o = Make();
    order.clear();
    YObjectAddEventNotifyCallback(o, RemoveSelfCB, nullptr, E_KEY_PRESS_MASK);
    YObjectAddEventNotifyCallback(o, RemoveNextCB, nullptr, E_KEY_PRESS_MASK);
    YObjectAddEventNotifyCallback(o, SecondCB, nullptr, E_KEY_PRESS_MASK);
    YEvent e = Simple(E_KEY_PRESS);
    YDispatchObjEvent(o, &e);
    // the removed next entry is not called, and its node is not touched
    EXPECT_EQ(order, (std::vector<int>{1, 3}));
    // The handler still receives the event; on the second dispatch only RemoveNextCB is left,
    // since the other two entries were removed.
    EXPECT_EQ(TakeTypes(o), (std::vector<INT16>{E_KEY_PRESS}));
    order.clear();
    e = Simple(E_KEY_PRESS);
    YDispatchObjEvent(o, &e);
    EXPECT_EQ(order, (std::vector<int>{3}));
}

// Both entries hold CountCB; the destroy removal takes the first one, the event-notify entry added
// earlier, so what remains is the destroy entry alone.
TEST_F(Objects, RemovalTakesTheFirstEntryOfThatFunctionWhateverItsKind) {
    YOBJECT o = Make();
    YObjectAddEventNotifyCallback(o, CountCB, nullptr, E_KEY_PRESS_MASK);
    YObjectAddDestroyCallback(o, CountCB, nullptr);
    YObjectRemoveDestroyCallback(o, CountCB, nullptr);
    ASSERT_NE(o->callbacks, nullptr);
    EXPECT_EQ(o->callbacks->key, E_DESTROY_MASK);
    EXPECT_EQ(o->callbacks->next, nullptr);
}

// A press on the form goes to the deepest mapped child under the point, with the coordinates
// rewritten to be relative to that child; the unmapped child still claims the points it covers.
TEST_F(Objects, ButtonEventToFormGoesToDeepestMappedChild) {
    YOBJECT form = MakeForm();
    YOBJECT inner = Add(form, MakeForm(60, 60), 10, 10);
    YOBJECT deep = Add(inner, Make(T_PBUTTON, 20, 20), 5, 5);
    YOBJECT hidden = Add(form, Make(T_PBUTTON, 30, 30), 100, 100);
    YOBJECT behind = Add(form, Make(T_PBUTTON, 30, 30), 110, 110);
    for (YOBJECT o : {form, inner, deep, hidden, behind}) o->flags |= ST_REALIZED;
    hidden->flags &= ~ST_MAPPED;
    struct Case {
        INT16 x, y;
        YOBJECT to;
        INT16 rel_x, rel_y;
    } cases[] = {
        {15, 15, deep, 0, 0},        // inner (10,10) + deep (5,5)
        {34, 34, deep, 19, 19},      // last pixel of deep
        {35, 35, inner, 25, 25},     // one further: inner only
        {5, 5, form, 5, 5},          // no child
        {115, 115, form, 115, 115},  // the unmapped child shields the one behind
        {135, 135, behind, 25, 25},  // past the hidden one
    };
    for (const Case &c : cases) {
        YEvent e = Simple(E_BUTTON_PRESS);
        e.mouse.x = c.x;
        e.mouse.y = c.y;
        YDispatchObjEvent(form, &e);
        // Only the receiving object's handler logs, so each press gives exactly one delivery.
        ASSERT_EQ(Deliveries().size(), 1u) << c.x;
        EXPECT_EQ(Deliveries()[0].object, c.to) << c.x;
        EXPECT_EQ(e.mouse.x, c.rel_x) << c.x;
        EXPECT_EQ(e.mouse.y, c.rel_y) << c.x;
        Deliveries().clear();
    }
}

// ---------------------------------------------------------------- map, unmap, resize

TEST_F(Objects, ResizeUnmapsResizesAndMapsAgainAndClimbsOnlyOnChange) {
    // Even resizing to the current size sends o unmap, resize and map; only a size change reaches
    // the form, and a width of -1 makes o size itself with E_AUTO_SIZE instead of E_RESIZE.
    YOBJECT form = MakeForm();
    YOBJECT o = Add(form, Make(T_DRAWAREA, 40, 30));
    YObjectResize(o, 40, 30);
    EXPECT_EQ(TakeTypes(o), (std::vector<INT16>{E_UNMAP, E_RESIZE, E_MAP}));
    YObjectResize(o, 40, 30);
    EXPECT_EQ(TakeTypes(form), (std::vector<INT16>{}));  // same size: the parent is left alone
    YObjectResize(o, 50, 30);
    std::vector<INT16> to_form, to_o;
    for (const Delivery &d : Deliveries()) (d.object == form ? to_form : to_o).push_back(d.type);
    EXPECT_EQ(to_o, (std::vector<INT16>{E_UNMAP, E_RESIZE, E_MAP}));
    // the form is asked for its natural size between, unmapped around it
    EXPECT_EQ(to_form, (std::vector<INT16>{E_UNMAP, E_AUTO_SIZE, E_MAP}));
    EXPECT_EQ(o->width, 50);
    Deliveries().clear();
    YObjectResize(o, -1, 50);
    EXPECT_EQ(TakeTypes(o), (std::vector<INT16>{E_UNMAP, E_AUTO_SIZE, E_MAP}));
}

// Objects from Make start mapped, so the first map sends nothing and the second unmap sends no
// second E_UNMAP.
TEST_F(Objects, MapAndUnmapOnlyChangeWhatIsNotSoAlready) {
    YOBJECT o = Make();
    YObjectMap(o);
    EXPECT_TRUE(TakeTypes(o).empty());
    YObjectUnmap(o);
    YObjectUnmap(o);
    EXPECT_EQ(TakeTypes(o), (std::vector<INT16>{E_UNMAP}));
    EXPECT_FALSE(o->flags & ST_MAPPED);
    YObjectMap(o);
    EXPECT_EQ(TakeTypes(o), (std::vector<INT16>{E_MAP}));
    EXPECT_TRUE(o->flags & ST_MAPPED);
}

// A part marked AT_COMPONENT stands for the compound form holding it: unmapping the part unmaps
// the compound and leaves the part's own ST_MAPPED set.
TEST_F(Objects, ComponentsActForTheirCompound) {
    YOBJECT form = MakeForm();
    YOBJECT compound = Add(form, MakeForm(80, 80));
    YOBJECT part = Add(compound, Make());
    part->attrib |= AT_COMPONENT;
    EXPECT_EQ(GetCompMainObject(part), compound);
    EXPECT_EQ(GetCompMainObject(nullptr), nullptr);
    YObjectUnmap(part);
    EXPECT_FALSE(compound->flags & ST_MAPPED);
    EXPECT_TRUE(part->flags & ST_MAPPED);
}

// ---------------------------------------------------------------- destroy

void DestroyInCallbackCB(YOBJECT o, void *, void *) { YObjectDestroy(o); }
int destroy_calls = 0;
// Destroys the object again from within its own destroy callback; destroy_calls of 1 shows this
// callback runs only once.
void DestroyAgainCB(YOBJECT o, void *, void *) {
    ++destroy_calls;
    YObjectDestroy(o);  // must not free twice
}
// Destroys its own object mid-event, then logs -1 if ST_DESTROYING is set or -2 if not.
void ReadAfterDestroyHandler(YOBJECT o, YEvent *e) {
    Deliveries().push_back({o, e->type});
    if (e->type == E_BUTTON_PRESS) {
        YObjectDestroy(o);
        // still our record until this handler returns
        Deliveries().push_back({o, INT16(o->flags & ST_DESTROYING ? -1 : -2)});
    }
}

// Forget keeps TearDown from freeing the record the toolkit frees; the log shows the press, the
// E_DESTROY sent during it, then the read that still sees ST_DESTROYING.
TEST_F(Objects, DestroyInsideItsOwnHandlerFreesAfterTheHandlerReturns) {
    YOBJECT o = Make(T_PBUTTON);
    Forget(o);
    o->handler = ReadAfterDestroyHandler;
    YObjectAddDestroyCallback(o, DestroyAgainCB, nullptr);
    destroy_calls = 0;
    YEvent e = Simple(E_BUTTON_PRESS);
    YDispatchObjEvent(o, &e);
    EXPECT_EQ(destroy_calls, 1);
    EXPECT_EQ(TakeTypes(o), (std::vector<INT16>{E_BUTTON_PRESS, E_DESTROY, -1}));
    // freed now: AddressSanitizer would report any later touch, LeakSanitizer a leak
}

// The first callback destroys the object, so the key press never reaches the handler, which only
// logs E_DESTROY, while CountCB after it still runs.
TEST_F(Objects, DestroyByNotifyCallbackKeepsTheEventFromTheHandler) {
    YOBJECT o = Make(T_PBUTTON);
    Forget(o);
    YObjectAddEventNotifyCallback(o, DestroyInCallbackCB, nullptr, E_KEY_PRESS_MASK);
    YObjectAddEventNotifyCallback(o, CountCB, nullptr, E_KEY_PRESS_MASK);
    calls = 0;
    YEvent e = Simple(E_KEY_PRESS);
    YDispatchObjEvent(o, &e);
    EXPECT_EQ(TakeTypes(o), (std::vector<INT16>{E_DESTROY}));
    EXPECT_EQ(calls, 1);  // the later callbacks of the list still run
}

// Debug builds stop where a hold count would go wrong, before a record is
// freed under a handler still running or never freed at all.
TEST_F(Objects, DebugBuildsStopAtAReleaseWithoutItsHold) {
#ifdef NDEBUG
    GTEST_SKIP() << "the check is compiled into debug builds only (this one has NDEBUG)";
#else
    YOBJECT o = Make(T_LABEL);
    // A release with no matching hold stops the program with this message; a hold and release pair
    // brings busy back to 0.
    EXPECT_DEATH(ReleaseObject(o), "without its HoldObject");
    HoldObject(o);
    ReleaseObject(o);
    EXPECT_EQ(o->busy, 0);
#endif
}

// ---------------------------------------------------------------- generic setters

TEST_F(Objects, ShadowIsNormalisedBeforeTheClassSeesIt) {
    // The event the class receives has out_thick zeroed for shadows 1 and 2 and both thicknesses
    // zeroed for shadow 0, while shadows 3 and 4 keep all three values.
    struct Case {
        INT16 in[3], out[3];
    } cases[] = {
        {{2, 3, 5}, {2, 3, 0}},
        {{1, 3, 5}, {1, 3, 0}},
        {{0, 3, 5}, {0, 0, 0}},
        {{4, 2, 1}, {4, 2, 1}},
        {{3, 1, 1}, {3, 1, 1}},
    };
    // Kept static so the captureless lambda below, which must convert to a plain handler pointer,
    // can write it.
    static YSetShadowEvent got;
    YOBJECT o = Make();
    o->handler = [](YOBJECT, YEvent *e) { got = e->setshadow; };
    for (const Case &c : cases) {
        got = {};
        YObjectSetShadow(o, c.in[0], c.in[1], c.in[2]);
        EXPECT_EQ(got.type, E_SET_SHADOW);
        EXPECT_EQ((std::vector<INT16>{got.shadow, got.in_thick, got.out_thick}),
                  (std::vector<INT16>(c.out, c.out + 3)));
    }
}

// Making an already sensitive object sensitive sends nothing, while making an already insensitive
// one insensitive still sends E_SET_SENSITIVITY.
TEST_F(Objects, SensitivityEventsFollowTheBitRules) {
    YOBJECT o = Make();
    YObjectSetSensitive(o);  // already sensitive: nothing
    EXPECT_TRUE(TakeTypes(o).empty());
    o->flags &= ~ST_SENSITIVE;
    YObjectSetUnsensitive(o);  // already insensitive: still told
    EXPECT_EQ(TakeTypes(o), (std::vector<INT16>{E_SET_SENSITIVITY}));
    YObjectSetSensitive(o);
    EXPECT_EQ(TakeTypes(o), (std::vector<INT16>{E_SET_SENSITIVITY}));
    EXPECT_EQ(YObjectGetSensitivity(o), 1);
    YObjectSetSensitivity(o, 0);
    EXPECT_EQ(YObjectGetSensitivity(o), 0);
}

TEST_F(Objects, GetTextReturnsWhatTheHandlerLeft) {
    YOBJECT o = Make();
    o->handler = [](YOBJECT, YEvent *e) {
        if (e->type == E_GET_TEXT && e->setgettext.text) std::strcpy(e->setgettext.text, "abc");
    };
    // Prefilled so a result of "" proves YObjectGetText empties the buffer before the handler is
    // asked.
    char buffer[8] = "zzzzzzz";
    EXPECT_STREQ(YObjectGetText(o, buffer), "abc");
    o->handler = [](YOBJECT, YEvent *) {};
    EXPECT_STREQ(YObjectGetText(o, buffer), "");  // emptied before asking
    YObjectSetName(o, "first");
    // A null name and a null object are both ignored, so the first name stays.
    YObjectSetName(o, nullptr);
    YObjectSetName(nullptr, "x");
    EXPECT_STREQ(o->name, "first");
}

// ---------------------------------------------------------------- geometry

TEST(ObjectGeometry, RectIntersectGivesTheIntersectionAndFourBands) {
    // For (0,0,10,10) and (5,5,10,10) the first entry is the 5x5 overlap and the next four are the
    // bands above, left of, right of and below it; rectangles that merely touch or lie apart give
    // 0.
    YRECT a = {0, 0, 10, 10}, b = {5, 5, 10, 10}, out[5];
    ASSERT_EQ(RectIntersect(&a, &b, out), 1);
    const INT16 want[5][4] = {{5, 5, 5, 5}, {0, 0, 10, 5}, {0, 5, 5, 5}, {10, 5, 5, 5}, {5, 10, 10, 5}};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ((std::vector<INT16>{out[i].x, out[i].y, out[i].width, out[i].height}),
                  (std::vector<INT16>(want[i], want[i] + 4)))
            << "band " << i;
    YRECT c = {0, 0, 5, 5}, d = {10, 10, 5, 5}, touching = {5, 0, 5, 5};
    EXPECT_EQ(RectIntersect(&c, &d, out), 0);
    EXPECT_EQ(RectIntersect(&c, &touching, out), 0);
    EXPECT_EQ(RectIntersect(&a, &a, out), 1);
}

// clipped sits at (20, 30) scrolled down by 40 with 50 rows shown; half's rows 30..49 become
// absolute 20..39, and only 30..39, its rows 10..19, fall inside, so r starts at row 10 with
// height 10 and half's corner is (30, 20).
TEST_F(Objects, ClipAndPositionFollowScrolledAncestors) {
    YOBJECT top = MakeForm(300, 200);
    YOBJECT clipped = Add(top, MakeForm(100, 50), 20, 30);
    FORM_CLIP clip = {};
    clip.clip_y = 40;
    clip.vis_h = 50;
    SpecOf(clipped)->clip = &clip;
    YOBJECT half = Add(clipped, Make(T_EDIT, 60, 20), 10, 30);   // rows 30..49 → 10..29 shown... partly
    YOBJECT gone = Add(clipped, Make(T_EDIT, 60, 20), 10, 100);  // content 100..119, shown 60..79: out
    YRECT r;
    INT16 ax, ay;
    GetObjClip(half, &r, &ax, &ay);
    EXPECT_EQ((std::vector<INT16>{r.x, r.y, r.width, r.height, ax, ay}),
              (std::vector<INT16>{0, 10, 60, 10, 30, 20}));
    GetObjClip(gone, &r, &ax, &ay);
    EXPECT_EQ((std::vector<INT16>{r.x, r.y, r.width, r.height, ax, ay}),
              (std::vector<INT16>{0, 0, 0, 0, 0, 0}));
    // 30 minus the 40-row scroll gives the content's top at -10.
    AbsoluteObjXY(clipped, &ax, &ay);  // its scrolled content
    EXPECT_EQ(ax, 20);
    EXPECT_EQ(ay, -10);
    SpecOf(clipped)->clip = nullptr;
    // With the clip removed, the point is given in clipped's coordinates; (10, 30) is half's
    // top-left corner, while x 70, its width past that, is already outside.
    YMouseEvent m = {};
    m.x = 10;
    m.y = 30;
    EXPECT_EQ(MouseInObj(half, &m), 1);
    m.x = 70;
    EXPECT_EQ(MouseInObj(half, &m), 0);
}

}  // namespace
