// Key conversion: platform key messages to the toolkit's key codes, and the
// modifier state that key and pointer events carry.
#pragma once

#include <cstdint>

#include "yalo.h"  // YGetKeyboardState

// The toolkit key code of a key-down (virtual key vk, long parameter with the
// scan code in bits 16-23 and the extended bit 24), or 0 when the key is to
// be left to character translation (or gives nothing at all).
CARD16 ConvertKey(CARD32 vk, CARD32 lparam);

// The modifier state that ConvertKey and YGetKeyboardState report.
struct MSG_KEY_STATE {
    bool have;             // false: read the platform's live state
    std::uint16_t state;   // PLAT_STATE_* bits of the message being handled
};
// Makes the state carried by a platform message the reported one, as the
// platform's key state follows the message queue (keys scripted or typed
// ahead are converted with the modifiers they were pressed with); returns
// the state before, for PopMessageKeyState once the message is handled.
MSG_KEY_STATE PushMessageKeyState(std::uint16_t plat_state);
void PopMessageKeyState(MSG_KEY_STATE previous);
