// The sdl backend's key table: SDL keys to PC set-1 scan codes, extended bit
// and virtual key, for the keys the toolkit's key conversion cares about.
#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "platform.h"
#include "sdl/sdl_keys.h"

namespace {

using yalo::sdl::pc_key;
using yalo::sdl::PcKey;

struct KeyCase {
    const char* name;
    SDL_Scancode sc;
    SDL_Keycode kc;
    bool num_lock;
    int scan;
    bool extended;
    int vk;
};

const KeyCase kCases[] = {
    {"a", SDL_SCANCODE_A, SDLK_a, false, 0x1E, false, 'A'},
    {"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, false, 0x1C, false, PLAT_VK_RETURN},
    {"keypad Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, false, 0x1C, true, PLAT_VK_RETURN},
    {"Tab", SDL_SCANCODE_TAB, SDLK_TAB, false, 0x0F, false, PLAT_VK_TAB},
    {"Esc", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, false, 0x01, false, PLAT_VK_ESCAPE},
    {"Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, false, 0x0E, false, PLAT_VK_BACK},
    {"c", SDL_SCANCODE_C, SDLK_c, false, 0x2E, false, 'C'},
    {"1", SDL_SCANCODE_1, SDLK_1, false, 0x02, false, '1'},
    {"0", SDL_SCANCODE_0, SDLK_0, false, 0x0B, false, '0'},
    {"F1", SDL_SCANCODE_F1, SDLK_F1, false, 0x3B, false, PLAT_VK_F1},
    {"F10", SDL_SCANCODE_F10, SDLK_F10, false, 0x44, false, PLAT_VK_F1 + 9},
    {"F11", SDL_SCANCODE_F11, SDLK_F11, false, 0x57, false, PLAT_VK_F1 + 10},
    {"F12", SDL_SCANCODE_F12, SDLK_F12, false, 0x58, false, PLAT_VK_F1 + 11},
    {"keypad 8, Num Lock on", SDL_SCANCODE_KP_8, SDLK_KP_8, true, 0x48, false, PLAT_VK_NUMPAD0 + 8},
    {"keypad 8, Num Lock off", SDL_SCANCODE_KP_8, SDLK_KP_8, false, 0x48, false, PLAT_VK_UP},
    {"keypad . off", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, false, 0x53, false, PLAT_VK_DELETE},
    {"grey Up", SDL_SCANCODE_UP, SDLK_UP, false, 0x48, true, PLAT_VK_UP},
    {"grey Delete", SDL_SCANCODE_DELETE, SDLK_DELETE, true, 0x53, true, PLAT_VK_DELETE},
    {"grey Page Down", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, false, 0x51, true, PLAT_VK_NEXT},
    {"left Shift", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, false, 0x2A, false, PLAT_VK_SHIFT},
    {"right Shift", SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, false, 0x36, false, PLAT_VK_SHIFT},
    {"right Control", SDL_SCANCODE_RCTRL, SDLK_RCTRL, false, 0x1D, true, PLAT_VK_CONTROL},
    {"left Alt", SDL_SCANCODE_LALT, SDLK_LALT, false, 0x38, false, PLAT_VK_MENU},
    {"right Alt", SDL_SCANCODE_RALT, SDLK_RALT, false, 0x38, true, PLAT_VK_MENU},
    {"keypad /", SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE, false, 0x35, true, PLAT_VK_DIVIDE},
    {"Num Lock", SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR, false, 0x45, true, PLAT_VK_NUMLOCK},
    // the key at the place of Q on a French layout is A: letters follow the layout
    {"AZERTY a", SDL_SCANCODE_Q, SDLK_a, false, 0x10, false, 'A'},
    // Dvorak: c at the place of I; at the place of Q a sign, which is no letter
    {"Dvorak c", SDL_SCANCODE_I, SDLK_c, false, 0x17, false, 'C'},
    {"Dvorak quote", SDL_SCANCODE_Q, SDLK_QUOTE, false, 0x10, false, 0xDF},
    // a letter's place typing no Latin character keeps the place's letter
    {"Cyrillic es", SDL_SCANCODE_C, 0x0441, false, 0x2E, false, 'C'},
    {"unknown", SDL_SCANCODE_UNKNOWN, SDLK_UNKNOWN, false, 0, false, 0},
    {"out of range", SDL_NUM_SCANCODES, SDLK_UNKNOWN, false, 0, false, 0},
};

TEST(SdlKeys, Table) {
    for (const KeyCase& c : kCases) {
        PcKey k = pc_key(c.sc, c.kc, c.num_lock);
        EXPECT_EQ(k.scan, c.scan) << c.name;
        EXPECT_EQ(k.extended, c.extended) << c.name;
        EXPECT_EQ(k.vk, c.vk) << c.name;
    }
}

// Two physical keys with one scan code would be indistinguishable to the
// toolkit; only the two names of the key beside Enter may share one.
TEST(SdlKeys, ScanCodesAreUnique) {
    std::map<std::pair<int, bool>, int> seen;
    for (int sc = 1; sc < SDL_NUM_SCANCODES; ++sc) {
        PcKey k = pc_key(SDL_Scancode(sc), SDLK_UNKNOWN, false);
        if (k.scan == 0) continue;
        auto [it, fresh] = seen.emplace(std::make_pair(int(k.scan), k.extended), sc);
        if (!fresh) {
            EXPECT_TRUE(it->second == SDL_SCANCODE_BACKSLASH && sc == SDL_SCANCODE_NONUSHASH)
                << "SDL scan codes " << it->second << " and " << sc << " both give 0x" << std::hex
                << int(k.scan);
        }
    }
    EXPECT_GE(seen.size(), 100u);
}

TEST(SdlKeys, LongParameter) {
    EXPECT_EQ(yalo::sdl::key_lparam({0x48, true, PLAT_VK_UP}), 0x01480001u);
    EXPECT_EQ(yalo::sdl::key_lparam({0x1E, false, 'A'}), 0x001E0001u);
}

}  // namespace
