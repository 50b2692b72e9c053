// Key conversion end to end: scripted keys through the loop and the window
// procedure, one toolkit key event per key.
#include <string>

#include "backend/keys.h"
#include "loop_fixture.h"

namespace {

struct KEY_CASE {
    const char *combo;
    bool numlock;
    std::vector<CARD16> codes;  // E_KEY_PRESS codes in order
    CARD16 state;               // state of the last one
};

const KEY_CASE key_cases[] = {
    {"a", true, {0x0061}, 0},
    {"Shift+a", true, {0x0041}, STATE_SHIFT},
    {"Return", true, {0x1C0D}, 0},
    {"KP_Enter", true, {0x1C0D}, 0},
    {"Escape", true, {0x011B}, 0},
    {"BackSpace", true, {0x0E08}, 0},
    {"Tab", true, {0x0F09}, 0},
    {"Shift+Tab", true, {0x0F09}, STATE_SHIFT},
    {"Control+c", true, {0x2E03}, STATE_CONTROL},
    {"Control+a", true, {0x1E01}, STATE_CONTROL},
    {"Control+z", true, {0x2C1A}, STATE_CONTROL},
    {"F1", true, {0x3B00}, 0},
    {"F10", true, {0x4400}, 0},
    {"F11", true, {0x5700}, 0},
    {"F12", true, {0x5800}, 0},
    {"Control+F1", true, {0x5E00}, STATE_CONTROL},
    {"Control+F10", true, {0x6700}, STATE_CONTROL},
    {"Home", true, {0x4700}, 0},
    {"Up", true, {0x4800}, 0},
    {"Prior", true, {0x4900}, 0},
    {"Left", true, {0x4B00}, 0},
    {"Right", true, {0x4D00}, 0},
    {"End", false, {0x4F00}, 0},
    {"Down", true, {0x5000}, 0},
    {"Next", true, {0x5100}, 0},
    {"Insert", true, {0x5200}, 0},
    {"Delete", true, {0x5300}, 0},
    {"KP_8", true, {0x0038}, 0},
    {"KP_8", false, {0x4800}, 0},
    {"KP_Decimal", true, {0x002E}, 0},
    {"KP_Decimal", false, {0x5300}, 0},
    {"KP_Add", true, {0x002B}, 0},
    // Alt itself is a key like any other under Alt: its scan code times 256
    {"Alt+1", true, {0x3800, 0x7801}, STATE_ALT},
    {"Alt+9", true, {0x3800, 0x7809}, STATE_ALT},
    {"Alt+0", true, {0x3800, 0x7800}, STATE_ALT},
    {"Alt+x", true, {0x3800, 0x2D00}, STATE_ALT},
    {"Alt+F2", true, {0x3800, 0x3C00}, STATE_ALT},
    {"Alt+space", true, {0x3800}, STATE_ALT},
    {"Alt+Tab", true, {0x3800}, STATE_ALT},
    {"Shift", true, {}, 0},
    {"Control", true, {}, 0},
};

class KeyTable : public LoopTest, public ::testing::WithParamInterface<KEY_CASE> {};

TEST_P(KeyTable, OneEventPerKey) {
    const KEY_CASE &c = GetParam();
    headless_set_numlock(c.numlock);
    ASSERT_TRUE(headless_key_press(c.combo));
    YLoopWhileEvents(0);
    std::vector<CARD16> codes;
    for (const SEEN_EVENT &s : seen) {
        ASSERT_EQ(s.type, E_KEY_PRESS);
        codes.push_back(s.code);
    }
    EXPECT_EQ(codes, c.codes);
    if (!seen.empty()) {
        EXPECT_EQ(seen.back().state, c.state);
    }
    EXPECT_EQ(closes, 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyTable, ::testing::ValuesIn(key_cases),
                         [](const ::testing::TestParamInfo<KEY_CASE> &info) {
                             std::string n = std::to_string(info.index) + "_";
                             for (const char *p = info.param.combo; *p; ++p)
                                 n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return n;
                         });

// Layouts described for the scripted keys, as the window system would map
// them: part of German (QWERTZ with AltGr) and of Dvorak.
const HeadlessKeyMap german[] = {
    {"7", '7', '/', '{'}, {"8", '8', '(', '['}, {"9", '9', ')', ']'}, {"0", '0', '=', '}'},
    {"q", 'q', 'Q', '@'}, {"y", 'z', 'Z', 0},   {"z", 'y', 'Y', 0},   {"minus", 0, '?', '\\'},
};
const HeadlessKeyMap dvorak[] = {
    {"i", 'c', 'C', 0}, {"b", 'x', 'X', 0},      {"period", 'v', 'V', 0}, {"c", 'j', 'J', 0},
    {"x", 'q', 'Q', 0}, {"v", 'k', 'K', 0},      {"q", '\'', '"', 0},     {"a", 'a', 'A', 0},
};

struct LAYOUT_CASE {
    const char *name;
    const HeadlessKeyMap *layout;
    int count;
    const char *combo;
    std::vector<CARD16> codes;
    CARD16 state;  // of the last one
};

const LAYOUT_CASE layout_cases[] = {
    // AltGr types the third level, as a plain character; right Alt itself
    // still reports as the Alt key
    {"de_bracket", german, 8, "AltGr+8", {0x3800, '['}, 0},
    {"de_bracket_close", german, 8, "AltGr+9", {0x3800, ']'}, 0},
    {"de_brace", german, 8, "AltGr+7", {0x3800, '{'}, 0},
    {"de_brace_close", german, 8, "AltGr+0", {0x3800, '}'}, 0},
    {"de_at", german, 8, "AltGr+q", {0x3800, '@'}, 0},
    {"de_backslash", german, 8, "AltGr+minus", {0x3800, '\\'}, 0},
    {"de_shifted", german, 8, "Shift+8", {'('}, STATE_SHIFT},
    // left Alt keeps the Alt codes
    {"de_left_alt_digit", german, 8, "Alt+8", {0x3800, 0x7808}, STATE_ALT},
    {"de_left_alt_letter", german, 8, "Alt+q", {0x3800, 0x1000}, STATE_ALT},
    // a key without a third level under AltGr is Alt + key
    {"de_altgr_no_level", german, 8, "AltGr+F2", {0x3800, 0x3C00}, STATE_ALT},
    // Control + letter follows the letter typed: z and y swap places
    {"de_ctrl_z", german, 8, "Control+y", {0x2C1A}, STATE_CONTROL},
    {"de_ctrl_y", german, 8, "Control+z", {0x1519}, STATE_CONTROL},
    {"de_typed_z", german, 8, "y", {'z'}, 0},
    // Dvorak: the keys that type c, x, v
    {"dv_copy", dvorak, 8, "Control+i", {0x2E03}, STATE_CONTROL},
    {"dv_cut", dvorak, 8, "Control+b", {0x2D18}, STATE_CONTROL},
    {"dv_paste", dvorak, 8, "Control+period", {0x2F16}, STATE_CONTROL},
    {"dv_select_all", dvorak, 8, "Control+a", {0x1E01}, STATE_CONTROL},
    {"dv_alt_letter", dvorak, 8, "Alt+i", {0x3800, 0x2E00}, STATE_ALT},
    {"dv_typed", dvorak, 8, "i", {'c'}, 0},
    // the place of Q types a sign: Control with it is no letter combination
    {"dv_ctrl_sign", dvorak, 8, "Control+q", {}, 0},
    {"dv_sign", dvorak, 8, "q", {'\''}, 0},
    // on the US layout right Alt is Alt
    {"us_altgr_is_alt", nullptr, 0, "AltGr+8", {0x3800, 0x7808}, STATE_ALT},
    {"us_ctrl_c", nullptr, 0, "Control+c", {0x2E03}, STATE_CONTROL},
};

class LayoutTable : public LoopTest, public ::testing::WithParamInterface<LAYOUT_CASE> {
protected:
    void TearDown() override {
        headless_set_layout(nullptr, 0);
        LoopTest::TearDown();
    }
};

TEST_P(LayoutTable, KeysFollowTheLayout) {
    const LAYOUT_CASE &c = GetParam();
    headless_set_layout(c.layout, c.count);
    ASSERT_TRUE(headless_key_press(c.combo));
    YLoopWhileEvents(0);
    std::vector<CARD16> codes;
    for (const SEEN_EVENT &s : seen) codes.push_back(s.code);
    EXPECT_EQ(codes, c.codes);
    if (!seen.empty()) {
        EXPECT_EQ(seen.back().state, c.state);
    }
    EXPECT_EQ(closes, 0);
}

INSTANTIATE_TEST_SUITE_P(Layouts, LayoutTable, ::testing::ValuesIn(layout_cases),
                         [](const ::testing::TestParamInfo<LAYOUT_CASE> &info) { return info.param.name; });

TEST_F(LoopTest, GermanTextWithAltGrArrivesAsCharacters) {
    headless_set_layout(german, 8);
    ASSERT_TRUE(headless_type("sin[x]+{y}"));
    headless_set_layout(nullptr, 0);
    YLoopWhileEvents(0);
    std::string got;
    for (const SEEN_EVENT &s : seen)
        if (s.code < 0x100) got += char(s.code);
    EXPECT_EQ(got, "sin[x]+{y}");
    // AltGr + F4 is not a third level: it still closes, as left Alt + F4 does
    headless_set_layout(german, 8);
    ASSERT_TRUE(headless_key_press("AltGr+F4"));
    headless_set_layout(nullptr, 0);
    YLoopWhileEvents(0);
    EXPECT_EQ(closes, 1);
}

TEST_F(LoopTest, AltF4ClosesInsteadOfAKey) {
    ASSERT_TRUE(headless_key_press("Alt+F4"));
    YLoopWhileEvents(0);
    EXPECT_EQ(closes, 1);
    for (const SEEN_EVENT &s : seen) EXPECT_NE(s.code, 0x3E00);
}

TEST_F(LoopTest, TypedTextArrivesAsCharacters) {
    ASSERT_TRUE(headless_type("sin(x)"));
    YLoopWhileEvents(0);
    std::string got;
    for (const SEEN_EVENT &s : seen) got += char(s.code);
    EXPECT_EQ(got, "sin(x)");
}

// The modifiers are those held when the key was pressed, not when the loop
// gets round to it: here every key is released before the loop runs.
TEST_F(LoopTest, ModifiersFollowTheQueueNotTheLiveState) {
    ASSERT_TRUE(headless_key_press("Control+F1"));
    ASSERT_TRUE(headless_key_press("F1"));
    YLoopWhileEvents(0);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].code, 0x5E00);
    EXPECT_EQ(seen[1].code, 0x3B00);
    EXPECT_EQ(seen[1].state, 0);
    EXPECT_EQ(YGetKeyboardState(), 0);
}

TEST(ConvertKey, RulesWithoutModifiers) {
    setenv("YALO_BACKEND", "headless", 1);
    ASSERT_TRUE(plat_open(nullptr));
    headless_set_numlock(true);
    struct { CARD32 vk, lparam; CARD16 want; } cases[] = {
        {'A', plat_key_lparam(0x1E, false), 0},          // left to translation
        {PLAT_VK_UP, plat_key_lparam(0x48, true), 0x4800},  // grey key: always the code
        {PLAT_VK_UP, plat_key_lparam(0x48, false), 0},      // keypad with Num Lock: the digit
        {PLAT_VK_F1 + 11, plat_key_lparam(0x58, false), 0x5800},
        {0x13, plat_key_lparam(0x45, false), 0},            // Pause: no rule
    };
    for (auto &c : cases) EXPECT_EQ(ConvertKey(c.vk, c.lparam), c.want) << std::hex << c.vk;
    plat_close();
}

}  // namespace
