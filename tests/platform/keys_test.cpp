// Keys through the headless backend: the key-down's virtual key, set-1 scan
// code and extended bit, the modifier state, and exactly the characters that
// translate makes of it.
#include <string>

#include "fixture.h"

namespace {

// One row of the key table: the combo passed to headless_key_press, the NumLock state set first,
// and the expected kind, virtual key, set-1 scan code, extended bit and Shift/Control/Alt bits of
// the one non-modifier key-down, plus every character translate makes of it.
struct KeyCase {
    const char* combo;
    bool numlock;
    PlatMsgKind kind;
    int vk, scan;
    bool extended;
    std::uint16_t state;
    std::string chars;
};

// KP_8 with NumLock on gives numpad 8 and "8"; with it off it gives Up with the same scan 0x48 but
// no extended bit, unlike the arrow Up, which is extended. Alt combos arrive as system key-downs,
// and these Alt and Control combos give no character.
const KeyCase key_cases[] = {
    {"a", true, PLAT_MSG_KEY_DOWN, 'A', 0x1E, false, 0, "a"},
    {"Shift+a", true, PLAT_MSG_KEY_DOWN, 'A', 0x1E, false, PLAT_STATE_SHIFT, "A"},
    {"Return", true, PLAT_MSG_KEY_DOWN, PLAT_VK_RETURN, 0x1C, false, 0, ""},
    {"Escape", true, PLAT_MSG_KEY_DOWN, PLAT_VK_ESCAPE, 0x01, false, 0, ""},
    {"BackSpace", true, PLAT_MSG_KEY_DOWN, PLAT_VK_BACK, 0x0E, false, 0, ""},
    {"Shift+Tab", true, PLAT_MSG_KEY_DOWN, PLAT_VK_TAB, 0x0F, false, PLAT_STATE_SHIFT, ""},
    {"Control+c", true, PLAT_MSG_KEY_DOWN, 'C', 0x2E, false, PLAT_STATE_CONTROL, ""},
    {"Control+F1", true, PLAT_MSG_KEY_DOWN, PLAT_VK_F1, 0x3B, false, PLAT_STATE_CONTROL, ""},
    {"F1", true, PLAT_MSG_KEY_DOWN, PLAT_VK_F1, 0x3B, false, 0, ""},
    {"F12", true, PLAT_MSG_KEY_DOWN, PLAT_VK_F1 + 11, 0x58, false, 0, ""},
    {"KP_8", true, PLAT_MSG_KEY_DOWN, PLAT_VK_NUMPAD0 + 8, 0x48, false, 0, "8"},
    {"KP_8", false, PLAT_MSG_KEY_DOWN, PLAT_VK_UP, 0x48, false, 0, ""},
    {"Up", true, PLAT_MSG_KEY_DOWN, PLAT_VK_UP, 0x48, true, 0, ""},
    {"Up", false, PLAT_MSG_KEY_DOWN, PLAT_VK_UP, 0x48, true, 0, ""},
    {"Delete", true, PLAT_MSG_KEY_DOWN, PLAT_VK_DELETE, 0x53, true, 0, ""},
    {"Alt+1", true, PLAT_MSG_SYS_KEY_DOWN, '1', 0x02, false, PLAT_STATE_ALT, ""},
    {"Alt+F4", true, PLAT_MSG_SYS_KEY_DOWN, PLAT_VK_F1 + 3, 0x3E, false, PLAT_STATE_ALT, ""},
    {"space", true, PLAT_MSG_KEY_DOWN, PLAT_VK_SPACE, 0x39, false, 0, " "},
    {"Shift+1", true, PLAT_MSG_KEY_DOWN, '1', 0x02, false, PLAT_STATE_SHIFT, "!"},
};

class Keys : public HeadlessTest, public ::testing::WithParamInterface<KeyCase> {};

// Modifier key-downs from a combo are skipped, so each case counts only its one main key.
bool is_modifier(int vk) { return vk == PLAT_VK_SHIFT || vk == PLAT_VK_CONTROL || vk == PLAT_VK_MENU; }

TEST_P(Keys, KeyDownCarriesCodesAndTranslateGivesOneCharacter) {
    const KeyCase& c = GetParam();
    headless_set_numlock(c.numlock);
    ASSERT_TRUE(headless_key_press(c.combo));
    int downs = 0;
    std::string chars;
    for (const PlatMsg& m : drain()) {
        EXPECT_EQ(m.window, win);
        // Characters are gathered before the key-down filter, since translate queues them as
        // separate messages that drain also returns.
        if (m.kind == PLAT_MSG_CHAR) chars += char(m.wparam);
        if ((m.kind != PLAT_MSG_KEY_DOWN && m.kind != PLAT_MSG_SYS_KEY_DOWN) || is_modifier(int(m.wparam))) continue;
        ++downs;
        EXPECT_EQ(m.kind, c.kind);
        EXPECT_EQ(int(m.wparam), c.vk);
        EXPECT_EQ(plat_key_scan(m.lparam), c.scan);
        EXPECT_EQ(plat_key_extended(m.lparam), c.extended);
        // Masked to the three modifier bits so the NumLock bit does not affect the comparison.
        EXPECT_EQ(m.state & (PLAT_STATE_SHIFT | PLAT_STATE_CONTROL | PLAT_STATE_ALT), c.state);
    }
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(chars, c.chars);
    // Every modifier the combo pressed must be up again afterwards; only NumLock may remain, and
    // it must match the state set at the start.
    EXPECT_EQ(plat_key_state() & ~PLAT_STATE_NUMLOCK, 0) << "modifiers released";
    EXPECT_EQ((plat_key_state() & PLAT_STATE_NUMLOCK) != 0, c.numlock);
}

INSTANTIATE_TEST_SUITE_P(Table, Keys, ::testing::ValuesIn(key_cases),
                         [](const ::testing::TestParamInfo<KeyCase>& i) { return "case" + std::to_string(i.index); });

TEST_F(HeadlessTest, KeyboardStateFollowsHeldModifiers) {
    headless_key("Shift", true);
    headless_key("Control", true);
    // NumLock appears in the expected value, so the freshly opened backend reports it on.
    EXPECT_EQ(plat_key_state() & 0xFF, PLAT_STATE_SHIFT | PLAT_STATE_CONTROL | PLAT_STATE_NUMLOCK);
    EXPECT_TRUE(plat_key_down(PLAT_VK_SHIFT));
    headless_key("Shift", false);
    headless_key("Control", false);
    headless_key("Alt", true);
    EXPECT_EQ(plat_key_state() & (PLAT_STATE_SHIFT | PLAT_STATE_CONTROL | PLAT_STATE_ALT), PLAT_STATE_ALT);
    headless_key("Alt", false);
}

TEST_F(HeadlessTest, TypedTextArrivesAsOneCharacterPerKey) {
    // The count excludes modifiers, so eight key-downs remain even if characters such as '(' or
    // '+' need Shift.
    ASSERT_TRUE(headless_type("sin(x)+2"));
    std::string chars;
    int downs = 0;
    for (const PlatMsg& m : drain()) {
        if (m.kind == PLAT_MSG_CHAR) chars += char(m.wparam);
        if (m.kind == PLAT_MSG_KEY_DOWN && !is_modifier(int(m.wparam))) ++downs;
    }
    EXPECT_EQ(chars, "sin(x)+2");
    EXPECT_EQ(downs, 8);
    // The newline is typed as Return. This loop has no modifier filter, so the expected list also
    // shows that no Shift is pressed for "a\nb".
    ASSERT_TRUE(headless_type("a\nb"));
    std::vector<int> vks;
    for (const PlatMsg& m : drain())
        if (m.kind == PLAT_MSG_KEY_DOWN) vks.push_back(int(m.wparam));
    EXPECT_EQ(vks, (std::vector<int>{'A', PLAT_VK_RETURN, 'B'}));
    // An unknown key name is refused and reported as false.
    EXPECT_FALSE(headless_key("NoSuchKey", true));
}

TEST_F(HeadlessTest, TranslatingTwiceStillGivesOneCharacter) {
    headless_key("b", true);
    PlatMsg m;
    ASSERT_TRUE(plat_peek_message(&m, true));
    ASSERT_EQ(m.kind, PLAT_MSG_KEY_DOWN);
    plat_translate_message(&m);
    PlatMsg c;
    ASSERT_TRUE(plat_peek_message(&c, true));
    EXPECT_EQ(c.kind, PLAT_MSG_CHAR);
    EXPECT_EQ(c.wparam, std::uint32_t('b'));
    // If translating a character message queued anything, the empty-queue check below would fail.
    plat_translate_message(&c);  // a character message translates to nothing
    EXPECT_FALSE(plat_peek_message(&c, false));
}

}  // namespace
