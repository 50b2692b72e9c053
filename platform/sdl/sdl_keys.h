// Key translation for the SDL backend: SDL scan codes and key codes to the
// PC set-1 scan codes and virtual keys that the platform's key messages carry.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace yalo::sdl {

// The key identity a key-down message carries. scan is 0 for keys that have
// no PC set-1 code; extended is set for the keys that send the E0 prefix.
struct PcKey {
    std::uint8_t scan;
    bool extended;
    std::uint8_t vk;
};

// Physical key and layout key to the PC key. num_lock decides the virtual
// key of the keypad's digit keys (digits while on, cursor keys while off);
// their scan code is the same either way. Unknown keys give {0, false, 0}.
PcKey pc_key(SDL_Scancode sc, SDL_Keycode kc, bool num_lock);

// The message's long parameter: repeat count 1, scan code in bits 16-23,
// extended bit 24.
std::uint32_t key_lparam(const PcKey& k);

}  // namespace yalo::sdl
