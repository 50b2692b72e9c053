// Logical palettes and the emulated 256-entry system palette. Pixels of
// palette surfaces hold system indices; presenting looks them up, so changing
// a system entry recolours every pixel drawn with it without a redraw.
#include <algorithm>
#include <climits>

#include "internal.h"

namespace {

// system palette state
struct SysEntry {
    std::uint8_t r = 0, g = 0, b = 0;
    bool fixed = false;     // one of the 20 colours the display always has
    bool reserved = false;  // held by an animation entry, never shared
    int users = 0;          // logical palette entries mapped here
};
SysEntry sys[256];
std::uint32_t sys_xrgb[256];

// The colours a palette display keeps for itself: 10 at each end.
const std::uint8_t fixed_low[10][3] = {{0, 0, 0},     {128, 0, 0},   {0, 128, 0},     {128, 128, 0},
                                       {0, 0, 128},   {128, 0, 128}, {0, 128, 128},   {192, 192, 192},
                                       {192, 220, 192}, {166, 202, 240}};
const std::uint8_t fixed_high[10][3] = {{255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},
                                        {0, 255, 0},     {255, 255, 0},   {0, 0, 255},     {255, 0, 255},
                                        {0, 255, 255},   {255, 255, 255}};

void set_sys(int i, int r, int g, int b) {
    sys[i].r = std::uint8_t(r);
    sys[i].g = std::uint8_t(g);
    sys[i].b = std::uint8_t(b);
    sys_xrgb[i] = std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b);
}

bool in_use(int i) { return sys[i].fixed || sys[i].users > 0; }

int dist(int r1, int g1, int b1, int r2, int g2, int b2) {
    return (r1 - r2) * (r1 - r2) + (g1 - g2) * (g1 - g2) + (b1 - b2) * (b1 - b2);
}

int nearest_in_use(int r, int g, int b) {
    int best = 0, bd = INT_MAX;
    for (int i = 0; i < 256; ++i) {
        if (!in_use(i)) continue;
        int d = dist(r, g, b, sys[i].r, sys[i].g, sys[i].b);
        if (d < bd) { bd = d; best = i; }
    }
    return best;
}

int free_entry() {
    for (int i = 10; i < 246; ++i)
        if (!in_use(i)) return i;
    return -1;
}

void unmap(PlatPalette* p, int i) {
    int s = p->map[std::size_t(i)];
    if (s >= 0 && !sys[s].fixed && --sys[s].users == 0) sys[s].reserved = false;
    p->map[std::size_t(i)] = -1;
}

// Whether entry i of p is still shown by its system entry.
bool mapped_ok(const PlatPalette* p, int i) {
    int s = p->map[std::size_t(i)];
    if (s < 0) return false;
    const PlatPaletteEntry& e = p->entries[std::size_t(i)];
    if ((e.flags & PLAT_PE_RESERVED) != 0) return sys[s].reserved;
    return !sys[s].reserved && sys[s].r == e.red && sys[s].g == e.green && sys[s].b == e.blue;
}

// Recolours every palette window at once, as the hardware would.
void repaint_palette_windows() {
    for (auto& [id, w] : g_plat.windows)
        if (w->surf.indexed) w->surf.mark({0, 0, w->surf.width, w->surf.height});
    present_dirty();
}

}  // namespace

void syspal_reset() {
    for (int i = 0; i < 256; ++i) {
        sys[i] = SysEntry{};
        set_sys(i, 0, 0, 0);
    }
    for (int i = 0; i < 10; ++i) {
        set_sys(i, fixed_low[i][0], fixed_low[i][1], fixed_low[i][2]);
        set_sys(246 + i, fixed_high[i][0], fixed_high[i][1], fixed_high[i][2]);
        sys[i].fixed = sys[246 + i].fixed = true;
    }
}

PlatColor syspal_color(int i) { return PLAT_RGB(sys[i & 255].r, sys[i & 255].g, sys[i & 255].b); }
int syspal_nearest(PlatColor c) { return nearest_in_use(int(c & 0xFF), int(c >> 8 & 0xFF), int(c >> 16 & 0xFF)); }
const std::uint32_t* syspal_xrgb() { return sys_xrgb; }

void syspal_release(PlatPalette* p) {
    for (int i = 0; i < int(p->map.size()); ++i) unmap(p, i);
}

