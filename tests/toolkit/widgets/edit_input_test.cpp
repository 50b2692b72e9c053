// Edit fields under the user's hands: typing through the filters, cursor
// and selection keys, validation on leaving, colours, clipboard, mouse and
// the blinking cursor.
#include <algorithm>
#include <cstring>

#include "edit_fixture.h"

namespace {

// ---------------------------------------------------------------- typing and filters

struct FilterCase {
    const char *name;
    INT16 mode;
    const char *chars;     // the filter's character list, or null
    const char *initial;   // the field's text before typing
    INT16 sel_from, sel_to;  // selection before typing (equal: cursor there)
    const char *typed;
    const char *expected;
    int beeps;
};

const FilterCase kFilterCases[] = {
    {"ExpressionLowersLetters", 0x0806, "()[]{}+-*/^.=", "", 0, 0, "SIN(X)", "sin(x)", 0},
    {"ExpressionTakesDigitsAndList", 0x0806, "()[]{}+-*/^.=", "", 0, 0, "7(^", "7(^", 0},
    {"ExpressionRefusesBlankAndHash", 0x0806, "()[]{}+-*/^.=", "", 0, 0, "x #y", "xy", 2},
    {"SignAtColumnZero", 0x0104, nullptr, "", 0, 0, "-12", "-12", 0},
    {"SignRefusedInside", 0x0104, nullptr, "123", 3, 3, "-", "123", 1},
    {"SignReplacesSelectionFromZero", 0x0104, nullptr, "12345", 0, 5, "-", "-", 0},
    {"SignRefusedInsideSelection", 0x0104, nullptr, "12345", 1, 2, "-", "12345", 1},
    {"SignRefusesLetters", 0x0104, nullptr, "", 0, 0, "1a2", "12", 1},
    {"OnePointOnly", 0x0204, nullptr, "", 0, 0, "1.5.2", "1.52", 1},
    {"NumbersWithSignAndPoint", 0x0304, nullptr, "", 0, 0, "-3.25+", "-3.25", 1},
    {"OneBitMeansNothingOutsideAll", 0x0003, nullptr, "", 0, 0, "ab1", "ab", 1},
    {"UpperCase", 0x0402, nullptr, "", 0, 0, "abC", "ABC", 0},
    {"UpperWinsOverLower", 0x0C02, nullptr, "", 0, 0, "aB", "AB", 0},
    {"EverythingByDefault", 1, nullptr, "", 0, 0, "a #1.-", "a #1.-", 0},
    {"ListAlone", 0x0000, "xy", "", 0, 0, "xyz", "xy", 1},
};

class FilterTest : public EditTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(FilterTest, TypesWhatTheFilterAccepts) {
    const FilterCase &c = GetParam();
    YOBJECT f = YCreateEdit(shell, c.initial, 11, 1);
    YEditSetFilter(f, c.mode, c.chars);
    Realize();
    ASSERT_TRUE(Selected(f));
    // the selection made as a user makes it: the cursor ends at its far end
    YEditSetCursorPos(f, c.sel_from);
    Key("Shift+Right", c.sel_to - c.sel_from);
    const int beeps = headless_beep_count();
    Type(c.typed);
    EXPECT_EQ(Text(f), c.expected);
    EXPECT_EQ(headless_beep_count() - beeps, c.beeps);
}

INSTANTIATE_TEST_SUITE_P(Edit, FilterTest, ::testing::ValuesIn(kFilterCases),
                         [](const ::testing::TestParamInfo<FilterCase> &i) { return std::string(i.param.name); });

TEST_F(EditTest, FullFieldRefusesCharactersAndLosesNone) {
    YOBJECT f = YCreateEdit(shell, "", 11, 1);
    Realize();
    int beeps = headless_beep_count();
    Type("hello world!");
    EXPECT_EQ(Text(f), "hello world");
    EXPECT_EQ(headless_beep_count() - beeps, 1);
    // typing in the middle of the full field pushes nothing out of it
    Key("Home");
    Key("Right", 3);
    beeps = headless_beep_count();
    Type("X");
    EXPECT_EQ(Text(f), "hello world");
    EXPECT_EQ(headless_beep_count() - beeps, 1);
    // overwriting inside it still works
    Key("Insert");
    Type("P");
    EXPECT_EQ(Text(f), "helPo world");
}

TEST_F(EditTest, OverwriteReplacesThenAppends) {
    YOBJECT f = YCreateEdit(shell, "abc", 11, 1);
    Realize();
    Key("End");
    Key("Left");
    Key("Insert");
    Type("XY");
    EXPECT_EQ(Text(f), "abXY");
    EXPECT_FALSE(Spec(f)->eflags & EF_INSERT);
}

TEST_F(EditTest, AltDigitsComposeACharacter) {
    YOBJECT f = YCreateEdit(shell, "", 11, 1);
    YOBJECT g = YCreateEdit(shell, "", 11, 1);
    int validations = 0;
    YEditSetValCallback(f, [](YOBJECT, void *, void *n) { ++*static_cast<int *>(n); }, &validations);
    Realize();
    // Alt held down over the digits, as a user types them
    headless_key("Alt", true);
    Key("0");
    Key("6");
    Key("5");
    headless_key("Alt", false);
    EXPECT_EQ(Text(f), "A");
    // one digit, then Enter: the character of that code, and no validation
    headless_key("Alt", true);
    Key("6");
    headless_key("Alt", false);
    Key("Return");
    EXPECT_EQ(Text(f), std::string("A\x06"));
    EXPECT_EQ(validations, 0);
    EXPECT_TRUE(Selected(f));
    (void)g;
    // the window goes after this body, and checks f as it does: not into
    // the count, which goes with the body
    YEditSetValCallback(f, nullptr, nullptr);
}

TEST_F(EditTest, HotKeysTakeTheirKeyOnly) {
    YOBJECT f = YCreateEdit(shell, "", 11, 1);
    std::vector<std::uintptr_t> keys;
    const YCallbackProc hot = [](YOBJECT, void *key, void *log) {
        static_cast<std::vector<std::uintptr_t> *>(log)->push_back(reinterpret_cast<std::uintptr_t>(key));
    };
    YEditSetHotKeyCallback(f, 0x3B00, hot, &keys);  // F1
    YEditSetHotKeyCallback(f, 0x4700, hot, &keys);  // Home: taken from the field
    YEditSetHotKeyCallback(f, 'a', hot, &keys);     // characters never go to hot keys
    Realize();
    Type("ba");
    Key("F1");
    Key("Home");
    EXPECT_EQ(keys, (std::vector<std::uintptr_t>{0x3B00, 0x4700}));
    EXPECT_EQ(Text(f), "ba");
    EXPECT_EQ(YEditGetCursorPos(f), 2);
}

TEST_F(EditTest, InsensitiveFieldRefusesTyping) {
    YOBJECT f = YCreateEdit(shell, "abc", 11, 1);
    int changes = 0;
    YEditSetValueChangeCallback(f, [](YOBJECT, void *, void *n) { ++*static_cast<int *>(n); }, &changes);
    Realize();
    YObjectSetSensitivity(f, 0);
    const int beeps = headless_beep_count();
    Type("x");
    Key("BackSpace");
    EXPECT_EQ(Text(f), "abc");
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(headless_beep_count() - beeps, 1);  // backspace at 0 does nothing at all
}

TEST_F(EditTest, MultiLineKeys) {
    YOBJECT ml = YCreateClippedMLEdit(shell, "", 20, 4, 1);
    YOBJECT g = YCreateEdit(shell, "", 11, 1);
    YEditSetAutoIndent(ml, 1);
    Realize();
    YSelectObject(ml);
    Type("  if");
    Key("Return");
    Type("x");
    EXPECT_EQ(Text(ml), "  if\n  x");
    Key("Tab");  // a tab character, not a move
    EXPECT_EQ(Text(ml), "  if\n  x\t");
    INT16 col, row;
    YEditGetCursorXY(ml, &col, &row);
    EXPECT_EQ(col, 8);
    EXPECT_EQ(row, 1);
    Key("Up");  // the row above is shorter: its end
    EXPECT_EQ(YEditGetCursorPos(ml), 4);
    Key("Home");
    Key("Right", 3);
    Key("Down");
    EXPECT_EQ(YEditGetCursorPos(ml), 8);
    Key("Shift+Up");
    EXPECT_EQ(Selection(ml), (std::pair<INT16, INT16>{8, 3}));
    EXPECT_TRUE(Selected(ml));
    Key("Control+Down");  // leaves the field
    EXPECT_TRUE(Selected(g));
}

// ---------------------------------------------------------------- cursor and selection keys

struct KeyStep {
    const char *combo;
    int times;
    INT16 pos;            // cursor afterwards
    INT16 sel_a, sel_b;   // selection afterwards, ordered; equal: none
};

TEST_F(EditTest, CursorAndSelectionKeys) {
    YOBJECT f = YCreateEdit(shell, "one two  three", 20, 1);
    Realize();
    const KeyStep steps[] = {
        {"Right", 2, 2, 0, 0},
        {"Shift+Right", 3, 5, 2, 5},
        {"Left", 1, 4, 0, 0},           // a plain cursor key drops the selection
        {"Control+Right", 1, 9, 0, 0},  // to the start of the next word
        {"Control+Left", 1, 4, 0, 0},
        {"Control+Left", 1, 0, 0, 0},
        {"Left", 1, 0, 0, 0},           // nothing left of the start
        {"End", 1, 14, 0, 0},
        {"Shift+Home", 1, 0, 0, 14},
        {"Shift+Control+Right", 1, 4, 4, 14},  // the anchor stays where selecting began
        {"Home", 1, 0, 0, 0},
        {"Shift+End", 1, 14, 0, 14},
    };
    for (const KeyStep &s : steps) {
        SCOPED_TRACE(s.combo);
        Key(s.combo, s.times);
        EXPECT_EQ(YEditGetCursorPos(f), s.pos);
        INT16 a, b;
        EditSelRange(Spec(f), &a, &b);
        if (s.sel_a == s.sel_b) {
            EXPECT_EQ(a, b);
        } else {
            EXPECT_EQ(a, s.sel_a);
            EXPECT_EQ(b, s.sel_b);
        }
    }
    // typing replaces the selection
    Type("x");
    EXPECT_EQ(Text(f), "x");
}

TEST_F(EditTest, DeletingKeysAndTheirCallbacks) {
    YOBJECT f = YCreateEdit(shell, "abcd", 11, 1);
    struct Counts {
        int change = 0, newval = 0;
    } n;
    YEditSetValueChangeCallback(f, [](YOBJECT, void *, void *c) { ++static_cast<Counts *>(c)->change; }, &n);
    YEditSetNewValueCallback(f, [](YOBJECT, void *, void *c) { ++static_cast<Counts *>(c)->newval; }, &n);
    YEditSetValidationStatus(f, 1);
    Realize();
    Key("BackSpace");  // at 0 without selection: nothing at all
    EXPECT_EQ(n.change, 0);
    EXPECT_EQ(YIsEditValidated(f), 1);
    Key("End");
    Key("Delete");  // at the end: deletes nothing, but is a change
    EXPECT_EQ(Text(f), "abcd");
    EXPECT_EQ(n.change, 1);
    EXPECT_EQ(n.newval, 1);
    EXPECT_EQ(YIsEditValidated(f), 0);
    Key("BackSpace");
    Key("Home");
    Key("Delete");
    EXPECT_EQ(Text(f), "bc");
    EXPECT_EQ(n.change, 3);
}

TEST_F(EditTest, ValueChangeCallbackSeesAndMayCancelEveryChange) {
    YOBJECT f = YCreateEdit(shell, "ab", 11, 1);
    struct Seen {
        std::vector<std::string> inserted;
        bool refuse_z = false;
    } seen;
    YEditSetValueChangeCallback(
        f,
        [](YOBJECT, void *call, void *data) {
            auto *ch = static_cast<EDIT_CHANGE *>(call);
            auto *s = static_cast<Seen *>(data);
            s->inserted.emplace_back(ch->ins_text, std::size_t(ch->ins_len));
            if (ch->ins_len == 1 && ch->ins_text[0] == 'z') ch->accept = EDIT_CHANGE_CANCEL;
        },
        &seen);
    Realize();
    Key("End");
    Type("xz");
    EXPECT_EQ(Text(f), "abx");
    EXPECT_EQ(YEditGetCursorPos(f), 3);
    EXPECT_EQ(seen.inserted, (std::vector<std::string>{"x", "z"}));
}

// ---------------------------------------------------------------- validation

struct ValLog {
    int calls = 0;
    INT16 key = -1;
    CARD16 focus_lost = 9;
    CARD16 answer_leave = 1;
    CARD16 answer_valid = 1;
    int activations = 0;
};

void Validate(YOBJECT, void *call, void *data) {
    auto *v = static_cast<EDIT_VAL *>(call);
    auto *log = static_cast<ValLog *>(data);
    ++log->calls;
    log->key = v->key;
    log->focus_lost = v->focus_lost;
    v->focus_leave = log->answer_leave;
    v->text_validated = log->answer_valid;
}

class ValidationTest : public EditTest {
protected:
    void SetUp() override {
        EditTest::SetUp();
        // two fields in column forms of their own, so that Tab goes from one to the other
        f = YCreateEdit(YCreateColForm(shell), "", 11, 1);
        g = YCreateEdit(YCreateColForm(shell), "", 11, 1);
        YEditSetValCallback(f, Validate, &log);
        YEditSetActCallback(f, [](YOBJECT, void *, void *d) { ++static_cast<ValLog *>(d)->activations; }, &log);
        teal = YAllocColor(56, 112, 112);
        white = YWhiteColor();
        YEditSetValidatedColors(f, teal, white);
        Realize();
    }
    void TearDown() override {
        YFreeColor(teal);
        EditTest::TearDown();
    }
    YOBJECT f = nullptr, g = nullptr;
    ValLog log;
    YTColor teal = 0, white = 0;
};

TEST_F(ValidationTest, EnterValidatesMovesOnAndShowsTheValidatedColours) {
    ASSERT_TRUE(Selected(f));
    const PlatColor grey = Pixel(f, f->width - 5, f->height / 2);
    Type("3");
    Key("Return");
    EXPECT_EQ(log.calls, 1);
    EXPECT_EQ(log.key, 0x1C0D);
    EXPECT_EQ(log.focus_lost, 0);
    EXPECT_EQ(log.activations, 1);
    EXPECT_TRUE(Selected(g));
    EXPECT_EQ(YIsEditValidated(f), 1);
    EXPECT_EQ(Pixel(f, f->width - 5, f->height / 2), Rgb(teal));
    // one typed character makes it not validated again
    ClickAt(f, 0);
    Type("4");
    EXPECT_EQ(YIsEditValidated(f), 0);
    EXPECT_EQ(Pixel(f, f->width - 5, f->height / 2), grey);
}

TEST_F(ValidationTest, EnterOnAValidatedFieldOnlyMovesAndActivates) {
    YEditSetTextExt(f, "-3.0", 1, 0);
    EXPECT_EQ(Pixel(f, f->width - 5, f->height / 2), Rgb(teal));
    Key("Return");
    EXPECT_EQ(log.calls, 0);
    EXPECT_EQ(log.activations, 1);
    EXPECT_TRUE(Selected(g));
}

// Leaving a field checks it whichever way it is left: a click elsewhere
// after Tab was refused asks again, as Tab would.
TEST_F(ValidationTest, RefusalKeepsTheSelectionAndLeavingLaterAsksAgain) {
    log.answer_leave = 0;
    log.answer_valid = 0;
    Type("x");
    Key("Tab");
    EXPECT_EQ(log.calls, 1);
    EXPECT_EQ(log.key, 0x0F09);
    EXPECT_TRUE(Selected(f));
    ClickAt(g, 0);
    EXPECT_TRUE(Selected(g));
    EXPECT_EQ(log.calls, 2);
    EXPECT_EQ(log.key, 0);
    EXPECT_EQ(log.focus_lost, 1);
    EXPECT_EQ(YIsEditValidated(f), 0);
    // Tab that the check lets go asks once, not again as the selection leaves
    ClickAt(f, 0);
    log.answer_leave = 1;
    Key("Tab");
    EXPECT_EQ(log.calls, 3);
    EXPECT_EQ(log.key, 0x0F09);
    EXPECT_TRUE(Selected(g));
}

TEST_F(ValidationTest, LeavingByClickValidatesWithFocusLost) {
    Type("x");
    ClickAt(g, 0);
    EXPECT_EQ(log.calls, 1);
    EXPECT_EQ(log.key, 0);
    EXPECT_EQ(log.focus_lost, 1);
    EXPECT_TRUE(Selected(g));
    EXPECT_EQ(YIsEditValidated(f), 1);
}

TEST_F(ValidationTest, TabLeavesAfterValidationAndShiftTabComesBack) {
    Key("Tab");
    EXPECT_TRUE(Selected(g));
    EXPECT_EQ(log.calls, 1);
    Key("Shift+Tab");
    EXPECT_TRUE(Selected(f));
    EXPECT_EQ(Text(f), "");  // Tab never types into a single-line field
}

TEST_F(ValidationTest, RewrittenTextIsTakenWithinTheBlock) {
    // a callback that fills the whole block and leaves no terminator inside the field's length
    YEditSetValCallback(
        f,
        [](YOBJECT, void *call, void *) {
            auto *v = static_cast<EDIT_VAL *>(call);
            std::memset(v->text, 'q', 13);  // the block of an 11-character field holds 13 bytes
            v->text_changed = 1;
        },
        nullptr);
    Type("abc");
    Key("Return");
    EXPECT_EQ(Text(f), std::string(11, 'q'));
    EXPECT_EQ(YEditGetCursorPos(f), 0);
}

// ---------------------------------------------------------------- clipboard

TEST_F(EditTest, CutCopyPasteRoundTrip) {
    YOBJECT f = YCreateEdit(shell, "hello world", 20, 1);
    Realize();
    Key("Shift+Control+Right");  // "hello "
    Key("Control+c");
    EXPECT_STREQ(plat_clipboard_text(), "hello ");
    Key("End");
    Key("Control+v");
    EXPECT_EQ(Text(f), "hello worldhello ");
    Key("Home");
    Key("Shift+End");
    Key("Control+x");
    EXPECT_EQ(Text(f), "");
    EXPECT_STREQ(plat_clipboard_text(), "hello worldhello ");
    Key("Shift+Insert");
    EXPECT_EQ(Text(f), "hello worldhello ");
    // Shift+Delete cuts as well
    Key("Shift+Home");
    Key("Shift+Delete");
    EXPECT_EQ(Text(f), "");
    EXPECT_STREQ(plat_clipboard_text(), "hello worldhello ");
}

// Control+A selects the whole text, ready to be copied or typed over.
TEST_F(EditTest, ControlASelectsAll) {
    YOBJECT f = YCreateEdit(shell, "sin(x)", 20, 1);
    Realize();
    YEditSetCursorPos(f, 2);
    Key("Control+a");
    INT16 a = -1, b = -1;
    YEditGetSelection(f, &a, &b);
    EXPECT_EQ(std::min(a, b), 0);
    EXPECT_EQ(std::max(a, b), 6);
    Key("Control+c");
    EXPECT_STREQ(plat_clipboard_text(), "sin(x)");
    Type("x");
    EXPECT_EQ(Text(f), "x");
}

TEST_F(EditTest, LineEndsOnTheClipboard) {
    YOBJECT ml = YCreateClippedMLEdit(shell, "ab\ncd", 20, 3, 1);
    YOBJECT sl = YCreateEdit(shell, "", 20, 1);
    Realize();
    YSelectObject(ml);
    YEditSetSelection(ml, 0, 5);
    Key("Control+c");
    EXPECT_STREQ(plat_clipboard_text(), "ab\r\ncd");
    YEditSetSelection(ml, 5, 5);
    YEditSetCursorPos(ml, 5);
    Key("Control+v");
    EXPECT_EQ(Text(ml), "ab\ncdab\ncd");
    EXPECT_EQ(Spec(ml)->n_lines, 2);
    // a single line keeps the text, the line feed as a blank
    YSelectObject(sl);
    Key("Control+v");
    EXPECT_EQ(Text(sl), "ab cd");
}

TEST_F(EditTest, OverLongPasteKeepsWhatFitsAndLosesNothing) {
    YOBJECT f = YCreateEdit(shell, "hello", 11, 1);
    Realize();
    SetCutBuffer(YShellGetWindow(shell), "0123456789ABCDEF", 16);
    YEditSetCursorPos(f, 2);
    int beeps = headless_beep_count();
    Key("Control+v");
    EXPECT_EQ(Text(f), "he012345llo");
    EXPECT_EQ(headless_beep_count() - beeps, 1);
    // full: nothing fits, nothing changes
    beeps = headless_beep_count();
    Key("Control+v");
    EXPECT_EQ(Text(f), "he012345llo");
    EXPECT_EQ(headless_beep_count() - beeps, 1);
    // a selection makes room for what replaces it
    YEditSetSelection(f, 2, 8);
    Key("Control+v");
    EXPECT_EQ(Text(f), "he012345llo");
    YEditSetSelection(f, 0, 11);
    Key("Control+v");
    EXPECT_EQ(Text(f), "0123456789A");
}

TEST_F(EditTest, InsensitiveFieldRefusesPaste) {
    YOBJECT f = YCreateEdit(shell, "abc", 11, 1);
    Realize();
    SetCutBuffer(YShellGetWindow(shell), "zz", 2);
    YObjectSetSensitivity(f, 0);
    const int beeps = headless_beep_count();
    Key("Control+v");
    EXPECT_EQ(Text(f), "abc");
    EXPECT_EQ(headless_beep_count() - beeps, 1);
}

// ---------------------------------------------------------------- mouse

TEST_F(EditTest, FirstClickSelectsTheFieldThenClicksPlaceTheCursor) {
    YOBJECT f = YCreateEdit(shell, "abc", 11, 1);
    YOBJECT g = YCreateEdit(shell, "abcdef", 11, 1);
    Realize();
    ASSERT_TRUE(Selected(f));
    ClickAt(g, 4);
    EXPECT_TRUE(Selected(g));
    EXPECT_EQ(YEditGetCursorPos(g), 0);
    Wait(400);
    ClickAt(g, 4);
    EXPECT_EQ(YEditGetCursorPos(g), 4);
    EXPECT_EQ(MouseGrabOwner(), nullptr);
}

// Clicks count as one series only within a visit: a quick click that
// comes back to a field after leaving it places the cursor, whatever the
// clicks before the field was left.
TEST_F(EditTest, QuickClicksDoNotCountAcrossAVisit) {
    YOBJECT f = YCreateEdit(shell, "abc_1 xyz", 11, 1);
    YOBJECT g = YCreateEdit(shell, "abcdef", 11, 1);
    Realize();
    ASSERT_TRUE(Selected(f));
    ClickAt(f, 2);  // one click of a series: no blink ends it before f is left
    ClickAt(g, 0);
    ClickAt(f, 0);
    ASSERT_TRUE(Selected(f));
    ClickAt(f, 7);
    EXPECT_EQ(YEditGetCursorPos(f), 7);
    INT16 a, b;
    EXPECT_FALSE(EditSelRange(Spec(f), &a, &b)) << "the click was taken as the second of a series";
}

TEST_F(EditTest, DragSelectsAndQuickClicksSelectWordAndRow) {
    YOBJECT f = YCreateEdit(shell, "abc_1 xyz", 11, 1);
    Realize();
    Drag(f, 1, 4);
    EXPECT_EQ(Selection(f), (std::pair<INT16, INT16>{1, 4}));
    EXPECT_EQ(YEditGetCursorPos(f), 4);
    Wait(400);
    ClickAt(f, 2);
    ClickAt(f, 2);
    EXPECT_EQ(Selection(f), (std::pair<INT16, INT16>{0, 5}));
    ClickAt(f, 2);
    EXPECT_EQ(Selection(f), (std::pair<INT16, INT16>{0, 9}));
    ClickAt(f, 2);
    INT16 a, b;
    EXPECT_FALSE(EditSelRange(Spec(f), &a, &b));
    // time passing ends the series: the next click is a single one again
    Wait(400);
    ClickAt(f, 7);
    EXPECT_EQ(YEditGetCursorPos(f), 7);
    EXPECT_FALSE(EditSelRange(Spec(f), &a, &b));
}

TEST_F(EditTest, DraggingLeftOfTheFieldScrollsBack) {
    YOBJECT f = YCreateClippedEdit(shell, "abcdefghijklmnopqrstuvwxyz0123", 40, 11, 1);
    Realize();
    Key("End");
    ASSERT_EQ(Spec(f)->first_col, 19);
    int x, y, sx, sy;
    ColumnXY(f, 21, &x, &y);
    Screen(f, x, y, &sx, &sy);
    headless_pointer_move(sx, sy);
    headless_button(1, true);
    YLoopWhileEvents(0);
    // the first motion out of the field arrives as E_LEAVE
    Screen(f, -19, y, &sx, &sy);
    headless_pointer_move(sx, sy);
    YLoopWhileEvents(0);
    INT16 last = Spec(f)->first_col;
    for (int i = 0; i < 3; ++i) {
        Screen(f, -20 - i, y, &sx, &sy);  // further out, a pixel each time
        headless_pointer_move(sx, sy);
        YLoopWhileEvents(0);
        EXPECT_LT(Spec(f)->first_col, last);
        last = Spec(f)->first_col;
        EXPECT_EQ(YEditGetCursorPos(f), last);  // the cursor at the first visible column
    }
    headless_button(1, false);
    YLoopWhileEvents(0);
    EXPECT_EQ(Selection(f), (std::pair<INT16, INT16>{21, last}));
    EXPECT_EQ(MouseGrabOwner(), nullptr);
}

TEST_F(EditTest, ShiftClickSelectsFromTheCursor) {
    YOBJECT f = YCreateEdit(shell, "abcdefgh", 11, 1);
    Realize();
    YEditSetCursorPos(f, 2);
    int x, y, sx, sy;
    ColumnXY(f, 6, &x, &y);
    Screen(f, x, y, &sx, &sy);
    headless_pointer_move(sx, sy);
    headless_key("Shift", true);
    headless_button(1, true);
    headless_button(1, false);
    headless_key("Shift", false);
    YLoopWhileEvents(0);
    EXPECT_EQ(Selection(f), (std::pair<INT16, INT16>{2, 6}));
    EXPECT_EQ(YEditGetCursorPos(f), 2);
}

TEST_F(EditTest, RightClickPastesWhereItPoints) {
    YOBJECT f = YCreateEdit(shell, "abcdef", 11, 1);
    Realize();
    SetCutBuffer(YShellGetWindow(shell), "XY", 2);
    ClickAt(f, 3, 3);
    EXPECT_EQ(Text(f), "abcXYdef");
    EXPECT_EQ(MouseGrabOwner(), nullptr);
}

// ---------------------------------------------------------------- blinking

TEST_F(EditTest, CursorBlinksWhileSelected) {
    YOBJECT f = YCreateEdit(shell, "ab", 11, 1);
    YOBJECT g = YCreateEdit(shell, "", 11, 1);
    Realize();
    ASSERT_TRUE(Selected(f));
    // the insert-mode bar: the bottom row of the cursor's cell
    int x, y;
    ColumnXY(f, 0, &x, &y);
    const int bar_y = EditBorder(f) + YCharHeight('M', f->font) - 1;
    const PlatColor ink = Rgb(f->fgc), paper = Rgb(f->bgc);
    EXPECT_EQ(Pixel(f, x, bar_y), paper);
    const bool phases[] = {true, false, true, false};
    for (bool shown : phases) {
        Wait(300);
        EXPECT_EQ(Pixel(f, x, bar_y), shown ? ink : paper);
        EXPECT_EQ(bool(Spec(f)->eflags & EF_CURSOR_SHOWN), shown);
    }
    Wait(300);  // shown again; leaving hides it and stops the blinking
    YSelectObject(g);
    YLoopWhileEvents(0);
    EXPECT_EQ(Pixel(f, x, bar_y), paper);
    EXPECT_EQ(Spec(f)->timer, 0u);
    Wait(900);
    EXPECT_EQ(Pixel(f, x, bar_y), paper);
}

TEST_F(EditTest, LongTextScrollsSideways) {
    YOBJECT f = YCreateClippedEdit(shell, "", 40, 11, 1);
    Realize();
    Type("abcdefghijklmnopqrstuvwxyz0123");
    EXPECT_EQ(Spec(f)->first_col, 19);  // the cursor stands in the extra column
    // what shows is the end of the text: the last visible cell holds '3'
    const EDIT_SPEC *spec = Spec(f);
    const int cw = YCharWidth('w', f->font);
    const int left = EditBorder(f) + spec->h_margin + 10 * cw;
    int ink = 0;
    for (int dx = 0; dx < cw; ++dx)
        for (int dy = EditBorder(f); dy < EditBorder(f) + YCharHeight('M', f->font) - 2; ++dy)
            ink += Pixel(f, left + dx, dy) != Rgb(f->bgc);
    EXPECT_GT(ink, 0);
    Key("Home");
    EXPECT_EQ(Spec(f)->first_col, 0);
    Key("End");
    EXPECT_EQ(Spec(f)->first_col, 19);
}

}  // namespace
