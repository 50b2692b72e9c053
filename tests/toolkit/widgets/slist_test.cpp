// Scrolled lists and static texts: lines cut from a text, drawing and
// scrolling, the cursor line by mouse and keys, double clicks by timeout,
// type-ahead and the callbacks.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/xlist.h"
#include "widgets/label.h"
#include "scroll_fixture.h"
#include "widgets/slist.h"
#include "widgets/static_text.h"

namespace {

struct Heard {
    std::string text;
    INT32 index;
    bool with_event;
};

struct ListLog {
    std::vector<Heard> selected, activated;
};

void OnSelect(YOBJECT, SLIST_ITEM *item, void *data) {
    static_cast<ListLog *>(data)->selected.push_back({item->text, item->index, item->event != nullptr});
}

void OnActivate(YOBJECT, SLIST_ITEM *item, void *data) {
    static_cast<ListLog *>(data)->activated.push_back({item->text, item->index, item->event != nullptr});
}

class SListTest : public ScrollTest {
protected:
    // A held list in list mode of the given lines, as the list constructors
    // make it, on the screen.
    YOBJECT List(const std::vector<std::string> &lines, INT16 rows, INT16 columns = 20, INT16 line_len = 20) {
        SBLIST_SPEC *spec = static_cast<SBLIST_SPEC *>(Ycalloc(1, sizeof(SBLIST_SPEC)));
        spec->list = AllocXList(INT16(line_len + 1), 0, nullptr);
        for (const std::string &l : lines) XListAddItem(spec->list, l.c_str(), 0);
        spec->mode = 1;
        spec->rows = rows;
        spec->columns = columns;
        spec->line_len = line_len;
        spec->n_lines = INT32(lines.size());
        spec->select_cb = OnSelect;
        spec->select_data = &log;
        spec->activate_cb = OnActivate;
        spec->activate_data = &log;
        YOBJECT list = CreateSBList(shell, spec, SHADOW_IN, 2, 0, 0);
        Realize();
        return list;
    }
    static std::vector<std::string> Numbered(int n) {
        std::vector<std::string> v;
        for (int i = 0; i < n; ++i) v.push_back("line " + std::to_string(i));
        return v;
    }
    static SBLIST_SPEC *Spec(YOBJECT list) { return SBListSpecOf(list); }
    // A click in the middle of visible row r.
    static void ClickRow(YOBJECT list, int r) { Click(list, 20, r * Spec(list)->line_h + Spec(list)->line_h / 2); }

