// Key conversion end to end: scripted keys through the loop and the window
// procedure, one toolkit key event per key.
#include <string>

#include "backend/keys.h"
#include "loop_fixture.h"

namespace {

// Layouts described for the scripted keys, as the window system would map
// them: part of German (QWERTZ with AltGr) and of Dvorak; the US layout is
// the headless keyboard's own.
const HeadlessKeyMap german[] = {
    {"7", '7', '/', '{'}, {"8", '8', '(', '['}, {"9", '9', ')', ']'}, {"0", '0', '=', '}'},
    {"q", 'q', 'Q', '@'}, {"y", 'z', 'Z', 0},   {"z", 'y', 'Y', 0},   {"minus", 0, '?', '\\'},
};
const HeadlessKeyMap dvorak[] = {
    {"i", 'c', 'C', 0}, {"b", 'x', 'X', 0},      {"period", 'v', 'V', 0}, {"c", 'j', 'J', 0},
    {"x", 'q', 'Q', 0}, {"v", 'k', 'K', 0},      {"q", '\'', '"', 0},     {"a", 'a', 'A', 0},
};

struct LAYOUT {
    const char *name;
    const HeadlessKeyMap *keys;  // null: the US layout
    int count;
};
const LAYOUT us{"us", nullptr, 0}, de{"de", german, 8}, dv{"dv", dvorak, 8};

struct KEY_CASE {
    const LAYOUT *layout;
    bool numlock;
    const char *combo;
    std::vector<CARD16> codes;  // E_KEY_PRESS codes in order
    CARD16 state;               // state of the last one
};

// The US layout's keys, then the other layouts'.
const KEY_CASE key_cases[] = {
    {&us, true, "a", {0x0061}, 0},
    {&us, true, "Shift+a", {0x0041}, STATE_SHIFT},
    {&us, true, "Return", {0x1C0D}, 0},
    {&us, true, "KP_Enter", {0x1C0D}, 0},
    {&us, true, "Escape", {0x011B}, 0},
    {&us, true, "BackSpace", {0x0E08}, 0},
    {&us, true, "Tab", {0x0F09}, 0},
    {&us, true, "Shift+Tab", {0x0F09}, STATE_SHIFT},
    {&us, true, "Control+c", {0x2E03}, STATE_CONTROL},
    {&us, true, "Control+a", {0x1E01}, STATE_CONTROL},
    {&us, true, "Control+z", {0x2C1A}, STATE_CONTROL},
    {&us, true, "F1", {0x3B00}, 0},
    {&us, true, "F10", {0x4400}, 0},
    {&us, true, "F11", {0x5700}, 0},
    {&us, true, "F12", {0x5800}, 0},
    {&us, true, "Control+F1", {0x5E00}, STATE_CONTROL},
    {&us, true, "Control+F10", {0x6700}, STATE_CONTROL},
    {&us, true, "Home", {0x4700}, 0},
    {&us, true, "Up", {0x4800}, 0},
    {&us, true, "Prior", {0x4900}, 0},
    {&us, true, "Left", {0x4B00}, 0},
    {&us, true, "Right", {0x4D00}, 0},
    {&us, false, "End", {0x4F00}, 0},
    {&us, true, "Down", {0x5000}, 0},
    {&us, true, "Next", {0x5100}, 0},
    {&us, true, "Insert", {0x5200}, 0},
    {&us, true, "Delete", {0x5300}, 0},
    {&us, true, "KP_8", {0x0038}, 0},
    {&us, false, "KP_8", {0x4800}, 0},
    {&us, true, "KP_Decimal", {0x002E}, 0},
    {&us, false, "KP_Decimal", {0x5300}, 0},
    {&us, true, "KP_Add", {0x002B}, 0},
    // Alt itself is a key like any other under Alt: its scan code times 256
    {&us, true, "Alt+1", {0x3800, 0x7801}, STATE_ALT},
    {&us, true, "Alt+9", {0x3800, 0x7809}, STATE_ALT},
    {&us, true, "Alt+0", {0x3800, 0x7800}, STATE_ALT},
    {&us, true, "Alt+x", {0x3800, 0x2D00}, STATE_ALT},
    {&us, true, "Alt+F2", {0x3800, 0x3C00}, STATE_ALT},
    {&us, true, "Alt+space", {0x3800}, STATE_ALT},
    {&us, true, "Alt+Tab", {0x3800}, STATE_ALT},
    {&us, true, "Shift", {}, 0},
    {&us, true, "Control", {}, 0},
    // on the US layout right Alt is Alt
    {&us, true, "AltGr+8", {0x3800, 0x7808}, STATE_ALT},

    // AltGr types the third level, as a plain character; right Alt itself
    // still reports as the Alt key
    {&de, true, "AltGr+8", {0x3800, '['}, 0},
    {&de, true, "AltGr+9", {0x3800, ']'}, 0},
    {&de, true, "AltGr+7", {0x3800, '{'}, 0},
    {&de, true, "AltGr+0", {0x3800, '}'}, 0},
    {&de, true, "AltGr+q", {0x3800, '@'}, 0},
    {&de, true, "AltGr+minus", {0x3800, '\\'}, 0},
    {&de, true, "Shift+8", {'('}, STATE_SHIFT},
    // left Alt keeps the Alt codes
    {&de, true, "Alt+8", {0x3800, 0x7808}, STATE_ALT},
    {&de, true, "Alt+q", {0x3800, 0x1000}, STATE_ALT},
    // a key without a third level under AltGr is Alt + key
    {&de, true, "AltGr+F2", {0x3800, 0x3C00}, STATE_ALT},
    // Control + letter follows the letter typed: z and y swap places
    {&de, true, "Control+y", {0x2C1A}, STATE_CONTROL},
    {&de, true, "Control+z", {0x1519}, STATE_CONTROL},
    {&de, true, "y", {'z'}, 0},
    // Dvorak: the keys that type c, x, v
    {&dv, true, "Control+i", {0x2E03}, STATE_CONTROL},
    {&dv, true, "Control+b", {0x2D18}, STATE_CONTROL},
    {&dv, true, "Control+period", {0x2F16}, STATE_CONTROL},
    {&dv, true, "Control+a", {0x1E01}, STATE_CONTROL},
    {&dv, true, "Alt+i", {0x3800, 0x2E00}, STATE_ALT},
    {&dv, true, "i", {'c'}, 0},
    // the place of Q types a sign: Control with it is no letter combination
    {&dv, true, "Control+q", {}, 0},
    {&dv, true, "q", {'\''}, 0},
};

class KeyTable : public LoopTest, public ::testing::WithParamInterface<KEY_CASE> {
protected:
    void TearDown() override {
        headless_set_layout(nullptr, 0);
        LoopTest::TearDown();
    }
};

TEST_P(KeyTable, OneEventPerKey) {
    const KEY_CASE &c = GetParam();
    headless_set_layout(c.layout->keys, c.layout->count);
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
                             std::string n = std::to_string(info.index) + "_" + info.param.layout->name + "_";
                             for (const char *p = info.param.combo; *p; ++p)
                                 n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return n;
                         });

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
