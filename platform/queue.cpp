// The program's message queue: posted and input messages, paints and timer
// ticks made on demand, translate and dispatch; the input the backends feed
// in; opening and closing the platform; clock, beep, clipboard.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <string>
#include <utility>

#include "internal.h"

namespace {

// plat_clipboard_text returns a pointer into this string, so that pointer stays good only until
// the next plat_clipboard_text call or plat_close, which clears it.
std::string clip_latin1;  // what plat_clipboard_text hands out

// Without a backend the clock reads 0, so a timer started then gets a due time of just its
// interval.
std::uint64_t now() { return g_plat.backend ? g_plat.backend->clock_ms(g_plat.backend) : 0; }

// A paint for the first visible window with an invalid rectangle.
bool next_paint(PlatMsg* m) {
    // Windows are tried in zorder order, and only the first visible one with a non-empty invalid
    // rectangle is reported. The rectangle is not cleared here, so a window keeps getting paints
    // until something validates it. Example: invalid {10, 20, 110, 70} gives x 10, y 20, w 100, h
    // 50.
    for (PlatWindow id : g_plat.zorder) {
        WindowRec* w = find_window(id);
        if (!w || !w->visible || rect_empty(w->invalid)) continue;
        *m = make_msg(id, PLAT_MSG_PAINT);
        m->x = w->invalid.left;
        m->y = w->invalid.top;
        m->w = w->invalid.right - w->invalid.left;
        m->h = w->invalid.bottom - w->invalid.top;
        return true;
    }
    return false;
}

// The earliest due timer; a removed tick restarts its period (ticks never pile up).
bool next_timer(PlatMsg* m, bool remove) {
    // Of all due timers, the one with the smallest due time wins, and a tie goes to the earlier
    // one in the vector. On removal the next due time counts from now, not from the old due time.
    // Example: a 100 ms timer due at 1000 and taken at 1350 is next due at 1450, so it gives one
    // tick, not three catch-up ticks. A peek (remove false) leaves due untouched, so the same tick
    // shows again.
    std::uint64_t t = now();
    Timer* best = nullptr;
    for (Timer& tm : g_plat.timers)
        if (tm.due <= t && (!best || tm.due < best->due)) best = &tm;
    if (!best) return false;
    *m = make_msg(0, PLAT_MSG_TIMER);
    m->wparam = std::uint32_t(best->id);
    if (remove) best->due = t + best->interval;
    return true;
}

// One message without waiting: queued ones first, then paints, then ticks.
bool take(PlatMsg* m, bool remove) {
    // The backend is pumped with no wait only when the queue is empty, so queued messages go out
    // before new input is read.
    if (g_plat.queue.empty() && g_plat.backend) g_plat.backend->pump(g_plat.backend, 0);
    if (!g_plat.queue.empty()) {
        *m = g_plat.queue.front();
        if (remove) g_plat.queue.pop_front();
        return true;
    }
    return next_paint(m) || next_timer(m, remove);
}

// Returns -1 with no timers, 0 when one is already due, and otherwise the milliseconds to the
// earliest. That value is capped at 2^30 so it fits an int.
int ms_to_next_timer() {
    if (g_plat.timers.empty()) return -1;
    std::uint64_t t = now(), due = UINT64_MAX;
    for (const Timer& tm : g_plat.timers) due = std::min(due, tm.due);
    return due <= t ? 0 : int(std::min<std::uint64_t>(due - t, 1u << 30));
}

// Control characters, DEL and anything above Latin-1 become 0, which means no character.
void keep_printable(std::uint16_t* ch) {
    if (*ch < 0x20 || *ch == 0x7F || *ch > 0xFF) *ch = 0;
}

}  // namespace

// All other fields start at zero. The modifier and button state and the clock are those at the
// moment the message is made, not when it is handled.
PlatMsg make_msg(PlatWindow w, PlatMsgKind kind) {
    PlatMsg m{};
    m.window = w;
    m.kind = kind;
    m.state = current_state();
    m.time = now();
    return m;
}