    ListLog log;
};

// ---------------------------------------------------------------- lines of a text

TEST(SplitLinesTest, OneItemPerLineWithoutTheFinalLineFeed) {
    struct Case {
        const char *text;
        std::vector<std::string> lines;
    } cases[] = {
        {"a\n\nb", {"a", "", "b"}},
        {"a\n", {"a"}},
        {"\nx\n", {"", "x"}},
        {"", {}},
    };
    for (const Case &c : cases) {
        XLIST *list = SplitLines(c.text);
        std::vector<std::string> got;
        for (XLITEM *i = list->head; i; i = i->next) got.push_back(i->data);
        EXPECT_EQ(got, c.lines) << c.text;
        FreeXList(list);
    }
}

TEST(SplitLinesTest, LongLineIsCutAt511) {
    std::string text(600, 'x');
    text += "\nshort";
    XLIST *list = SplitLines(text.c_str());
    ASSERT_EQ(list->count, 2);
    EXPECT_EQ(std::strlen(list->head->data), 511u);
    EXPECT_STREQ(list->tail->data, "short");
    FreeXList(list);
}

// ---------------------------------------------------------------- static text

// A text of 40 lines ended by a line break, the first empty, the longest of
// 68 characters: more than a static text of 18 rows and 66 columns shows.
std::string LongText() {
    std::string text = "\n";
    for (int i = 1; i < 40; ++i) text += (i == 7 ? std::string(68, 'w') : "line " + std::to_string(i)) + "\n";
    return text;
}

TEST_F(SListTest, LongTextScrollsToItsLastLine) {
    YOBJECT st = YCreateSText(shell, LongText().c_str(), 0, 18, 66);
    Realize();
    SBLIST_SPEC *s = Spec(st);
    EXPECT_EQ(s->n_lines, 40);  // the final line break ends line 40
    EXPECT_EQ(s->line_len, 68);
    EXPECT_EQ(s->rows, 18);
    EXPECT_EQ(s->columns, 66);
    ASSERT_NE(s->hsb, nullptr);
    ASSERT_NE(s->vsb, nullptr);
    Click(st, 20, 20);  // selects it; a static text has no cursor
    EXPECT_TRUE(st->flags & ST_SELECTED);
    Key("End");
    EXPECT_EQ(s->first_line, 22);
    EXPECT_EQ(YScrollBarGetPos(s->vsb), 22);
    Key("Down");  // already at the end
    EXPECT_EQ(s->first_line, 22);
    Key("Right", 5);  // 68 characters in 66 columns
    EXPECT_EQ(s->first_col, 2);
    Key("Home");
    EXPECT_EQ(s->first_line, 0);
    EXPECT_TRUE(log.selected.empty());
}

// The wheel scrolls the long text three lines a notch, without selecting
// it, and sideways (or with Shift) three columns; over its bars as well.
TEST_F(SListTest, WheelScrollsTheLongText) {
    YOBJECT st = YCreateSText(shell, LongText().c_str(), 0, 18, 66);
    Realize();
    SBLIST_SPEC *s = Spec(st);
    auto wheel = [&](YOBJECT o, int button, int times) {
        MoveTo(o, 10, 10);
        for (int i = 0; i < times; ++i) headless_wheel(button);
        YLoopWhileEvents(0);
    };
    wheel(st, WHEEL_TOWARDS, 1);
    EXPECT_EQ(s->first_line, 3);
    wheel(st, WHEEL_TOWARDS, 20);
    EXPECT_EQ(s->first_line, 22);  // the end
    wheel(s->vsb, WHEEL_AWAY, 2);
    EXPECT_EQ(s->first_line, 16);
    wheel(st, WHEEL_RIGHT, 1);
    EXPECT_EQ(s->first_col, 2);  // 68 characters in 66 columns
    wheel(st, WHEEL_LEFT, 1);
    EXPECT_EQ(s->first_col, 0);
    headless_key("Shift", true);
    wheel(st, WHEEL_TOWARDS, 1);
    headless_key("Shift", false);
    EXPECT_EQ(s->first_col, 2);
    EXPECT_EQ(s->first_line, 16);
    EXPECT_TRUE(log.selected.empty());
}

TEST_F(SListTest, StaticTextFollowsItsVerticalBar) {
    YOBJECT st = YCreateSText(shell, LongText().c_str(), 0, 18, 66);
    Realize();
    YOBJECT vsb = Spec(st)->vsb;
    Press(vsb, 10, vsb->height - 8);  // the down arrow, held
    Wait(4000);
    Release();
    EXPECT_EQ(Spec(st)->first_line, 22);
}

// The picture after scrolling (pixels moved, uncovered rows drawn) is the
// picture a full repaint gives.
TEST_F(SListTest, ScrollingA200LineTextDrawsWhatARepaintDraws) {
    std::string text;
    for (int i = 0; i < 200; ++i) text += "row " + std::to_string(i) + " of the long text\n";
    YOBJECT st = YCreateSText(shell, text.c_str(), 0, 10, 30);
    Realize();
    Click(st, 20, 20);
    auto pixels = [&] {
        std::vector<PlatColor> v;
        for (int y = 0; y < st->height; y += 1)
            for (int x = 0; x < st->width; x += 2) {
                int sx, sy;
                Screen(st, x, y, &sx, &sy);
                v.push_back(headless_screen_pixel(sx, sy));
            }
        return v;
    };
    const std::vector<PlatColor> top = pixels();
    struct Step {
        const char *key;
        int times;
        INT32 first_line;
    } steps[] = {{"Down", 3, 3}, {"Next", 2, 21}, {"Up", 1, 20}, {"End", 1, 190}, {"Prior", 1, 181}};
    for (const Step &s : steps) {
        Key(s.key, s.times);
        ASSERT_EQ(Spec(st)->first_line, s.first_line) << s.key;
        const std::vector<PlatColor> scrolled = pixels();
        YObjectRedraw(st);
        YLoopWhileEvents(0);
        EXPECT_EQ(scrolled, pixels()) << s.key;
        EXPECT_NE(scrolled, top) << s.key;
    }
}

TEST_F(SListTest, ColoursReachTheFrameAndTheBars) {
    YOBJECT st = YCreateSText(shell, LongText().c_str(), 0, 18, 66);
    Realize();
    YTColor bg = YAllocColor(0, 0, 128), white = YWhiteColor();
    YObjectSetColor(st, bg, white);
    MoveTo(st, 1, 1);  // a message, after which the screen is presented
    YOBJECT inner = st->parent, left = inner->parent, frame = left->parent;
    for (YOBJECT o : {st, inner, left, frame, Spec(st)->vsb, Spec(st)->vsb->parent, Spec(st)->hsb})
        EXPECT_EQ(YObjectBackgroundColor(o), bg);
    // the text is drawn in white on the new background
    int sx, sy;
    Screen(st, 2, 2, &sx, &sy);
    CARD16 r, g, b;
    YQueryColor(bg, &r, &g, &b);
    EXPECT_EQ(headless_screen_pixel(sx, sy), PLAT_RGB(r, g, b));
    YFreeColor(bg);
}

TEST_F(SListTest, HeadScrollsWithTheColumns) {
    YOBJECT st = YCreateSText(shell, LongText().c_str(), 0, 10, 40);
    YSBLSetHead(st, "Column head of the help text, longer than the view");
    Realize();
    YOBJECT head = Spec(st)->head;
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->parent, Spec(st)->head_form);
    EXPECT_STREQ(YLabelValue(head), "Column head of the help text, longer than the view");
    Click(st, 20, 20);
    Key("Right", 3);
    EXPECT_EQ(Spec(st)->first_col, 3);
    EXPECT_EQ(YFormGetClipX(Spec(st)->head_form), 3 * Spec(st)->char_w);
    YSBLSetHead(st, "New head");  // the same label, new text
    EXPECT_EQ(Spec(st)->head, head);
    EXPECT_STREQ(YLabelValue(head), "New head");
}

