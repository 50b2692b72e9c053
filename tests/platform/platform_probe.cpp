// platform_probe: opens one window on the display backend YALO_BACKEND names
// (the default one otherwise), draws every primitive and a line in each of
// the toolkit's eight fixed fonts, and prints every message its window
// procedure receives, one per line. Escape or the close box ends it.
//
//   platform_probe [x y] [dialog]
//
// x y: the client area's top-left corner on the screen. "dialog" adds a
// second window, shown last, that behaves as a modal dialog: the main window
// refuses activation (and beeps) while it is up; its lines start with "dialog".
//
// Space beeps, Control+C copies a two-line text, Control+V prints the
// clipboard. Button 3 takes the pointer capture while held, so motion outside the
// window shows up in client coordinates. Used by the real-window test, and
// a quick way to see what a new display or keyboard delivers.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform.h"

namespace {

constexpr int kWidth = 560;
constexpr int kHeight = 400;

struct FixedFont {
    const char* family;
    int height;
};
// The toolkit's fixed fonts 0 to 7.
constexpr FixedFont kFonts[8] = {{"Courier new", 18}, {"Courier new", 15}, {"Courier new", 18},
                                 {"Courier", 22},     {"Times", 18},       {"Times", 22},
                                 {"Arial", 16},       {"Arial", 22}};
PlatFont* fonts[8];

const char* kind_name(PlatMsgKind k) {
    switch (k) {
        case PLAT_MSG_MOVE: return "move";
        case PLAT_MSG_SIZE: return "size";
        case PLAT_MSG_FOCUS_IN: return "focus_in";
        case PLAT_MSG_FOCUS_OUT: return "focus_out";
        case PLAT_MSG_PAINT: return "paint";
        case PLAT_MSG_CLOSE: return "close";
        case PLAT_MSG_KEY_DOWN: return "key_down";
        case PLAT_MSG_SYS_KEY_DOWN: return "sys_key_down";
        case PLAT_MSG_KEY_UP: return "key_up";
        case PLAT_MSG_CHAR: return "char";
        case PLAT_MSG_MOUSE_MOVE: return "mouse_move";
        case PLAT_MSG_BUTTON_DOWN: return "button_down";
        case PLAT_MSG_BUTTON_UP: return "button_up";
        case PLAT_MSG_MOUSE_ACTIVATE: return "mouse_activate";
        case PLAT_MSG_CLIPBOARD_LOST: return "clipboard_lost";
        case PLAT_MSG_PALETTE_CHANGED: return "palette_changed";
        case PLAT_MSG_TIMER: return "timer";
        case PLAT_MSG_QUIT: return "quit";
        case PLAT_MSG_DESTROY: return "destroy";
        default: return "unknown";
    }
}

void print_message(const PlatMsg* m) {
    const char* name = kind_name(m->kind);
    switch (m->kind) {
        case PLAT_MSG_KEY_DOWN:
        case PLAT_MSG_SYS_KEY_DOWN:
        case PLAT_MSG_KEY_UP:
            std::printf("%s vk=0x%02x scan=0x%02x ext=%d state=0x%04x\n", name, unsigned(m->wparam),
                        unsigned(plat_key_scan(m->lparam)), int(plat_key_extended(m->lparam)),
                        unsigned(m->state));
            break;
        case PLAT_MSG_CHAR:
            std::printf("%s ch=0x%02x scan=0x%02x state=0x%04x\n", name, unsigned(m->wparam),
                        unsigned(plat_key_scan(m->lparam)), unsigned(m->state));
            break;
        case PLAT_MSG_MOUSE_MOVE:
        case PLAT_MSG_BUTTON_DOWN:
        case PLAT_MSG_BUTTON_UP:
            std::printf("%s button=%u x=%d y=%d state=0x%04x\n", name,
                        unsigned(m->kind == PLAT_MSG_MOUSE_MOVE ? 0 : m->wparam), m->x, m->y,
                        unsigned(m->state));
            break;
        case PLAT_MSG_PAINT:
            std::printf("%s x=%d y=%d w=%d h=%d\n", name, m->x, m->y, m->w, m->h);
            break;
        case PLAT_MSG_MOVE:
        case PLAT_MSG_SIZE:
            std::printf("%s x=%d y=%d\n", name, m->x, m->y);
            break;
        default:
            std::printf("%s wparam=0x%x\n", name, unsigned(m->wparam));
            break;
    }
}

// ------------------------------------------------------------ drawing

// A 24-bit image of four coloured quadrants (red, green / blue, yellow from
// the top), stored bottom-up as device-independent bitmaps are.
constexpr int kImage = 32;
std::uint8_t image24[kImage * kImage * 3];
// A 1-bit 16x16 checkerboard of 4-pixel squares, black and white.
std::uint8_t image1[16 * 4];
constexpr std::uint8_t kMono[8] = {0, 0, 0, 0, 255, 255, 255, 0};

void make_images() {
    for (int y = 0; y < kImage; ++y) {
        for (int x = 0; x < kImage; ++x) {
            bool top = y < kImage / 2, left = x < kImage / 2;
            std::uint8_t r = (top && left) || (!top && !left) ? 255 : 0;
            std::uint8_t g = (top && !left) || (!top && !left) ? 255 : 0;
            std::uint8_t b = !top && left ? 255 : 0;
            std::uint8_t* p = &image24[((kImage - 1 - y) * kImage + x) * 3];
            p[0] = b, p[1] = g, p[2] = r;
        }
    }
    for (int y = 0; y < 16; ++y) {
        std::uint8_t* row = &image1[(15 - y) * 4];
        for (int x = 0; x < 16; ++x)
            if (((x / 4) + (y / 4)) % 2) row[x / 8] |= std::uint8_t(0x80 >> (x % 8));
    }
}

void draw_all(PlatDC* dc) {
    const PlatColor white = PLAT_RGB(255, 255, 255), black = PLAT_RGB(0, 0, 0);
    plat_dc_set_brush(dc, white);
    plat_fill_rect(dc, 0, 0, kWidth, kHeight);

    plat_dc_set_pen(dc, black);
    plat_draw_line(dc, 10, 10, 110, 60);
    plat_dc_set_pen(dc, PLAT_RGB(255, 0, 0));
    plat_draw_box(dc, 130, 10, 80, 50);
    plat_dc_set_brush(dc, PLAT_RGB(0, 0, 255));
    plat_fill_rect(dc, 230, 10, 80, 50);
    plat_dc_set_pen(dc, PLAT_RGB(0, 128, 0));
    plat_dc_set_brush(dc, PLAT_RGB(0, 200, 0));
    const PlatPoint triangle[3] = {{330, 60}, {380, 10}, {430, 60}};
    plat_fill_polygon(dc, triangle, 3);

    plat_dc_set_pen(dc, black);
    plat_draw_ellipse(dc, 60, 120, 50, 30, false);
    plat_dc_set_brush(dc, PLAT_RGB(255, 0, 255));
    plat_draw_ellipse(dc, 180, 120, 50, 30, true);
    plat_draw_arc(dc, 300, 130, 40, 0, 90);
    plat_dc_set_brush(dc, PLAT_RGB(255, 128, 0));
    plat_draw_pie(dc, 400, 130, 40, 0, 90);

    const PlatDib dib24 = {kImage, kImage, 24, kImage * 3, image24, nullptr, 0};
    plat_draw_dib(dc, &dib24, 0, 0, kImage, kImage, 470, 90);
    const PlatDib dib1 = {16, 16, 1, 4, image1, kMono, 2};
    plat_draw_dib(dc, &dib1, 0, 0, 16, 16, 520, 90);

    plat_dc_set_text_color(dc, black);
    plat_dc_set_bk_mode(dc, PLAT_BK_TRANSPARENT);
    int y = 180;
    for (int i = 0; i < 8; ++i) {
        if (!fonts[i]) continue;
        char line[80];
        int n = std::snprintf(line, sizeof line, "%d %s %d: The quick brown fox 0123", i,
                              kFonts[i].family, kFonts[i].height);
        plat_dc_select_font(dc, fonts[i]);
        plat_draw_text(dc, 10, y, line, n);
        y += plat_font_cell_height(fonts[i]);
    }
}

// ------------------------------------------------------------ window procedure

// Esc ends the probe; Space beeps; Control+C puts a text on the clipboard
// and Control+V prints what the clipboard holds.
void on_key(const PlatMsg* m) {
    const bool control = (m->state & PLAT_STATE_CONTROL) != 0;
    if (m->wparam == PLAT_VK_ESCAPE) {
        plat_post_quit(0);
    } else if (m->wparam == PLAT_VK_SPACE) {
        plat_beep();
    } else if (control && m->wparam == 'C') {
        plat_clipboard_set_text(m->window, "probe clipboard\nsecond line");
    } else if (control && m->wparam == 'V') {
        const char* text = plat_clipboard_text();
        std::printf("clipboard ");
        for (const char* p = text ? text : ""; *p; ++p) {
            if (*p == '\n')
                std::fputs("\\n", stdout);
            else
                std::putchar(*p);
        }
        std::putchar('\n');
    }
}

// With "dialog" on the command line: a second window, shown last, that acts
// as a modal dialog: the main window refuses to be activated while it is up.
PlatWindow dialog = 0;

std::intptr_t probe_proc(const PlatMsg* m) {
    if (m->window == dialog) std::printf("dialog ");
    print_message(m);
    switch (m->kind) {
        case PLAT_MSG_MOUSE_ACTIVATE:
            if (dialog && m->window != dialog) {
                plat_beep();
                return PLAT_REFUSE;
            }
            return 0;
        case PLAT_MSG_PAINT: {
            PlatRect r;
            PlatDC* dc = plat_begin_paint(m->window, &r);
            if (dc) {
                draw_all(dc);
                plat_end_paint(m->window, dc);
            }
            return 0;
        }
        case PLAT_MSG_KEY_DOWN:
            on_key(m);
            return 0;
        case PLAT_MSG_BUTTON_DOWN:
            if (m->wparam == 3) plat_set_capture(m->window);
            return 0;
        case PLAT_MSG_BUTTON_UP:
            if (m->wparam == 3) plat_release_capture();
            return 0;
        case PLAT_MSG_CLOSE:
            plat_post_quit(0);
            return 0;
        default:
            return plat_default_proc(m);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    int x = 40, y = 40;
    const bool with_dialog = argc > 1 && std::strcmp(argv[argc - 1], "dialog") == 0;
    if (with_dialog) --argc;
    if (argc == 3) {
        x = std::atoi(argv[1]);
        y = std::atoi(argv[2]);
    } else if (argc != 1) {
        std::fprintf(stderr, "usage: %s [x y] [dialog]\n", argv[0]);
        return 2;
    }
    if (!plat_open(nullptr)) return 1;
    std::printf("backend %s\n", plat_backend_name());
    make_images();
    for (int i = 0; i < 8; ++i) fonts[i] = plat_font_create(kFonts[i].family, kFonts[i].height, 400, false);

    PlatWindowDesc desc{"platform probe", PLAT_WIN_FRAME, probe_proc, nullptr, x, y, kWidth, kHeight};
    PlatWindow w = plat_window_create(&desc);
    if (!w) {
        std::fprintf(stderr, "platform_probe: no window\n");
        plat_close();
        return 1;
    }
    // a cursor of our own over the window: the platform's path for made cursors
    PlatCursor* cursor = plat_cursor_create(16, 16, 8, 8);
    plat_set_cursor(w, cursor);
    plat_window_show(w, true);
    plat_update_window(w);
    if (with_dialog) {
        PlatWindowDesc d{"platform probe dialog", PLAT_WIN_FRAME, probe_proc, nullptr,
                         x + kWidth + 20, y, 200, 100};
        dialog = plat_window_create(&d);
        plat_window_show(dialog, true);
        plat_update_window(dialog);
    }
    std::printf("ready\n");

    PlatMsg m;
    while (plat_get_message(&m)) {
        if (m.kind == PLAT_MSG_KEY_DOWN || m.kind == PLAT_MSG_SYS_KEY_DOWN) plat_translate_message(&m);
        plat_dispatch_message(&m);
    }
    if (dialog) plat_window_destroy(dialog);
    plat_window_destroy(w);
    plat_cursor_destroy(cursor);
    for (PlatFont* f : fonts)
        if (f) plat_font_destroy(f);
    plat_close();
    return 0;
}