// The activity counter grows with each change to the queue, so a caller can compare plat_activity
// values to see whether anything happened.
void queue_msg(const PlatMsg& m) {
    g_plat.queue.push_back(m);
    ++g_plat.activity;
}

// Button bits come straight from g_plat.buttons, and Shift, Control and Alt come from the held-key
// table.
std::uint16_t current_state() {
    std::uint16_t s = g_plat.buttons;
    if (g_plat.keys[PLAT_VK_SHIFT]) s |= PLAT_STATE_SHIFT;
    if (g_plat.keys[PLAT_VK_CONTROL]) s |= PLAT_STATE_CONTROL;
    if (g_plat.keys[PLAT_VK_MENU]) s |= PLAT_STATE_ALT;
    return s;
}

int plat_queue_length() { return int(g_plat.queue.size()); }
std::uint64_t plat_activity() { return g_plat.activity; }
void plat_note_activity() { ++g_plat.activity; }

// ---------------------------------------------------------------- open and close

bool plat_open(const char* backend) {
    // Once a backend is open, later calls return true and ignore the name asked for. The palette
    // display is on only when YALO_PALETTE is exactly "1", and the system palette is reset before
    // the backend is chosen.
    if (g_plat.backend) return true;
    const char* pal = std::getenv("YALO_PALETTE");
    g_plat.palette_display = pal && std::strcmp(pal, "1") == 0;
    syspal_reset();
    PlatBackend* b = plat_select_backend(backend);
    if (!b) return false;
    g_plat.backend = b;
    g_plat.scale = b->scale > 0 ? b->scale : 1;
    g_plat.no_pixels = std::strcmp(b->name, "headless") == 0 && !plat_headless_pixels_kept();
    return true;
}

// Works only on an open headless backend with no windows. The new backend is made before the old
// one is destroyed, and scale and no_pixels are then set again from it.
bool plat_headless_reopen() {
    if (!g_plat.backend || std::strcmp(g_plat.backend->name, "headless") != 0 || !g_plat.windows.empty())
        return false;
    PlatBackend* b = plat_headless_create();
    g_plat.backend->destroy(g_plat.backend);
    g_plat.backend = b;
    g_plat.scale = b->scale > 0 ? b->scale : 1;
    g_plat.no_pixels = !plat_headless_pixels_kept();
    return true;
}

// Windows are destroyed one by one from the map's start, as each destroy takes its window out of
// the map. Only then is the backend destroyed and the whole state reset.
void plat_close() {
    if (!g_plat.backend) return;
    while (!g_plat.windows.empty()) plat_window_destroy(g_plat.windows.begin()->first);
    g_plat.backend->destroy(g_plat.backend);
    g_plat = PlatState{};
    clip_latin1.clear();
    font_shutdown();
}

const char* plat_backend_name() { return g_plat.backend ? g_plat.backend->name : ""; }

// Both sizes are 0 without a backend, and either pointer may be null.
void plat_screen_size(int* w, int* h) {
    int sw = 0, sh = 0;
    if (g_plat.backend) g_plat.backend->screen_size(g_plat.backend, &sw, &sh);
    if (w) *w = sw;
    if (h) *h = sh;
}

int plat_bits_per_pixel() { return g_plat.palette_display ? 8 : 32; }
int plat_palette_size() { return g_plat.palette_display ? 256 : 0; }

// ---------------------------------------------------------------- messages

bool plat_get_message(PlatMsg* m) {
    // A QUIT message is stored in m and gives false, and one is made up when the backend is gone.
    // When nothing is waiting, the screen is brought up to date first. The wait then lasts only
    // until the next timer is due, so ticks are not late.
    for (;;) {
        if (take(m, true)) return m->kind != PLAT_MSG_QUIT;
        if (!g_plat.backend) {
            *m = make_msg(0, PLAT_MSG_QUIT);
            return false;
        }
        present_dirty();  // nothing to do: make sure the screen is current before waiting
        g_plat.backend->pump(g_plat.backend, ms_to_next_timer());
    }
}

bool plat_peek_message(PlatMsg* m, bool remove) { return take(m, remove); }

