// SDL scan code -> PC set-1 scan code, extended bit and virtual key.
//
// SDL scan codes name physical keys (USB usage ids), so the PC scan code
// follows from the position alone. The virtual key of a letter follows the
// layout (SDL's key code), as on the keyboards the toolkit was made for:
// Control plus the key labelled C must give Control+C on any layout.
#include "sdl_keys.h"

#include <array>

#include "platform.h"

namespace yalo::sdl {

namespace {

// Virtual keys: the platform's names, and a few it has no use for.
enum : std::uint8_t {
    kVkBack = PLAT_VK_BACK, kVkTab = PLAT_VK_TAB, kVkClear = 0x0C, kVkReturn = PLAT_VK_RETURN,
    kVkShift = PLAT_VK_SHIFT, kVkControl = PLAT_VK_CONTROL, kVkMenu = PLAT_VK_MENU,
    kVkPause = PLAT_VK_PAUSE, kVkCapital = PLAT_VK_CAPITAL, kVkEscape = PLAT_VK_ESCAPE,
    kVkSpace = PLAT_VK_SPACE, kVkPrior = PLAT_VK_PRIOR, kVkNext = PLAT_VK_NEXT,
    kVkEnd = PLAT_VK_END, kVkHome = PLAT_VK_HOME, kVkLeft = PLAT_VK_LEFT, kVkUp = PLAT_VK_UP,
    kVkRight = PLAT_VK_RIGHT, kVkDown = PLAT_VK_DOWN, kVkSnapshot = 0x2C,
    kVkInsert = PLAT_VK_INSERT, kVkDelete = PLAT_VK_DELETE, kVkLWin = 0x5B, kVkRWin = 0x5C,
    kVkApps = 0x5D, kVkNumpad0 = PLAT_VK_NUMPAD0, kVkMultiply = PLAT_VK_MULTIPLY,
    kVkAdd = PLAT_VK_ADD, kVkSubtract = PLAT_VK_SUBTRACT, kVkDecimal = PLAT_VK_DECIMAL,
    kVkDivide = PLAT_VK_DIVIDE, kVkF1 = PLAT_VK_F1, kVkNumLock = PLAT_VK_NUMLOCK,
    kVkScroll = PLAT_VK_SCROLL, kVkOem1 = PLAT_VK_OEM_1, kVkOemPlus = PLAT_VK_OEM_PLUS,
    kVkOemComma = PLAT_VK_OEM_COMMA, kVkOemMinus = PLAT_VK_OEM_MINUS,
    kVkOemPeriod = PLAT_VK_OEM_PERIOD, kVkOem2 = PLAT_VK_OEM_2, kVkOem3 = PLAT_VK_OEM_3,
    kVkOem4 = PLAT_VK_OEM_4, kVkOem5 = PLAT_VK_OEM_5, kVkOem6 = PLAT_VK_OEM_6,
    kVkOem7 = PLAT_VK_OEM_7, kVkOem102 = 0xE2,
};

struct Entry {
    SDL_Scancode sc;
    std::uint8_t scan;
    bool extended;
    std::uint8_t vk;
};

// Keys that do not depend on Num Lock. Letters and the digit row get their
// virtual key from the layout below; the vk here is the fallback.
constexpr Entry kKeys[] = {
    {SDL_SCANCODE_ESCAPE, 0x01, false, kVkEscape},
    {SDL_SCANCODE_1, 0x02, false, '1'}, {SDL_SCANCODE_2, 0x03, false, '2'},
    {SDL_SCANCODE_3, 0x04, false, '3'}, {SDL_SCANCODE_4, 0x05, false, '4'},
    {SDL_SCANCODE_5, 0x06, false, '5'}, {SDL_SCANCODE_6, 0x07, false, '6'},
    {SDL_SCANCODE_7, 0x08, false, '7'}, {SDL_SCANCODE_8, 0x09, false, '8'},
    {SDL_SCANCODE_9, 0x0A, false, '9'}, {SDL_SCANCODE_0, 0x0B, false, '0'},
    {SDL_SCANCODE_MINUS, 0x0C, false, kVkOemMinus},
    {SDL_SCANCODE_EQUALS, 0x0D, false, kVkOemPlus},
    {SDL_SCANCODE_BACKSPACE, 0x0E, false, kVkBack},
    {SDL_SCANCODE_TAB, 0x0F, false, kVkTab},
    {SDL_SCANCODE_Q, 0x10, false, 'Q'}, {SDL_SCANCODE_W, 0x11, false, 'W'},
    {SDL_SCANCODE_E, 0x12, false, 'E'}, {SDL_SCANCODE_R, 0x13, false, 'R'},
    {SDL_SCANCODE_T, 0x14, false, 'T'}, {SDL_SCANCODE_Y, 0x15, false, 'Y'},
    {SDL_SCANCODE_U, 0x16, false, 'U'}, {SDL_SCANCODE_I, 0x17, false, 'I'},
    {SDL_SCANCODE_O, 0x18, false, 'O'}, {SDL_SCANCODE_P, 0x19, false, 'P'},
    {SDL_SCANCODE_LEFTBRACKET, 0x1A, false, kVkOem4},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B, false, kVkOem6},
    {SDL_SCANCODE_RETURN, 0x1C, false, kVkReturn},
    {SDL_SCANCODE_LCTRL, 0x1D, false, kVkControl},
    {SDL_SCANCODE_A, 0x1E, false, 'A'}, {SDL_SCANCODE_S, 0x1F, false, 'S'},
    {SDL_SCANCODE_D, 0x20, false, 'D'}, {SDL_SCANCODE_F, 0x21, false, 'F'},
    {SDL_SCANCODE_G, 0x22, false, 'G'}, {SDL_SCANCODE_H, 0x23, false, 'H'},
    {SDL_SCANCODE_J, 0x24, false, 'J'}, {SDL_SCANCODE_K, 0x25, false, 'K'},
    {SDL_SCANCODE_L, 0x26, false, 'L'},
    {SDL_SCANCODE_SEMICOLON, 0x27, false, kVkOem1},
    {SDL_SCANCODE_APOSTROPHE, 0x28, false, kVkOem7},
    {SDL_SCANCODE_GRAVE, 0x29, false, kVkOem3},
    {SDL_SCANCODE_LSHIFT, 0x2A, false, kVkShift},
    {SDL_SCANCODE_BACKSLASH, 0x2B, false, kVkOem5},
    {SDL_SCANCODE_NONUSHASH, 0x2B, false, kVkOem5},
    {SDL_SCANCODE_Z, 0x2C, false, 'Z'}, {SDL_SCANCODE_X, 0x2D, false, 'X'},
    {SDL_SCANCODE_C, 0x2E, false, 'C'}, {SDL_SCANCODE_V, 0x2F, false, 'V'},
    {SDL_SCANCODE_B, 0x30, false, 'B'}, {SDL_SCANCODE_N, 0x31, false, 'N'},
    {SDL_SCANCODE_M, 0x32, false, 'M'},
    {SDL_SCANCODE_COMMA, 0x33, false, kVkOemComma},
    {SDL_SCANCODE_PERIOD, 0x34, false, kVkOemPeriod},
    {SDL_SCANCODE_SLASH, 0x35, false, kVkOem2},
    {SDL_SCANCODE_RSHIFT, 0x36, false, kVkShift},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37, false, kVkMultiply},
    {SDL_SCANCODE_LALT, 0x38, false, kVkMenu},
    {SDL_SCANCODE_SPACE, 0x39, false, kVkSpace},
    {SDL_SCANCODE_CAPSLOCK, 0x3A, false, kVkCapital},
    {SDL_SCANCODE_F1, 0x3B, false, kVkF1 + 0}, {SDL_SCANCODE_F2, 0x3C, false, kVkF1 + 1},
    {SDL_SCANCODE_F3, 0x3D, false, kVkF1 + 2}, {SDL_SCANCODE_F4, 0x3E, false, kVkF1 + 3},
    {SDL_SCANCODE_F5, 0x3F, false, kVkF1 + 4}, {SDL_SCANCODE_F6, 0x40, false, kVkF1 + 5},
    {SDL_SCANCODE_F7, 0x41, false, kVkF1 + 6}, {SDL_SCANCODE_F8, 0x42, false, kVkF1 + 7},
    {SDL_SCANCODE_F9, 0x43, false, kVkF1 + 8}, {SDL_SCANCODE_F10, 0x44, false, kVkF1 + 9},
    // Num Lock carries the extended bit and Pause does not, although the
    // keyboard sends it the other way round; key messages have always done so.
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45, true, kVkNumLock},
    {SDL_SCANCODE_PAUSE, 0x45, false, kVkPause},
    {SDL_SCANCODE_SCROLLLOCK, 0x46, false, kVkScroll},
    {SDL_SCANCODE_KP_MINUS, 0x4A, false, kVkSubtract},
    {SDL_SCANCODE_KP_PLUS, 0x4E, false, kVkAdd},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56, false, kVkOem102},
    {SDL_SCANCODE_F11, 0x57, false, kVkF1 + 10}, {SDL_SCANCODE_F12, 0x58, false, kVkF1 + 11},
    {SDL_SCANCODE_KP_EQUALS, 0x59, false, kVkOemPlus},
    {SDL_SCANCODE_F13, 0x64, false, kVkF1 + 12}, {SDL_SCANCODE_F14, 0x65, false, kVkF1 + 13},
    {SDL_SCANCODE_F15, 0x66, false, kVkF1 + 14}, {SDL_SCANCODE_F16, 0x67, false, kVkF1 + 15},
    {SDL_SCANCODE_F17, 0x68, false, kVkF1 + 16}, {SDL_SCANCODE_F18, 0x69, false, kVkF1 + 17},
    {SDL_SCANCODE_F19, 0x6A, false, kVkF1 + 18}, {SDL_SCANCODE_F20, 0x6B, false, kVkF1 + 19},
    {SDL_SCANCODE_F21, 0x6C, false, kVkF1 + 20}, {SDL_SCANCODE_F22, 0x6D, false, kVkF1 + 21},
    {SDL_SCANCODE_F23, 0x6E, false, kVkF1 + 22}, {SDL_SCANCODE_F24, 0x76, false, kVkF1 + 23},
    {SDL_SCANCODE_INTERNATIONAL1, 0x73, false, 0},
    {SDL_SCANCODE_INTERNATIONAL2, 0x70, false, 0},
    {SDL_SCANCODE_INTERNATIONAL3, 0x7D, false, 0},
    {SDL_SCANCODE_INTERNATIONAL4, 0x79, false, 0},
    {SDL_SCANCODE_INTERNATIONAL5, 0x7B, false, 0},
    {SDL_SCANCODE_KP_COMMA, 0x7E, false, 0},
    // The E0 group: the separate cursor block, right-hand modifiers and the
    // keypad keys that came later.
    {SDL_SCANCODE_KP_ENTER, 0x1C, true, kVkReturn},
    {SDL_SCANCODE_RCTRL, 0x1D, true, kVkControl},
    {SDL_SCANCODE_KP_DIVIDE, 0x35, true, kVkDivide},
    {SDL_SCANCODE_PRINTSCREEN, 0x37, true, kVkSnapshot},
    {SDL_SCANCODE_RALT, 0x38, true, kVkMenu},
    {SDL_SCANCODE_HOME, 0x47, true, kVkHome},
    {SDL_SCANCODE_UP, 0x48, true, kVkUp},
    {SDL_SCANCODE_PAGEUP, 0x49, true, kVkPrior},
    {SDL_SCANCODE_LEFT, 0x4B, true, kVkLeft},
    {SDL_SCANCODE_RIGHT, 0x4D, true, kVkRight},
    {SDL_SCANCODE_END, 0x4F, true, kVkEnd},
    {SDL_SCANCODE_DOWN, 0x50, true, kVkDown},
    {SDL_SCANCODE_PAGEDOWN, 0x51, true, kVkNext},
    {SDL_SCANCODE_INSERT, 0x52, true, kVkInsert},
    {SDL_SCANCODE_DELETE, 0x53, true, kVkDelete},
    {SDL_SCANCODE_LGUI, 0x5B, true, kVkLWin},
    {SDL_SCANCODE_RGUI, 0x5C, true, kVkRWin},
    {SDL_SCANCODE_APPLICATION, 0x5D, true, kVkApps},
    {SDL_SCANCODE_MUTE, 0x20, true, 0},
    {SDL_SCANCODE_VOLUMEDOWN, 0x2E, true, 0},
    {SDL_SCANCODE_VOLUMEUP, 0x30, true, 0},
    {SDL_SCANCODE_AUDIOPLAY, 0x22, true, 0},
    {SDL_SCANCODE_AUDIOSTOP, 0x24, true, 0},
    {SDL_SCANCODE_AUDIOPREV, 0x10, true, 0},
    {SDL_SCANCODE_AUDIONEXT, 0x19, true, 0},
    {SDL_SCANCODE_POWER, 0x5E, true, 0},
    {SDL_SCANCODE_SLEEP, 0x5F, true, 0},
};