TEST_F(SListTest, SetStringShowsTheNewTextFromTheTop) {
    YOBJECT st = YCreateSText(shell, LongText().c_str(), 0, 5, 20);
    Realize();
    Click(st, 20, 20);
    Key("End");
    YSTextSetString(st, "one\ntwo");
    EXPECT_EQ(Spec(st)->first_line, 0);
    EXPECT_EQ(YScrollBarGetPos(Spec(st)->vsb), 0);
    EXPECT_STREQ(Spec(st)->list->head->data, "one");
}

// Lines made up on demand: "line N"; every request is remembered.
struct Source {
    std::vector<INT32> firsts;
    bool null_list_seen = false;
};

void FetchLines(YOBJECT list, SLIST_FETCH *request, void *data) {
    Source *src = static_cast<Source *>(data);
    if (!list) src->null_list_seen = true;
    src->firsts.push_back(request->first);
    XLITEM *item = request->items;
    for (int i = 0; i < request->count && item; ++i, item = item->next)
        std::snprintf(item->data, std::size_t(request->line_len) + 1, "line %d", int(request->first + i));
}

TEST_F(SListTest, ClipTextFetchesTheBlockThatHoldsTheView) {
    Source src;
    YOBJECT st = YCreateSTextClip(shell, FetchLines, &src, 0, 20, 30, 30, 1000);
    Realize();
    EXPECT_TRUE(src.null_list_seen);  // the first block comes before the object
    ASSERT_FALSE(src.firsts.empty());
    EXPECT_EQ(src.firsts[0], 0);
    EXPECT_EQ(Spec(st)->list->count, 100);
    YScrollBarSetPos(Spec(st)->vsb, 60);
    YScrollBarSetPos(Spec(st)->vsb, 120);  // leaves lines 0 .. 99
    EXPECT_EQ(Spec(st)->block_start, 100);
    EXPECT_EQ(src.firsts.back(), 100);
    YScrollBarSetPos(Spec(st)->vsb, 90);  // back before the block
    EXPECT_EQ(Spec(st)->block_start, 50);
    EXPECT_STREQ(Spec(st)->list->head->data, "line 50");
    Click(st, 20, 20);
    Key("End");
    EXPECT_EQ(Spec(st)->first_line, 980);
    EXPECT_EQ(Spec(st)->block_start, 950);
    EXPECT_STREQ(Spec(st)->list->head->data, "line 950");
}

// ---------------------------------------------------------------- list mode

