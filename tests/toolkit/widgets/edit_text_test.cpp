// Edit fields as the program sees them: creation and size, program changes
// through the one change primitive, replacing the whole text, reading
// pieces and searching, cursor placement, tabs and callbacks that destroy
// their own field.
#include <cstdlib>
#include <cstring>

#include "edit_fixture.h"

namespace {

// The text of 16 characters is cut to the field's maximum of 11. The cursor starts at 0 and the
// field starts unvalidated. A null text gives an empty field.
TEST_F(EditTest, CreationCutsTheTextAndSizesTheField) {
    YOBJECT f = YCreateEdit(shell, "0123456789abcdef", 11, 1);
    EXPECT_EQ(Text(f), "0123456789a");
    EXPECT_EQ(YEditGetCursorPos(f), 0);
    EXPECT_EQ(YIsEditValidated(f), 0);
    YOBJECT empty = YCreateEdit(shell, nullptr, 11, 1);
    EXPECT_EQ(Text(empty), "");
    Realize();
    // columns of 'M' for the visible ones plus the cursor's, margins 2, bevel 2 + 1
    EXPECT_EQ(f->width, YCharWidth('M', 1) * 12 + 4 + 6);
    EXPECT_EQ(f->height, YTextHeight(nullptr, 1) + 6 + 2);
    // A clipped field shows 11 columns but holds up to 40 characters, so clip_len and max_len are
    // kept apart.
    YOBJECT clipped = YCreateClippedEdit(shell, "", 40, 11, 1);
    EXPECT_EQ(Spec(clipped)->clip_len, 11);
    EXPECT_EQ(Spec(clipped)->max_len, 40);
}

// One call of YEditChangeText: delete del characters at pos, insert ins_len characters of ins,
// then expect this text and this cursor position.
struct ChangeCase {
    const char *name;
    const char *initial;
    INT16 pos, del;
    const char *ins;
    INT16 ins_len;
    const char *expected;
    INT16 cursor;
};

// a single-line field of at most 10 characters
const ChangeCase kChanges[] = {
    {"InsertInFullFieldDropsTheLast", "0123456789", 3, 0, "x", 1, "012x345678", 4},
    {"DeleteCutAtTheEnd", "0123456789", 8, 10, "", 0, "01234567", 8},
    {"InsertCutAtTheMaximum", "abc", 1, 0, "0123456789", 10, "a012345678", 10},
    {"TabAndLineFeedStoredAsBlanks", "", 0, 0, "a\tb\nc", 5, "a b c", 5},
    {"LengthBeyondTheStringReadsNoFurther", "ab", 2, 0, "xyz", 40, "abxyz", 5},
    {"NegativeValuesStayInTheText", "abc", -5, -1, "x", -3, "abc", 0},
    {"PositionPastTheEndAppends", "abc", 30, 2, "d", 1, "abcd", 4},
    {"NullInsertDeletes", "abcdef", 1, 2, nullptr, 4, "adef", 1},
};

// Runs the shared edit fixture once for each row of kChanges.
class ProgramChangeTest : public EditTest, public ::testing::WithParamInterface<ChangeCase> {};

// In InsertInFullFieldDropsTheLast, "x" at 3 in "0123456789" would make 11 characters, so the last
// is dropped, giving "012x345678", and the cursor lands after the x at 4. In DeleteCutAtTheEnd, 10
// deletions from 8 remove only the two characters left.
TEST_P(ProgramChangeTest, ChangesWithinTheFieldsBounds) {
    const ChangeCase &c = GetParam();
    YOBJECT f = YCreateEdit(shell, c.initial, 10, 1);
    // The field is marked validated first, so the check below shows that the change itself clears
    // the mark.
    YEditSetValidationStatus(f, 1);
    YEditChangeText(f, c.pos, c.del, c.ins, c.ins_len);
    EXPECT_EQ(Text(f), c.expected);
    EXPECT_EQ(YEditGetCursorPos(f), c.cursor);
    EXPECT_EQ(YIsEditValidated(f), 0);
}

// Each case's name becomes the test's name, so the names in kChanges must differ and be valid
// identifiers.
INSTANTIATE_TEST_SUITE_P(Edit, ProgramChangeTest, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<ChangeCase> &i) { return std::string(i.param.name); });