// The keypad's dual keys: one scan code, a digit key with Num Lock on and
// a cursor key with it off.
struct PadEntry {
    SDL_Scancode sc;
    std::uint8_t scan;
    std::uint8_t vk_on;
    std::uint8_t vk_off;
};

constexpr PadEntry kPad[] = {
    {SDL_SCANCODE_KP_7, 0x47, kVkNumpad0 + 7, kVkHome},
    {SDL_SCANCODE_KP_8, 0x48, kVkNumpad0 + 8, kVkUp},
    {SDL_SCANCODE_KP_9, 0x49, kVkNumpad0 + 9, kVkPrior},
    {SDL_SCANCODE_KP_4, 0x4B, kVkNumpad0 + 4, kVkLeft},
    {SDL_SCANCODE_KP_5, 0x4C, kVkNumpad0 + 5, kVkClear},
    {SDL_SCANCODE_KP_6, 0x4D, kVkNumpad0 + 6, kVkRight},
    {SDL_SCANCODE_KP_1, 0x4F, kVkNumpad0 + 1, kVkEnd},
    {SDL_SCANCODE_KP_2, 0x50, kVkNumpad0 + 2, kVkDown},
    {SDL_SCANCODE_KP_3, 0x51, kVkNumpad0 + 3, kVkNext},
    {SDL_SCANCODE_KP_0, 0x52, kVkNumpad0 + 0, kVkInsert},
    {SDL_SCANCODE_KP_PERIOD, 0x53, kVkDecimal, kVkDelete},
};