TEST_F(SListTest, ClickSelectsTheLineUnderThePointer) {
    YOBJECT list = List(Numbered(30), 10);
    ClickRow(list, 3);
    EXPECT_TRUE(list->flags & ST_SELECTED);
    EXPECT_EQ(Spec(list)->cur_line, 3);
    ASSERT_EQ(log.selected.size(), 1u);
    EXPECT_EQ(log.selected[0].text, "line 3");
    EXPECT_TRUE(log.selected[0].with_event);
    Wait(300);
    YScrollBarSetPos(Spec(list)->vsb, 10);
    ClickRow(list, 2);  // row 2 of the view shows line 12
    EXPECT_EQ(Spec(list)->cur_line, 12);
    Wait(300);
    ClickRow(list, 2);  // the same line again: still reported
    EXPECT_EQ(log.selected.size(), 3u);
    EXPECT_TRUE(log.activated.empty());
}

TEST_F(SListTest, DoubleClickWithinTheTimeActivatesTheFirstLine) {
    struct Case {
        int gap_ms;
        size_t selections, activations;
        INT32 cursor;
    } cases[] = {{100, 1, 1, 2}, {240, 1, 1, 2}, {300, 2, 0, 5}};
    for (const Case &c : cases) {
        log = {};
        YOBJECT list = List(Numbered(10), 8);
        ClickRow(list, 2);
        Wait(c.gap_ms);
        ClickRow(list, 5);
        EXPECT_EQ(log.selected.size(), c.selections) << c.gap_ms;
        ASSERT_EQ(log.activated.size(), c.activations) << c.gap_ms;
        if (c.activations) {
            EXPECT_EQ(log.activated[0].text, "line 2");
            EXPECT_FALSE(log.activated[0].with_event);
        }
        EXPECT_EQ(Spec(list)->cur_line, c.cursor) << c.gap_ms;
        YObjectDestroy(list);
        Wait(300);
    }
}

TEST_F(SListTest, KeysMoveTheCursorAndKeepItInView) {
    YOBJECT list = List(Numbered(100), 10);
    ClickRow(list, 0);
    Wait(300);
    struct Step {
        const char *key;
        INT32 first_line, cursor;
    } steps[] = {
        {"Next", 9, 9},   {"Down", 9, 10},  {"Next", 18, 18}, {"Prior", 9, 9}, {"End", 90, 90},
        {"Down", 90, 91}, {"Up", 90, 90},   {"Up", 89, 89},   {"Home", 0, 0},  {"Up", 0, 0},
    };
    for (const Step &s : steps) {
        Key(s.key);
        EXPECT_EQ(Spec(list)->first_line, s.first_line) << s.key;
        EXPECT_EQ(Spec(list)->cur_line, s.cursor) << s.key;
    }
    Key("End");
    Key("Down", 20);
    EXPECT_EQ(Spec(list)->cur_line, 99);  // Down from the last line does nothing
    EXPECT_EQ(Spec(list)->first_line, 90);
    Key("Return");
    ASSERT_EQ(log.activated.size(), 1u);
    EXPECT_EQ(log.activated[0].text, "line 99");
    EXPECT_EQ(log.selected.back().index, 99);
}

TEST_F(SListTest, TypeAheadFindsLinesByTheirFirstLetters) {
    YOBJECT list = List({"apple", "banana", "blueberry", "  12", "  34"}, 5);
    ClickRow(list, 0);
    Wait(300);
    const size_t heard = log.selected.size();
    const int beeps = headless_beep_count();
    Key("b");
    EXPECT_EQ(Spec(list)->cur_line, 1);
    Key("l");
    EXPECT_EQ(Spec(list)->cur_line, 2);
    Key("BackSpace");
    Key("a");  // forward from blueberry: no "ba" any more
    EXPECT_EQ(headless_beep_count(), beeps + 1);
    EXPECT_EQ(Spec(list)->cur_line, 2);
    EXPECT_EQ(log.selected.size(), heard);  // type-ahead calls no selection callback
}

TEST_F(SListTest, TypeAheadSkipsLeadingBlanks) {
    YOBJECT list = List({"  12", "  34"}, 5);
    ClickRow(list, 0);
    Wait(300);
    Key("3");
    EXPECT_EQ(Spec(list)->cur_line, 1);
}

TEST_F(SListTest, LineLongerThanTheItemIsCut) {
    YOBJECT list = List({std::string(300, 'z'), "ok"}, 5, 20, 20);
    // the item holds item_size characters: the line length and one more
    const std::string kept(std::size_t(Spec(list)->list->item_size), 'z');
    EXPECT_EQ(std::string(Spec(list)->list->head->data), kept);
    Click(list, 20, 5);
    Key("Return");
    ASSERT_EQ(log.activated.size(), 1u);
    EXPECT_EQ(log.activated[0].text, kept);
}