// Only key-downs carrying a character make a CHAR. It goes to the queue's front so that it is the
// very next message, ahead of input queued after the key-down.
void plat_translate_message(const PlatMsg* m) {
    if (!m || (m->kind != PLAT_MSG_KEY_DOWN && m->kind != PLAT_MSG_SYS_KEY_DOWN) || m->ch == 0) return;
    PlatMsg c = *m;
    c.kind = PLAT_MSG_CHAR;
    c.wparam = m->ch;
    c.ch = 0;
    // the character comes next, before any later input
    g_plat.queue.push_front(c);
    ++g_plat.activity;
}

// Timer messages go to the timer's procedure by id, not to a window. A tick of a stopped timer
// does nothing, and a window without a procedure gets the default handling.
std::intptr_t plat_send_message(const PlatMsg* m) {
    if (!m) return 0;
    if (m->kind == PLAT_MSG_TIMER) {
        for (const Timer& t : g_plat.timers)
            if (t.id == int(m->wparam)) {
                t.proc(t.id, t.data);
                break;
            }
        return 0;
    }
    WindowRec* w = find_window(m->window);
    if (!w) return 0;
    return w->proc ? w->proc(m) : plat_default_proc(m);
}

std::intptr_t plat_dispatch_message(const PlatMsg* m) {
    std::intptr_t r = plat_send_message(m);
    present_dirty();
    return r;
}

std::intptr_t plat_default_proc(const PlatMsg* m) {
    if (!m) return 0;
    switch (m->kind) {
    // A null rectangle is passed to plat_validate.
    case PLAT_MSG_PAINT: plat_validate(m->window, nullptr); return 0;  // nothing to draw: stop asking
    case PLAT_MSG_CLOSE: plat_window_destroy(m->window); return 0;
    default: return 0;
    }
}

void plat_post_message(const PlatMsg* m) {
    if (m) queue_msg(*m);
}

// The code rides in wparam. Since the quit is queued behind pending messages, plat_get_message
// returns false only after those.
void plat_post_quit(int code) {
    PlatMsg m = make_msg(0, PLAT_MSG_QUIT);
    m.wparam = std::uint32_t(code);
    queue_msg(m);
}

// ---------------------------------------------------------------- timers and time

int plat_timer_start(unsigned ms, PlatTimerProc proc, void* data) {
    // A null procedure or a zero interval returns 0 and starts nothing. Ids come from a counter
    // that only grows, and the first tick is due one interval from now.
    if (!proc || ms == 0) return 0;
    int id = g_plat.next_timer++;
    g_plat.timers.push_back({id, ms, now() + ms, proc, data});
    return id;
}

// This can only bring a timer forward. Example: a timer due in 500 ms asked for 200 becomes due in
// 200, while asking for 800 leaves it at 500.
void plat_timer_due_in(int id, unsigned ms) {
    const std::uint64_t due = now() + ms;
    for (Timer& t : g_plat.timers)
        if (t.id == id && due < t.due) t.due = due;
}

// Timer messages for this id already in the queue are removed too, so none reach the program after
// the stop.
void plat_timer_stop(int id) {
    auto& t = g_plat.timers;
    t.erase(std::remove_if(t.begin(), t.end(), [id](const Timer& x) { return x.id == id; }), t.end());
    auto& q = g_plat.queue;
    q.erase(std::remove_if(q.begin(), q.end(),
                           [id](const PlatMsg& m) { return m.kind == PLAT_MSG_TIMER && int(m.wparam) == id; }),
            q.end());
}

std::uint64_t plat_clock_ms() { return now(); }

std::int64_t plat_wall_time() {
    // Without a backend clock, the C library's time() is used.
    if (g_plat.backend && g_plat.backend->wall_time) return g_plat.backend->wall_time(g_plat.backend);
    return std::int64_t(std::time(nullptr));
}

void plat_beep() {
    if (g_plat.backend) g_plat.backend->beep(g_plat.backend);
}

// ---------------------------------------------------------------- clipboard

