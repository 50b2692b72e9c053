// Key conversion: scan codes of the PC keyboard to toolkit key codes.
#include "backend/keys.h"

#include "platform.h"

namespace {

// modifier state of the message being handled; live state when not set
bool have_msg_state = false;
std::uint16_t msg_state = 0;

std::uint16_t held() {
    return have_msg_state ? msg_state : plat_key_state();
}

bool numlock_on() { return (plat_key_state() & PLAT_STATE_NUMLOCK) != 0; }

// The cursor block (Home .. Delete) shared by the grey keys and the keypad.
bool is_cursor_block(CARD32 c) {
    switch (c) {
    case KEY_HOME: case KEY_UP: case KEY_PAGE_UP: case KEY_LEFT: case KEY_RIGHT:
    case KEY_END: case KEY_DOWN: case KEY_PAGE_DOWN: case KEY_INSERT: case KEY_DELETE:
        return true;
    default:
        return false;
    }
}

// Scan code of the key that carries each letter on the PC keyboard. Letter
// combinations follow the letter the layout types, not the key's place, so
// Control+C copies on any layout and the codes stay those of that letter.
constexpr CARD32 letter_scan[26] = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
};

bool is_function_key(CARD32 c) {
    return (c >= KEY_F1 && c <= KEY_F10) || c == KEY_F11 || c == KEY_F12;
}

}  // namespace

MSG_KEY_STATE PushMessageKeyState(std::uint16_t plat_state) {
    MSG_KEY_STATE before{have_msg_state, msg_state};
    have_msg_state = true;
    msg_state = plat_state;
    return before;
}

void PopMessageKeyState(MSG_KEY_STATE previous) {
    have_msg_state = previous.have;
    msg_state = previous.state;
}

CARD16 YGetKeyboardState() {
    std::uint16_t s = held();
    CARD16 r = 0;
    if (s & PLAT_STATE_SHIFT) r |= STATE_SHIFT;
    if (s & PLAT_STATE_CONTROL) r |= STATE_CONTROL;
    if (s & PLAT_STATE_ALT) r |= STATE_ALT;
    return r;
}

CARD16 ConvertKey(CARD32 vk, CARD32 lparam) {
    CARD32 s = lparam >> 16 & 0xFF;
    CARD32 c = s * 256;
    std::uint16_t st = held();
    bool control = (st & PLAT_STATE_CONTROL) != 0;
    bool alt = (st & PLAT_STATE_ALT) != 0;

    const bool letter = vk >= 'A' && vk <= 'Z';
    if (letter) c = letter_scan[vk - 'A'] * 256;
    if (letter && control) return CARD16(c + vk - 0x40);
    if (alt) {
        if (vk == ' ') return 0;
        if (vk == '0') return KEY_ALT_0;
        if (vk >= '1' && vk <= '9') return CARD16(KEY_ALT_0 + (vk - '0'));
        if (c == (KEY_TAB & 0xFF00)) return CARD16(vk);
        return CARD16(c);
    }
    switch (c) {
    case KEY_ESC & 0xFF00: return KEY_ESC;
    case KEY_BACKSPACE & 0xFF00: return KEY_BACKSPACE;
    case KEY_TAB & 0xFF00: return KEY_TAB;
    case KEY_ENTER & 0xFF00: return KEY_ENTER;
    default: break;
    }
    if (is_function_key(c)) return CARD16(control ? c + KEY_CONTROL_FN : c);
    if (is_cursor_block(c)) {
        if (lparam >> 24 & 1) return CARD16(c);
        return numlock_on() ? 0 : CARD16(c);
    }
    return 0;
}