TEST_F(EditTest, ProgramChangeCallsNoCallback) {
    YOBJECT f = YCreateEdit(shell, "abc", 10, 1);
    int calls = 0;
    // A lambda without captures converts to the callback pointer type; the counter arrives as the
    // client data.
    auto count = [](YOBJECT, void *, void *n) { ++*static_cast<int *>(n); };
    YEditSetValueChangeCallback(f, count, &calls);
    YEditSetNewValueCallback(f, count, &calls);
    YObjectSetSensitivity(f, 0);  // nor does it ask for sensitivity
    YEditChangeText(f, 3, 0, "d", 1);
    EXPECT_EQ(Text(f), "abcd");
    EXPECT_EQ(calls, 0);
}

TEST_F(EditTest, InsertingAPieceOfItsOwnText) {
    YOBJECT f = YCreateEdit(shell, "abcdef", 20, 1);
    // The inserted piece points into the field's own text. "cdef" goes in at 0, and the text from
    // 2 onwards moves right, yet the result shows the piece was read as it stood before the move.
    YEditChangeText(f, 0, 0, YEditValue(f) + 2, 4);
    EXPECT_EQ(Text(f), "cdefabcdef");
    // a multi-line block grows while the piece is copied
    YOBJECT ml = YCreateClippedMLEdit(shell, "0123456789", 10, 1, 1);
    YEditChangeText(ml, 10, 0, YEditValue(ml), 10);
    // The second call appends all 20 characters, doubling the 10-character start twice to 40.
    YEditChangeText(ml, 20, 0, YEditValue(ml), 20);
    EXPECT_EQ(Text(ml), "0123456789012345678901234567890123456789");
}

// With the default tab size of 8, "a\tb" puts b at column 8, so the cursor after it is at column
// 9.
TEST_F(EditTest, MultiLineTextKeepsRowsAndTabColumns) {
    YOBJECT f = YCreateClippedMLEdit(shell, "", 20, 4, 1);
    YEditChangeText(f, 0, 0, "a\tb", 3);
    INT16 col, row;
    YEditGetCursorXY(f, &col, &row);
    EXPECT_EQ(col, 9);
    EXPECT_EQ(row, 0);
    // Two line feeds go in, so the cursor reaches row 2, and n_lines counts line feeds, not rows.
    YEditChangeText(f, 3, 0, "\nx\ny", 4);
    YEditGetCursorXY(f, &col, &row);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(Spec(f)->n_lines, 2);
    YEditChangeText(f, 1, 4, "", 0);  // takes "\tb\nx" with one line feed
    EXPECT_EQ(Text(f), "a\ny");
    EXPECT_EQ(Spec(f)->n_lines, 1);
    // Asking for 16 leaves a tab size of 8.
    YEditSetTabSize(f, 16);
    EXPECT_EQ(Spec(f)->tab_size, 8);
    // With tabs of 4, "a\tb" puts b at column 4 and the cursor after it at 5.
    YEditSetTabSize(f, 4);
    YEditSetTextExt(f, "a\tb", 0, 0);
    YEditSetCursorPos(f, 3);
    YEditGetCursorXY(f, &col, &row);
    EXPECT_EQ(col, 5);
}

// 32716 characters are refused with a single beep and the old text is kept; one character fewer is
// taken whole.
TEST_F(EditTest, TooLongTextIsRefused) {
    YOBJECT f = YCreateClippedMLEdit(shell, "keep", 20, 3, 1);
    std::string huge(32716, 'x');
    const int beeps = headless_beep_count();
    YEditSetTextExt(f, huge.c_str(), 0, 0);
    EXPECT_EQ(Text(f), "keep");
    EXPECT_EQ(headless_beep_count() - beeps, 1);
    huge.pop_back();
    YEditSetTextExt(f, huge.c_str(), 0, 0);
    EXPECT_EQ(std::strlen(YEditValue(f)), huge.size());
}