// A skip list's data: lines "line 0" .. of a known count, delivered by
// relative moves from the line delivered last.
struct SkipSource {
    INT32 total = 50;
    INT32 last = -1;
};

void SkipLines(YOBJECT, SLIST_FETCH *request, void *data) {
    SkipSource *src = static_cast<SkipSource *>(data);
    const INT32 origin = request->kind == 0 ? 0 : request->kind == 2 ? src->total : src->last;
    INT32 start = origin + request->first;
    if (start < 0) start = 0;
    if (start >= src->total || (request->kind == 1 && request->count == 1 && origin + request->first < 0)) {
        request->count = -1;
        return;
    }
    INT16 n = 0;
    XLITEM *item = request->items;
    for (; n < request->count && item && start + n < src->total; ++n, item = item->next)
        std::snprintf(item->data, std::size_t(request->line_len) + 1, "line %d", int(start + n));
    src->last = start + n - 1;
    request->count = n;
}

TEST_F(SListTest, SkipListMovesByRelativeRequests) {
    SkipSource src;
    SBLIST_SPEC *spec = static_cast<SBLIST_SPEC *>(Ycalloc(1, sizeof(SBLIST_SPEC)));
    spec->mode = 1;
    spec->rows = 5;
    spec->columns = 20;
    spec->line_len = 20;
    spec->block_size = 5;
    spec->page_buttons = 1;
    spec->fetch_fn = SkipLines;
    spec->fetch_data = &src;
    spec->list = AllocXList(21, 0, nullptr);
    for (int i = 0; i < 5; ++i) XListAddItem(spec->list, "", 0);
    SLIST_FETCH first{1, 0, 20, 5, spec->list->head};
    SkipLines(nullptr, &first, &src);
    spec->n_lines = first.count;
    YOBJECT list = CreateSBList(shell, spec, SHADOW_IN, 2, 0, 0);
    Realize();
    EXPECT_EQ(spec->vsb, nullptr);
    auto shown = [&] { return std::string(spec->list->head->data) + ".." + spec->list->tail->data; };
    ClickRow(list, 0);
    Wait(300);
    Key("Down", 5);  // the cursor reaches the bottom row, then the lines move up by one
    EXPECT_EQ(shown(), "line 1..line 5");
    EXPECT_EQ(spec->cur_line, 4);
    Key("Next");  // the bottom line stays in view, on top
    EXPECT_EQ(shown(), "line 5..line 9");
    EXPECT_EQ(spec->cur_line, 0);
    Key("Up");  // from the top row the lines move down by one
    EXPECT_EQ(shown(), "line 4..line 8");
    EXPECT_EQ(spec->cur_line, 0);
    Key("Down", 5);
    EXPECT_EQ(shown(), "line 5..line 9");
    Key("End");
    EXPECT_EQ(shown(), "line 45..line 49");
    Key("Down", 6);  // nothing below the last line
    EXPECT_EQ(shown(), "line 45..line 49");
    Key("Home");
    EXPECT_EQ(shown(), "line 0..line 4");
    // the page buttons send their keys: Up, Page Up, Page Down, Down from the top
    std::vector<YOBJECT> buttons;
    Collect(spec->page_form, T_PBUTTON, &buttons);
    ASSERT_EQ(buttons.size(), 4u);
    Click(buttons[2], 4, 4);
    EXPECT_EQ(shown(), "line 4..line 8");
    EXPECT_EQ(spec->n_lines, 5);
}

void DestroyList(YOBJECT list, SLIST_ITEM *, void *) { YObjectDestroy(list); }
void CountDestroy(YOBJECT, void *, void *data) { ++*static_cast<int *>(data); }

TEST_F(SListTest, SelectionCallbackMayDestroyTheList) {
    YOBJECT list = List(Numbered(20), 5);
    Spec(list)->select_cb = DestroyList;
    static int destroyed;  // outlives the test: the window goes at its end
    destroyed = 0;
    YObjectAddDestroyCallback(list, CountDestroy, &destroyed);
    // the list takes the frame it was made in along (its scroll bars, its
    // page buttons): the window's form is left empty
    YOBJECT top = static_cast<SHELL_SPEC *>(shell->spec)->child;
    ASSERT_NE(YFormGetFirstChild(top), nullptr);
    ClickRow(list, 1);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(YFormGetFirstChild(top), nullptr);
    Key("Down");  // the keys reach whatever is selected now, not the list
    Wait(300);
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(log.selected.empty()) << "the callback that destroyed the list was the only one";
}

}  // namespace
