// SDL 2.26 finds the keys of a virtual keyboard (wtype, an on-screen
// keyboard) by looking each one up in the keyboard's keymap, in the layout
// it last heard of. A keymap that arrives while typing (every virtual
// keyboard brings its own, and so does a switch of layouts) leaves that
// layout unknown until the next modifier event, and SDL asks for the
// invalid layout number, on which libxkbcommon 1.5 reads outside the key and
// the program crashes. The module's own definition of the function is found
// first for SDL's calls (the module comes before libxkbcommon in the search
// order of its dependencies); it asks for the first layout instead, as SDL
// does for a keymap it has just been given.
#include <dlfcn.h>

#include <cstdint>

struct xkb_keymap;

extern "C" int xkb_keymap_key_get_syms_by_level(xkb_keymap* keymap, std::uint32_t key, std::uint32_t layout,
                                                std::uint32_t level, const std::uint32_t** syms_out) {
    using Fn = int (*)(xkb_keymap*, std::uint32_t, std::uint32_t, std::uint32_t, const std::uint32_t**);
    static const Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "xkb_keymap_key_get_syms_by_level"));
    constexpr std::uint32_t kLayoutInvalid = 0xFFFFFFFFu;
    if (!keymap || !real) {
        if (syms_out) *syms_out = nullptr;
        return 0;
    }
    return real(keymap, key, layout == kLayoutInvalid ? 0 : layout, level, syms_out);
}