PlatPalette* plat_palette_create(const PlatPaletteEntry* entries, int n) {
    if (n < 0 || n > 256) return nullptr;
    auto* p = new PlatPalette;
    p->entries.assign(entries, entries + n);
    p->map.assign(std::size_t(n), -1);
    return p;
}

void plat_palette_destroy(PlatPalette* p) {
    if (!p) return;
    syspal_release(p);
    delete p;
}

int plat_palette_entry_count(const PlatPalette* p) { return p ? int(p->entries.size()) : 0; }

void plat_palette_set_entries(PlatPalette* p, int start, int n, const PlatPaletteEntry* e) {
    if (!p) return;
    for (int i = 0; i < n; ++i)
        if (start + i >= 0 && start + i < int(p->entries.size())) p->entries[std::size_t(start + i)] = e[i];
}

void plat_palette_get_entries(const PlatPalette* p, int start, int n, PlatPaletteEntry* e) {
    if (!p) return;
    for (int i = 0; i < n; ++i)
        e[i] = start + i >= 0 && start + i < int(p->entries.size()) ? p->entries[std::size_t(start + i)]
                                                                    : PlatPaletteEntry{0, 0, 0, 0};
}

void plat_palette_animate(PlatPalette* p, int start, int n, const PlatPaletteEntry* e) {
    if (!p) return;
    bool changed = false;
    for (int i = 0; i < n; ++i) {
        int k = start + i;
        if (k < 0 || k >= int(p->entries.size())) continue;
        PlatPaletteEntry& cur = p->entries[std::size_t(k)];
        if (!(cur.flags & PLAT_PE_RESERVED)) continue;  // only animation entries change in place
        cur.red = e[i].red;
        cur.green = e[i].green;
        cur.blue = e[i].blue;
        int s = p->map[std::size_t(k)];
        if (g_plat.palette_display && s >= 0 && sys[s].reserved) {
            set_sys(s, cur.red, cur.green, cur.blue);
            changed = true;
        }
    }
    if (changed) repaint_palette_windows();
}

int plat_palette_nearest_index(const PlatPalette* p, PlatColor c) {
    if (!p || p->entries.empty()) return 0;
    int r = int(c & 0xFF), g = int(c >> 8 & 0xFF), b = int(c >> 16 & 0xFF);
    int best = 0, bd = INT_MAX;
    for (int i = 0; i < int(p->entries.size()); ++i) {
        const PlatPaletteEntry& e = p->entries[std::size_t(i)];
        int d = dist(r, g, b, e.red, e.green, e.blue);
        if (d < bd) { bd = d; best = i; }
    }
    return best;
}

// Maps every entry of p into the system palette: a reserved entry gets a
// system entry of its own; others share an equal colour, take a free entry or,
// when the system palette is full, the nearest colour.
int palette_realize(PlatPalette* p) {
    if (!p || !g_plat.palette_display) return 0;
    int changed = 0;
    for (int i = 0; i < int(p->entries.size()); ++i) {
        if (mapped_ok(p, i)) continue;
        unmap(p, i);
        const PlatPaletteEntry& e = p->entries[std::size_t(i)];
        int s = -1;
        if (!(e.flags & PLAT_PE_RESERVED)) {
            for (int k = 0; k < 256 && s < 0; ++k)
                if (in_use(k) && !sys[k].reserved && sys[k].r == e.red && sys[k].g == e.green &&
                    sys[k].b == e.blue)
                    s = k;
        }
        if (s < 0) {
            s = free_entry();
            if (s >= 0) {
                set_sys(s, e.red, e.green, e.blue);
                sys[s].reserved = (e.flags & PLAT_PE_RESERVED) != 0;
            }
        }
        if (s < 0) s = nearest_in_use(e.red, e.green, e.blue);
        if (!sys[s].fixed) ++sys[s].users;
        p->map[std::size_t(i)] = s;
        ++changed;
    }
    return changed;
}

// Pixel value for a palette-index colour on an indexed surface.
int palette_system_index(PlatPalette* p, int i) {
    if (!p || i < 0 || i >= int(p->entries.size())) return 0;
    int s = p->map[std::size_t(i)];
    if (s >= 0) return s;
    const PlatPaletteEntry& e = p->entries[std::size_t(i)];
    return nearest_in_use(e.red, e.green, e.blue);
}

PlatColor plat_nearest_color(PlatColor c) {
    if (!g_plat.palette_display) return c & 0xFFFFFF;
    return syspal_color(syspal_nearest(c));
}
