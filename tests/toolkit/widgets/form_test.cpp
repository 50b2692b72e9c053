// Forms as objects: destruction of all descendants, key callbacks and the
// key path to the selected child, focus links, clip position, sensitivity
// and realization passed down the tree.
#include <algorithm>
#include <string>

#include "core/route.h"
#include "headless/headless.h"
#include "widgets/form_handler.h"

#include "forms_fixture.h"

namespace {

using FormTest = FormsTest;

std::string &DestroyOrder() {
    static std::string order;
    return order;
}

void NoteDestroy(YOBJECT, void *, void *data) { DestroyOrder() += *static_cast<const char *>(data); }

// Registers a destroy callback that appends the object's letter.
void Named(YOBJECT o, const char *letter) {
    YObjectAddDestroyCallback(o, NoteDestroy, const_cast<char *>(letter));
}

TEST_F(FormTest, DestroyTakesEveryDescendantDepthFirst) {
    DestroyOrder().clear();
    YOBJECT root = RootForm(1);
    YOBJECT a = MakeLeaf(root, 10, 10);
    YOBJECT g = YCreateColForm(root);
    YOBJECT b = MakeLeaf(g, 10, 10);
    YOBJECT h = YCreateRowForm(g);
    YOBJECT c = MakeLeaf(h, 10, 10);
    YOBJECT d = MakeLeaf(h, 10, 10);
    YOBJECT e = MakeLeaf(root, 10, 10);
    const char *letters = "gbhcdae";
    YOBJECT objects[] = {g, b, h, c, d, a, e};
    for (int i = 0; i < 7; ++i) Named(objects[i], letters + i);

    YObjectDestroy(g);
    EXPECT_EQ(DestroyOrder().substr(0, 5), "gbhcd");  // the form, then its children in order
    ASSERT_EQ(Page(root)->count, 2);
    EXPECT_EQ(Page(root)->children[1], e);
    EXPECT_EQ(Att(a).obj[SIDE_BOTTOM], 1);  // a now leads to e
    // the rest goes with the root at the end of the test (ASan checks that
    // nothing is freed twice or left behind)
}

// A child's callback that destroys the child's own form while the child's
// event is being delivered: the child's record must outlive the delivery.
void DestroyParentOnKey(YOBJECT object, void *, void *) { YObjectDestroy(object->parent); }

TEST_F(FormTest, ChildMayDestroyItsFormFromItsOwnCallback) {
    YOBJECT root = RootForm(1);
    YOBJECT f = YCreateRowForm(root);
    YOBJECT leaf = MakeLeaf(f, 10, 10);
    YObjectAddEventNotifyCallback(leaf, DestroyParentOnKey, nullptr, E_KEY_PRESS_MASK);
    YEvent key;
    std::memset(&key, 0, sizeof key);
    key.key.type = E_KEY_PRESS;
    key.key.keycode = 'a';
    YDispatchObjEvent(leaf, &key);
    EXPECT_EQ(Page(root)->count, 0);
}

TEST_F(FormTest, ShellDestroyFreesTheWholeTree) {
    DestroyOrder().clear();
    const INT16 shells = n_shells;
    YOBJECT s = YCreateShell("gone", 0);
    Named(s, "s");
    YOBJECT col = YCreateColForm(s);
    Named(col, "c");
    for (int i = 0; i < 5; ++i) {
        YOBJECT row = YCreateRowForm(col);
        Named(row, "r");
        Named(MakeLeaf(row, 10, 10), "l");
    }
    YShellRealize(s);
    const PlatWindow w = PlatWindow(YShellGetWindow(s));
    ASSERT_TRUE(plat_window_exists(w));
    ASSERT_EQ(n_shells, shells + 1);
    YShellDestroy(s);  // the sanitized build also reports any leak or double free
    // every object of the tree went, each once, the shell's own window too
    std::string gone = DestroyOrder();
    std::sort(gone.begin(), gone.end());
    EXPECT_EQ(gone, "clllllrrrrrs") << DestroyOrder();
    EXPECT_EQ(n_shells, shells);
    EXPECT_FALSE(plat_window_exists(w));
}

// ---------------------------------------------------------------- keys

std::vector<std::pair<char, CARD32>> &KeyCalls() {
    static std::vector<std::pair<char, CARD32>> calls;
    return calls;
}

void NoteKey(YOBJECT, void *call_data, void *data) {
    KeyCalls().push_back({*static_cast<const char *>(data), CARD32(reinterpret_cast<std::uintptr_t>(call_data))});
}

TEST_F(FormTest, KeyCallbacksRunForTheirKeyOldestFirst) {
    KeyCalls().clear();
    YOBJECT s = Shell();
    YOBJECT top = static_cast<SHELL_SPEC *>(s->spec)->child;
    YFormAddKeyCallback(s, 0x4700, NoteKey, const_cast<char *>("1"));  // on the shell: its top form
    YFormAddKeyCallback(top, 0x4F00, NoteKey, const_cast<char *>("2"));
    YFormAddKeyCallback(top, 0x4700, NoteKey, const_cast<char *>("3"));
    YFormAddKeyCallback(top, INT16(0x8500), NoteKey, const_cast<char *>("4"));  // F11: above 0x7FFF

    struct Case {
        CARD16 key;
        std::vector<std::pair<char, CARD32>> calls;
    };
    const Case cases[] = {
        {0x4700, {{'1', 0x4700}, {'3', 0x4700}}},
        {0x4F00, {{'2', 0x4F00}}},
        {0x8500, {{'4', 0x8500}}},
        {0x5100, {}},
    };
    for (const Case &c : cases) {
        KeyCalls().clear();
        YEvent key;
        std::memset(&key, 0, sizeof key);
        key.key.type = E_KEY_PRESS;
        key.key.keycode = c.key;
        YDispatchObjEvent(top, &key);
        EXPECT_EQ(KeyCalls(), c.calls) << std::hex << c.key;
    }
}

TEST_F(FormTest, UnusedKeyTravelsDownTheSelectedPath) {
    YOBJECT s = Shell();
    YOBJECT outer = YCreateColForm(s);
    YOBJECT inner = YCreateRowForm(outer);
    YOBJECT first = MakeLeaf(inner, 10, 10, AT_SELECTABLE);
    YOBJECT second = MakeLeaf(inner, 10, 10, AT_SELECTABLE);
    YShellRealize(s);
    YSelectObject(second);
    Deliveries().clear();
    KeyCalls().clear();
    YFormAddKeyCallback(inner, 'x', NoteKey, const_cast<char *>("i"));

    YOBJECT top = static_cast<SHELL_SPEC *>(s->spec)->child;
    YEvent key;
    std::memset(&key, 0, sizeof key);
    key.key.type = E_KEY_PRESS;
    key.key.keycode = 'y';
    YDispatchObjEvent(top, &key);
    EXPECT_EQ(TypesOf(second), std::vector<INT16>{E_KEY_PRESS});
    EXPECT_TRUE(TypesOf(first).empty());

    key.key.type = E_KEY_PRESS;
    key.key.keycode = 'x';  // taken by the inner form's callback
    YDispatchObjEvent(top, &key);
    EXPECT_EQ(KeyCalls().size(), 1u);
    EXPECT_EQ(TypesOf(second).size(), 1u);

    // a selected child that is not on screen gets no keys
    YObjectUnmap(second);
    Deliveries().clear();
    key.key.keycode = 'y';
    YDispatchObjEvent(top, &key);
    EXPECT_TRUE(TypesOf(second).empty());
}

// Home, Page Up, End and Page Down: pages of a paged form, the vertical
// scroll position of a scrolled form; neither reaches the key callbacks.
TEST_F(FormTest, PagingAndScrollingKeysMoveThePageOrTheContent) {
    KeyCalls().clear();
    YOBJECT s = Shell();
    YOBJECT paged = YCreatePagedForm(s, 3);
    YOBJECT content = YCreateScrolledForm(s, 200, 100);
    YFormSetSpacing(content, 0);
    MakeLeaf(content, 500, 300);  // the whole content: 300 high, 100 of it visible
    for (YOBJECT f : {paged, content}) YFormAddKeyCallback(f, 0x4F00, NoteKey, const_cast<char *>("k"));
    YShellRealize(s);
    const INT16 home = 0x4700, page_up = 0x4900, end = 0x4F00, page_down = 0x5100;

    struct PageCase {
        INT16 key, page;
        int beeps;
    };
    const PageCase pages[] = {{end, 2, 0}, {page_down, 1, 0}, {page_up, 0, 1}, {home, 0, 0}};
    for (const PageCase &c : pages) {
        YPagedFormSetActivePage(paged, 0);
        int beeps = headless_beep_count();
        EXPECT_EQ(FormKeyPress(paged, c.key), 1);
        EXPECT_EQ(Spec(paged)->cur_page, c.page) << std::hex << c.key;
        EXPECT_EQ(headless_beep_count() - beeps, c.beeps) << std::hex << c.key;
    }

    struct ScrollCase {
        INT16 key, clip_y;
    };
    const ScrollCase scrolls[] = {{end, 200}, {page_up, 100}, {page_up, 0}, {page_down, 100}, {home, 0}};
    for (const ScrollCase &c : scrolls) {
        EXPECT_EQ(FormKeyPress(content, c.key), 1);
        EXPECT_EQ(YFormGetClipY(content), c.clip_y) << std::hex << c.key;
    }
    EXPECT_TRUE(KeyCalls().empty());
    EXPECT_EQ(FormKeyPress(content, 'q'), 0);  // any other key: the callbacks only
}

// ---------------------------------------------------------------- settings

TEST_F(FormTest, FocusLinkOnlyBetweenFormsThatDoNotNest) {
    YOBJECT root = RootForm(1);
    YOBJECT a = YCreateRowForm(root);
    YOBJECT inner = YCreateRowForm(a);
    YOBJECT b = YCreateRowForm(root);
    YOBJECT leaf = MakeLeaf(b, 10, 10);
    struct Case {
        YOBJECT f1, f2;
        bool linked;
    };
    const Case cases[] = {{a, a, false}, {a, inner, false}, {inner, a, false},
                          {leaf, b, false}, {inner, b, true}};
    for (const Case &c : cases) {
        for (YOBJECT f : {a, inner, b}) Spec(f)->focus_next = Spec(f)->focus_prev = nullptr;
        YFormFocusLink(c.f1, c.f2);
        if (c.linked) {
            EXPECT_EQ(Spec(c.f1)->focus_next, c.f2);
            EXPECT_EQ(Spec(c.f2)->focus_prev, c.f1);
        } else {
            for (YOBJECT f : {a, inner, b}) EXPECT_EQ(Spec(f)->focus_next, nullptr);
        }
    }
}

TEST_F(FormTest, ClipPositionStaysWithinTheContent) {
    struct Case {
        INT16 content_w, ask, expect;
    };
    const Case cases[] = {{300, 1000, 200}, {300, 150, 150}, {300, -5, 0}, {50, 1000, 0}};
    for (const Case &c : cases) {
        YOBJECT root = RootForm(1);
        YOBJECT clipped = YCreateClippedForm(root, 100, 0);
        EXPECT_EQ(clipped->attrib & (AT_RESIZE_W | AT_RESIZE_H), AT_RESIZE_W);
        MakeLeaf(clipped, c.content_w, 20);
        YObjectResize(root, -1, -1);
        EXPECT_EQ(Spec(clipped)->clip->full_w, c.content_w);
        EXPECT_EQ(clipped->width, 100);
        EXPECT_EQ(clipped->height, 20);  // not clipped vertically: as tall as its content
        YFormSetClipX(clipped, c.ask);
        EXPECT_EQ(YFormGetClipX(clipped), c.expect) << c.content_w << " " << c.ask;
    }
    YOBJECT plain = RootForm(1);
    YFormSetClipX(plain, 40);  // no clip state: nothing to scroll
    EXPECT_EQ(YFormGetClipX(plain), 0);
}

TEST_F(FormTest, SensitivityAndRealizationReachEveryDescendant) {
    YOBJECT s = Shell();
    YOBJECT outer = YCreateColForm(s);
    YOBJECT inner = YCreateRowForm(outer);
    YOBJECT leaf = MakeLeaf(inner, 10, 10);
    EXPECT_TRUE(leaf->flags & ST_PARENT_SENSITIVE);
    EXPECT_FALSE(leaf->flags & ST_REALIZED);

    YShellRealize(s);
    EXPECT_TRUE(leaf->flags & ST_REALIZED);
    EXPECT_TRUE(inner->flags & ST_REALIZED);

    YObjectSetSensitivity(outer, 0);
    EXPECT_FALSE(inner->flags & ST_PARENT_SENSITIVE);
    EXPECT_FALSE(leaf->flags & ST_PARENT_SENSITIVE);
    YObjectSetSensitivity(outer, 1);
    EXPECT_TRUE(leaf->flags & ST_PARENT_SENSITIVE);

    YObjectUnmap(outer);
    EXPECT_FALSE(inner->flags & ST_REALIZED);
    EXPECT_FALSE(leaf->flags & ST_REALIZED);
    YObjectMap(outer);
    EXPECT_TRUE(leaf->flags & ST_REALIZED);

    YShellUnrealize(s);
    EXPECT_FALSE(leaf->flags & ST_REALIZED);
}

}  // namespace