TEST_F(EditTest, SetTextExtNotifiesOnlyWhenAsked) {
    YOBJECT f = YCreateEdit(shell, "old", 5, 1);
    struct Log {
        int change = 0, newval = 0, cursor = 0;
        bool cancel = false;
    } log;
    // Counts value-change calls and, when asked, cancels the change through the EDIT_CHANGE the
    // callback is handed.
    YEditSetValueChangeCallback(
        f,
        [](YOBJECT, void *call, void *d) {
            auto *l = static_cast<Log *>(d);
            ++l->change;
            if (l->cancel) static_cast<EDIT_CHANGE *>(call)->accept = EDIT_CHANGE_CANCEL;
        },
        &log);
    YEditSetNewValueCallback(f, [](YOBJECT, void *, void *d) { ++static_cast<Log *>(d)->newval; }, &log);
    YEditSetCursorPosCallback(f, [](YOBJECT, void *, void *d) { ++static_cast<Log *>(d)->cursor; }, &log);
    // The second argument becomes the validation mark, and the third, here 0, keeps every callback
    // silent.
    YEditSetTextExt(f, "quiet text", 1, 0);
    EXPECT_EQ(Text(f), "quiet");  // cut to the field's maximum
    EXPECT_EQ(YIsEditValidated(f), 1);
    EXPECT_EQ(log.change + log.newval, 0);
    log.cancel = true;
    // Notified and cancelled: the text and the validation mark stay as they were, and no new-value
    // call follows.
    YEditSetTextExt(f, "new", 0, 1);
    EXPECT_EQ(Text(f), "quiet");
    EXPECT_EQ(YIsEditValidated(f), 1);
    EXPECT_EQ(log.change, 1);
    EXPECT_EQ(log.newval, 0);
    log.cancel = false;
    YEditSetCursorPos(f, 3);
    EXPECT_EQ(log.cursor, 1);
    // Accepted, so the text is replaced, the mark is set from the second argument, and the
    // cursor's move triggers its own callback.
    YEditSetTextExt(f, "new", 0, 1);
    EXPECT_EQ(Text(f), "new");
    EXPECT_EQ(YIsEditValidated(f), 0);
    EXPECT_EQ(log.newval, 1);
    EXPECT_EQ(log.cursor, 2);  // the cursor went back to 0
    // YObjectSetText is the same replacement without callbacks
    YObjectSetText(f, "obj");
    EXPECT_EQ(Text(f), "obj");
    EXPECT_EQ(log.change, 2);
}

TEST_F(EditTest, GetTextHandsOutACopy) {
    YOBJECT f = YCreateEdit(shell, "copy me", 11, 1);
    // With no buffer the text comes back in allocated memory that the caller releases with free.
    // With a buffer, the text is written into it, and 12 bytes hold the 7 characters and the
    // terminator.
    char *copy = YObjectGetText(f, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy, "copy me");
    EXPECT_NE(copy, YEditValue(f));
    std::free(copy);
    char buffer[12];
    EXPECT_STREQ(YObjectGetText(f, buffer), "copy me");
}

// Covers an end beyond the text, equal or reversed bounds, a start at the end of the text and a
// negative start; each gives the characters from the clamped start up to, but not including, the
// end.
TEST_F(EditTest, SubStrings) {
    YOBJECT f = YCreateEdit(shell, "0123456789", 10, 1);
    const struct {
        INT16 from, to;
        const char *expected;
    } cases[] = {{2, 5, "234"}, {8, 20, "89"}, {5, 5, ""}, {6, 2, ""}, {10, 12, ""}, {-3, 2, "01"}};
    for (const auto &c : cases) {
        char dest[16];
        // The '#' fill would show through if a result were left without a terminator.
        std::memset(dest, '#', sizeof dest);
        YEditGetSubString(f, c.from, c.to, dest);
        EXPECT_STREQ(dest, c.expected) << c.from << ".." << c.to;
    }
}