namespace {

// Bytes below 0x80 pass as they are, and each other byte becomes two. Example: 0xE9 gives 0xC3
// (0xC0 | 3) then 0xA9 (0x80 | 0x29).
std::string latin1_to_utf8(const char* s) {
    std::string out;
    for (; *s; ++s) {
        unsigned char c = static_cast<unsigned char>(*s);
        if (c < 0x80) {
            out += char(c);
        } else {
            out += char(0xC0 | c >> 6);
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Code points of UTF-8 text; malformed bytes count as themselves.
template <class F>
void utf8_each(const char* s, F f) {
    // The lead byte's high bits choose how many continuation bytes follow. If one is missing (a
    // terminating NUL counts as missing), the lead byte alone is taken and the walk moves on by
    // one. Example: C3 A9 gives 3 << 6 | 0x29 = 0xE9. A byte below 0xC0 is taken alone.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(s);
    while (*p) {
        unsigned c = *p, n = 0;
        if (c >= 0xF0 && c < 0xF8) { c &= 0x07; n = 3; }
        else if (c >= 0xE0) { c &= 0x0F; n = 2; }
        else if (c >= 0xC0) { c &= 0x1F; n = 1; }
        unsigned k = 1;
        for (; k <= n && (p[k] & 0xC0) == 0x80; ++k) c = c << 6 | (p[k] & 0x3F);
        if (k <= n) { c = *p; k = 1; }  // broken sequence: take the byte
        f(c);
        p += k;
    }
}

}  // namespace

// The backend gets UTF-8. Ownership changes only if the backend accepted the text, and the
// previous owner hears CLIPBOARD_LOST only if it differs and still exists.
bool plat_clipboard_set_text(PlatWindow owner, const char* text) {
    if (!g_plat.backend || !text) return false;
    if (!g_plat.backend->clipboard_set(g_plat.backend, latin1_to_utf8(text).c_str())) return false;
    PlatWindow old = g_plat.clip_owner;
    g_plat.clip_owner = owner;
    if (old && old != owner && find_window(old)) queue_msg(make_msg(old, PLAT_MSG_CLIPBOARD_LOST));
    return true;
}

// Each code point above 0xFF becomes '?'. The result is overwritten by the next call.
const char* plat_clipboard_text() {
    if (!g_plat.backend) return nullptr;
    const char* u = g_plat.backend->clipboard_get(g_plat.backend);
    if (!u) return nullptr;
    clip_latin1.clear();
    utf8_each(u, [](unsigned c) { clip_latin1 += c <= 0xFF ? char(c) : '?'; });
    return clip_latin1.c_str();
}

void plat_message_box(const char* title, const char* text) {
    // A null title or text counts as empty. Without a backend box the message goes to stderr as
    // "title: text".
    std::string t = latin1_to_utf8(title ? title : ""), m = latin1_to_utf8(text ? text : "");
    if (g_plat.backend && g_plat.backend->message_box)
        g_plat.backend->message_box(g_plat.backend, t.c_str(), m.c_str());
    else
        std::fprintf(stderr, "%s: %s\n", t.c_str(), m.c_str());
}

// The backend calls this when the clipboard passes to someone else. The owner is cleared even if
// its window is gone, but only a live one is told.
void plat_input_clipboard_lost() {
    PlatWindow old = g_plat.clip_owner;
    g_plat.clip_owner = 0;
    if (old && find_window(old)) queue_msg(make_msg(old, PLAT_MSG_CLIPBOARD_LOST));
}

// ---------------------------------------------------------------- keyboard input

std::uint16_t plat_key_state() {
    // Mouse-button bits are dropped, and Num Lock is asked of the backend on each call.
    std::uint16_t s = current_state() & (PLAT_STATE_SHIFT | PLAT_STATE_CONTROL | PLAT_STATE_ALT);
    if (g_plat.backend && (g_plat.backend->lock_state(g_plat.backend) & PLAT_STATE_NUMLOCK)) s |= PLAT_STATE_NUMLOCK;
    return s;
}

bool plat_key_down(int vk) { return vk >= 0 && vk < 256 && g_plat.keys[vk]; }

void plat_input_key(int vk, int scan, bool extended, bool down, std::uint16_t ch) {
    // The key table is updated even when no window can take the key, so plat_key_down stays true
    // to the keyboard. Alt is read before the update: a key-down is a system one when Alt was
    // already held or is the key itself. The state is read after the update, so pressing Shift
    // carries Shift. A character is kept only without Control or Alt.
    if (vk <= 0 || vk > 255) return;
    bool alt_before = g_plat.keys[PLAT_VK_MENU];
    g_plat.keys[vk] = down;
    PlatWindow target = g_plat.focus ? g_plat.focus : g_plat.active;
    if (!find_window(target)) return;
    PlatMsgKind kind = !down ? PLAT_MSG_KEY_UP
                       : (alt_before || vk == PLAT_VK_MENU) ? PLAT_MSG_SYS_KEY_DOWN
                                                             : PLAT_MSG_KEY_DOWN;
    PlatMsg m = make_msg(target, kind);
    m.wparam = std::uint32_t(vk);
    m.lparam = plat_key_lparam(scan, extended);
    if (down && !(m.state & (PLAT_STATE_CONTROL | PLAT_STATE_ALT))) {
        m.ch = ch;
        keep_printable(&m.ch);
    }
    queue_msg(m);
}

namespace {

// Text typed on the focused window: each character goes to the key-down that
// typed it while that still waits (translate gives it out once), or else as
// a character message of its own. Text typed with AltGr also makes that
// key-down a plain key, even when the text cannot be shown as a character:
// it must not act as Alt + key.
void input_text(const char* utf8, bool altgr) {
    // The queue is searched from its back, skipping key-ups, and only the first other message is
    // looked at. Example: text "ab" after a queued key-down (ch 0) and key-up gives 'a' to the
    // key-down. 'b' then finds that key-down already holding a character and becomes a CHAR of its
    // own. An unshowable character (0) with AltGr still turns a waiting key-down plain but adds no
    // CHAR.
    if (!utf8) return;
    utf8_each(utf8, [altgr](unsigned c) {
        std::uint16_t ch = std::uint16_t(c <= 0xFF ? c : 0);
        keep_printable(&ch);
        if (!ch && !altgr) return;
        const std::uint16_t not_alt = std::uint16_t(~PLAT_STATE_ALT);
        for (auto it = g_plat.queue.rbegin(); it != g_plat.queue.rend(); ++it) {
            if (it->kind == PLAT_MSG_KEY_UP) continue;
            if ((it->kind == PLAT_MSG_KEY_DOWN || it->kind == PLAT_MSG_SYS_KEY_DOWN) && it->ch == 0) {
                if (altgr) {
                    it->kind = PLAT_MSG_KEY_DOWN;
                    it->state &= not_alt;
                    ++g_plat.activity;
                }
                it->ch = ch;
                return;
            }
            break;
        }
        if (!ch) return;
        PlatWindow target = g_plat.focus ? g_plat.focus : g_plat.active;
        if (!find_window(target)) return;
        PlatMsg m = make_msg(target, PLAT_MSG_CHAR);
        if (altgr) m.state &= not_alt;
        m.wparam = ch;
        queue_msg(m);
    });
}

}  // namespace

void plat_input_text(const char* utf8) { input_text(utf8, false); }

void plat_input_text_altgr(const char* utf8) { input_text(utf8, true); }

// ---------------------------------------------------------------- pointer input

namespace {

// A captured pointer goes to the capturing window wherever the pointer is.
PlatWindow pointer_target() {
    return g_plat.capture ? g_plat.capture : plat_window_at(g_plat.ptr_x, g_plat.ptr_y);
}

// w must be a live window, as its record is used unchecked. Coordinates are made relative to its
// rectangle's top-left.
PlatMsg pointer_msg(PlatWindow w, PlatMsgKind kind) {
    PlatMsg m = make_msg(w, kind);
    WindowRec* r = find_window(w);
    m.x = g_plat.ptr_x - r->rect.left;
    m.y = g_plat.ptr_y - r->rect.top;
    return m;
}

// Buttons 1, 2 and 3 are left, middle and right, and anything else gives 0, which callers ignore.
std::uint16_t button_bit(int b) {
    return b == 1 ? PLAT_STATE_LBUTTON : b == 2 ? PLAT_STATE_MBUTTON : b == 3 ? PLAT_STATE_RBUTTON : 0;
}

}  // namespace

// Coordinates given for a known window are made screen coordinates, while those for an unknown
// window are taken as screen coordinates already.
void plat_input_pointer(PlatWindow w, int x, int y) {
    if (WindowRec* r = find_window(w)) {
        x += r->rect.left;
        y += r->rect.top;
    }
    g_plat.ptr_x = x;
    g_plat.ptr_y = y;
    PlatWindow t = pointer_target();
    if (!t) return;
    PlatMsg m = pointer_msg(t, PLAT_MSG_MOUSE_MOVE);
    // motion is coalesced, as the latest position is all that matters
    if (!g_plat.queue.empty() && g_plat.queue.back().kind == PLAT_MSG_MOUSE_MOVE && g_plat.queue.back().window == t &&
        g_plat.queue.back().state == m.state) {
        g_plat.queue.back() = m;
        ++g_plat.activity;
        return;
    }
    queue_msg(m);
}

void plat_input_wheel(int button) {
    // Only buttons 4 to 9 are taken as wheel buttons.
    if (button < 4 || button > 9) return;
    PlatWindow t = pointer_target();
    if (!t) return;
    PlatMsg m = pointer_msg(t, PLAT_MSG_WHEEL);
    m.wparam = std::uint32_t(button);
    queue_msg(m);
}

void plat_input_button(int button, bool down) {
    std::uint16_t bit = button_bit(button);
    if (!bit) return;
    // The bit is cleared before anything else. A release whose press was swallowed sends nothing,
    // and clears the swallowed bit for the next press.
    if (!down) {
        g_plat.buttons &= std::uint16_t(~bit);
        if (g_plat.swallowed & bit) {  // its press was refused
            g_plat.swallowed &= std::uint16_t(~bit);
            return;
        }
        PlatWindow t = pointer_target();
        if (!t) return;
        PlatMsg m = pointer_msg(t, PLAT_MSG_BUTTON_UP);
        m.wparam = std::uint32_t(button);
        queue_msg(m);
        return;
    }
    PlatWindow t = pointer_target();
    // A press over no window is still recorded as held, so its release clears it normally.
    if (!t) {
        g_plat.buttons |= bit;
        return;
    }
    // refused_focus is set by plat_input_focus when a window refused activation, so the click that
    // caused it is dropped along with its release.
    if (!g_plat.capture && t != g_plat.active && t == g_plat.refused_focus) {
        // the click that made the window system focus a refusing window: already answered
        g_plat.refused_focus = 0;
        g_plat.swallowed |= bit;
        return;
    }
    if (!g_plat.capture && t != g_plat.active) {
        // a click on an inactive window activates it, unless its procedure refuses
        PlatMsg q = pointer_msg(t, PLAT_MSG_MOUSE_ACTIVATE);
        q.wparam = std::uint32_t(button);
        // The procedure runs right now and may destroy its window, hence the check after it.
        if (plat_send_message(&q) == PLAT_REFUSE) {
            g_plat.swallowed |= bit;
            return;
        }
        if (!find_window(t)) return;
        plat_window_raise(t);
        activate_window(t, false);
    }
    g_plat.buttons |= bit;
    PlatMsg m = pointer_msg(t, PLAT_MSG_BUTTON_DOWN);
    m.wparam = std::uint32_t(button);
    queue_msg(m);
}

// ---------------------------------------------------------------- window system events

namespace {
// The files dropped lately, by their messages' wparam.
struct Drops {
    std::uint32_t next = 1;
    std::deque<std::pair<std::uint32_t, std::string>> kept;
} drops;
}  // namespace

// Ids start at 1 and only grow. Only the 16 latest paths are kept, so the handler should ask for
// the path before 16 more drops push it out.
void plat_input_drop_file(PlatWindow w, const char* path) {
    if (!find_window(w) || !path) return;
    const std::uint32_t id = drops.next++;
    drops.kept.emplace_back(id, path);
    if (drops.kept.size() > 16) drops.kept.pop_front();
    PlatMsg m = make_msg(w, PLAT_MSG_DROP_FILE);
    m.wparam = id;
    queue_msg(m);
}

const char* plat_dropped_file(std::uint32_t id) {
    for (const auto& d : drops.kept)
        if (d.first == id) return d.second.c_str();
    return nullptr;
}

void plat_input_close(PlatWindow w) {
    if (find_window(w)) queue_msg(make_msg(w, PLAT_MSG_CLOSE));
}

// The new rectangle is stored first, and a move and a size change can both be queued. A size
// change resizes the surface and makes the whole client area invalid, so a paint follows.
void plat_input_moved(PlatWindow w, PlatRect client) {
    WindowRec* r = find_window(w);
    if (!r) return;
    PlatRect old = r->rect;
    int width = client.right - client.left, height = client.bottom - client.top;
    r->rect = client;
    if (old.left != client.left || old.top != client.top) {
        PlatMsg m = make_msg(w, PLAT_MSG_MOVE);
        m.x = client.left;
        m.y = client.top;
        queue_msg(m);
    }
    if (old.right - old.left != width || old.bottom - old.top != height) {
        resize_surface(r->surf, width, height, r->visible);
        r->invalid = {0, 0, width, height};
        PlatMsg m = make_msg(w, PLAT_MSG_SIZE);
        m.x = width;
        m.y = height;
        queue_msg(m);
    }
}

void plat_input_scale(int k) {
    // Example: 12 becomes 8, and a scale equal to the current one changes nothing.
    k = std::clamp(k, 1, 8);
    if (!g_plat.backend || k == g_plat.scale) return;
    g_plat.scale = k;
    g_plat.backend->scale = k;
    // every window's pixels are made anew at the new scale, as at a start
    // there: nothing drawn at the old one is kept, and the program lays each
    // shown window out again (the screen's size has changed with the scale)
    for (auto& [id, r] : g_plat.windows) {
        const PlatRect c = r->client();
        resize_surface(r->surf, c.right, c.bottom, false);
        r->invalid = c;
        r->surf.mark({0, 0, r->surf.width, r->surf.height});
        if (!r->visible) continue;
        PlatMsg m = make_msg(id, PLAT_MSG_SIZE);
        m.x = c.right;
        m.y = c.bottom;
        queue_msg(m);
    }
    ++g_plat.activity;
}

void plat_input_focus(PlatWindow w) {
    // Losing the focus clears both focus and active and forgets every held key.
    if (w && !find_window(w)) return;
    if (!w) {
        PlatWindow old = g_plat.focus;
        g_plat.focus = g_plat.active = 0;
        if (old) queue_msg(make_msg(old, PLAT_MSG_FOCUS_OUT));
        // keys held when the focus went elsewhere will not come back up here
        std::fill(std::begin(g_plat.keys), std::end(g_plat.keys), false);
        return;
    }
    if (w == g_plat.active) return;
    // the window system activated it (a click on its frame, a window switch):
    // it may refuse like a click, and the focus goes back
    PlatWindow old = g_plat.active;
    // Activation is asked for only when a visible window was active. The message carries no
    // position or button. On refusal the refused window is remembered for the click that follows,
    // and the old active window is raised back.
    if (WindowRec* r = find_window(old); r && r->visible) {
        PlatMsg q = make_msg(w, PLAT_MSG_MOUSE_ACTIVATE);
        if (plat_send_message(&q) == PLAT_REFUSE) {
            g_plat.refused_focus = w;
            if (find_window(old)) plat_window_raise(old);
            return;
        }
        if (!find_window(w)) return;
    }
    g_plat.refused_focus = 0;
    plat_window_raise(w);
    activate_window(w, false);
}

void plat_input_expose(PlatWindow w) {
    WindowRec* r = find_window(w);
    if (!r) return;
    // The invalid rectangle is left alone and no paint is queued: only the pixels already drawn
    // are shown again.
    r->surf.mark({0, 0, r->surf.width, r->surf.height});  // the window system lost our pixels: show them again
    ++g_plat.activity;
}