struct Table {
    std::array<Entry, SDL_NUM_SCANCODES> by_sc{};
    constexpr Table() {
        for (const Entry& e : kKeys) by_sc[e.sc] = e;
    }
};

constexpr Table kTable;

}  // namespace

PcKey pc_key(SDL_Scancode sc, SDL_Keycode kc, bool num_lock) {
    if (sc <= SDL_SCANCODE_UNKNOWN || sc >= SDL_NUM_SCANCODES) return {0, false, 0};
    for (const PadEntry& p : kPad)
        if (p.sc == sc) return {p.scan, false, num_lock ? p.vk_on : p.vk_off};
    const Entry& e = kTable.by_sc[sc];
    PcKey k{e.scan, e.extended, e.vk};
    if (kc >= 'a' && kc <= 'z')
        k.vk = static_cast<std::uint8_t>(kc - 'a' + 'A');
    else if (k.vk >= 'A' && k.vk <= 'Z' && kc > 0 && kc < 0x80)
        k.vk = 0xDF;  // a letter's place that types a sign here; on a non-Latin
                      // layout the letter of the place stays, for Control+C
    return k;
}

std::uint32_t key_lparam(const PcKey& k) {
    return 1u | (std::uint32_t{k.scan} << 16) | (k.extended ? 1u << 24 : 0u);
}

}  // namespace yalo::sdl