TEST_F(EditTest, Searches) {
    YOBJECT aaba = YCreateEdit(shell, "aaba", 10, 1);
    YOBJECT abab = YCreateEdit(shell, "abab", 10, 1);
    YOBJECT mixed = YCreateEdit(shell, "Sin(X) sin", 10, 1);
    EXPECT_EQ(YEditFindSubStringForward(aaba, 0, "ab", 0), -1);  // the scan never steps back
    EXPECT_EQ(YEditFindSubStringForward(aaba, 1, "ab", 0), 1);
    EXPECT_EQ(YEditFindSubStringBackward(abab, 3, "ab", 0), 0);
    EXPECT_EQ(YEditFindSubStringBackward(abab, 2, "ab", 0), 0);
    EXPECT_EQ(YEditFindSubStringBackward(abab, 1, "ab", 0), -1);
    EXPECT_EQ(YEditFindSubStringForward(mixed, 0, "sin", 0), 7);
    // A last argument of 1 ignores case, so "SIN" matches "Sin" at 0.
    EXPECT_EQ(YEditFindSubStringForward(mixed, 0, "SIN", 1), 0);
    EXPECT_EQ(YEditFindSubStringBackward(mixed, 9, "x", 1), 4);
    // An empty or null pattern, a start at the end of the text and a pattern longer than the text
    // each give -1.
    EXPECT_EQ(YEditFindSubStringForward(mixed, 0, "", 0), -1);
    EXPECT_EQ(YEditFindSubStringForward(mixed, 0, nullptr, 0), -1);
    EXPECT_EQ(YEditFindSubStringForward(mixed, 10, "n", 0), -1);
    EXPECT_EQ(YEditFindSubStringBackward(abab, 3, "babababab", 0), -1);
}

// Thirty characters in a field that shows 11 columns.
TEST_F(EditTest, CursorPlacementAndSideScroll) {
    std::string thirty;
    for (int i = 0; i < 30; ++i) thirty += char('a' + i % 26);
    YOBJECT f = YCreateClippedEdit(shell, thirty.c_str(), 40, 11, 1);
    Realize();
    YEditSetCursorPos(f, 30);
    // With the cursor at 30, the first column shown is 30 - 11 = 19.
    EXPECT_EQ(Spec(f)->first_col, 19);
    YEditSetCursorPos(f, 0);
    EXPECT_EQ(Spec(f)->first_col, 0);
    // A position past the end is brought back to the end of the text, 30.
    YEditSetCursorPos(f, 99);
    EXPECT_EQ(YEditGetCursorPos(f), 30);
    YEditSetCursorXY(f, 25, 0);
    EXPECT_EQ(YEditGetCursorPos(f), 25);
    INT16 col, row;
    YEditGetCursorXY(f, &col, &row);
    EXPECT_EQ(col, 25);
    // Both ends are clamped into 0..30, and their order is kept, giving 30, 0.
    YEditSetSelection(f, 40, -2);
    EXPECT_EQ(Selection(f), (std::pair<INT16, INT16>{30, 0}));
    YEditSetReplace(f);
    EXPECT_EQ(Selection(f), (std::pair<INT16, INT16>{0, 30}));
}

// Typing into f lets its own callback destroy it; the key's handling must stop there, and the form
// keeps only g.
TEST_F(EditTest, CallbackDestroyingItsFieldEndsTheKey) {
    YOBJECT f = YCreateEdit(shell, "ab", 11, 1);
    YOBJECT g = YCreateEdit(shell, "", 11, 1);
    YEditSetValueChangeCallback(f, [](YOBJECT o, void *, void *) { YObjectDestroy(o); }, nullptr);
    Realize();
    Type("x");
    EXPECT_EQ(YFormGetNChildren(g->parent), 1);
    // the window goes on working
    YSelectObject(g);
    Type("y");
    EXPECT_EQ(Text(g), "y");
}

// f goes from its new-value callback when a character is typed, and g goes from its cursor
// callback on End; h alone remains and still takes keys.
TEST_F(EditTest, NewValueAndCursorCallbacksMayDestroyTheField) {
    const YCallbackProc destroy = [](YOBJECT o, void *, void *) { YObjectDestroy(o); };
    YOBJECT f = YCreateEdit(shell, "ab", 11, 1);
    YEditSetNewValueCallback(f, destroy, nullptr);
    YOBJECT g = YCreateEdit(shell, "ab", 11, 1);
    YEditSetCursorPosCallback(g, destroy, nullptr);
    YOBJECT h = YCreateEdit(shell, "", 11, 1);
    Realize();
    Type("x");  // f goes
    YSelectObject(g);
    Key("End");  // g goes
    EXPECT_EQ(YFormGetNChildren(h->parent), 1);
    YSelectObject(h);
    Type("z");
    EXPECT_EQ(Text(h), "z");
}

}  // namespace
