// YALO public types: integer widths, handles, event records and codes,
// callback lists, timeouts and item lists.
#pragma once

#include <cstdint>

// ---------------------------------------------------------------- integers

typedef std::uint8_t CARD8;
typedef std::uint16_t CARD16;
typedef std::uint32_t CARD32;
typedef std::int8_t INT8;
typedef std::int16_t INT16;
typedef std::int32_t INT32;

// ---------------------------------------------------------------- handles

typedef CARD32 Window;    // platform window handle; 0 in events the toolkit builds itself
typedef CARD32 YTColor;   // reference-counted colour handle
typedef INT16 YTFont;     // slot of the font table (32 slots, 0 to 7 fixed)
typedef CARD16 YTCursor;  // slot of the cursor table (16 slots)

// The standard cursors' slots; 4 to 15 hold cursors the program creates.
// Slot 0 holds the arrow too, but an object's cursor 0 means its ancestor's.
enum : YTCursor { CURSOR_ARROW = 1, CURSOR_CROSSHAIR = 2, CURSOR_HOURGLASS = 3 };

// The object record is defined with the object operations; here only its handle.
struct OBJ_REC;
typedef OBJ_REC *YOBJECT;

// ---------------------------------------------------------------- event codes

enum {
    E_KEY_PRESS = 1,
    E_BUTTON_PRESS = 2,
    E_BUTTON_RELEASE = 3,
    E_POINTER_MOTION = 4,
    E_ENTER = 5,
    E_LEAVE = 6,
    E_EXPOSE = 7,
    E_DESTROY = 8,
    E_MAP = 9,
    E_UNMAP = 10,
    E_AUTO_SIZE = 11,
    E_RESIZE = 12,
    E_MOVE = 13,
    E_SELECT = 14,
    E_DESELECT = 15,
    // 16 is not used
    E_FOCUS_IN = 17,
    E_FOCUS_OUT = 18,
    // 19 is not used
    E_REALIZE = 20,
    E_UNREALIZE = 21,
    E_SET_COLOR = 22,
    E_SET_SHADOW = 23,
    E_SET_TEXT = 24,
    E_GET_TEXT = 25,
    E_WM_CLOSE = 26,
    E_SET_SENSITIVITY = 27,
    E_PARENT_SENSITIVITY = 28,
    E_GRAB_CANCEL = 29,
    // One notch of the mouse wheel, or a press of the mouse's back or
    // forward side button (mouse variant, `button` one of the WHEEL_ codes
    // below). It goes to the object under the pointer (or to
    // the grab owner); a receiver that acts on it sets `type` to 0, else it
    // is passed on to the parent forms, up to the shell's top form.
    E_WHEEL = 30,
    // A file dropped on a shell's window from the desktop (drop variant):
    // the shell hands it to its drop callback, if it has one.
    E_FILE_DROP = 31,
};

// `button` of E_WHEEL.
enum {
    WHEEL_AWAY = 4,     // away from the user: scroll up, zoom in
    WHEEL_TOWARDS = 5,  // towards the user: scroll down, zoom out
    WHEEL_LEFT = 6,
    WHEEL_RIGHT = 7,
    WHEEL_BACK = 8,     // the side buttons: back
    WHEEL_FORWARD = 9,  // and forward
};

// Event-notify mask bit of event type t: 1 << (t - 1).
constexpr CARD32 YEventMask(int type) { return CARD32(1) << (type - 1); }

constexpr CARD32 E_KEY_PRESS_MASK = 0x00000001;
constexpr CARD32 E_BUTTON_PRESS_MASK = 0x00000002;
constexpr CARD32 E_BUTTON_RELEASE_MASK = 0x00000004;
constexpr CARD32 E_POINTER_MOTION_MASK = 0x00000008;
constexpr CARD32 E_ENTER_MASK = 0x00000010;
constexpr CARD32 E_LEAVE_MASK = 0x00000020;
constexpr CARD32 E_EXPOSE_MASK = 0x00000040;
constexpr CARD32 E_DESTROY_MASK = 0x00000080;
constexpr CARD32 E_MAP_MASK = 0x00000100;
constexpr CARD32 E_UNMAP_MASK = 0x00000200;
constexpr CARD32 E_AUTO_SIZE_MASK = 0x00000400;
constexpr CARD32 E_RESIZE_MASK = 0x00000800;
constexpr CARD32 E_MOVE_MASK = 0x00001000;
constexpr CARD32 E_SELECT_MASK = 0x00002000;
constexpr CARD32 E_DESELECT_MASK = 0x00004000;
constexpr CARD32 E_FOCUS_IN_MASK = 0x00010000;
constexpr CARD32 E_FOCUS_OUT_MASK = 0x00020000;
constexpr CARD32 E_REALIZE_MASK = 0x00080000;
constexpr CARD32 E_UNREALIZE_MASK = 0x00100000;
constexpr CARD32 E_SET_COLOR_MASK = 0x00200000;
constexpr CARD32 E_SET_SHADOW_MASK = 0x00400000;
constexpr CARD32 E_SET_TEXT_MASK = 0x00800000;
constexpr CARD32 E_GET_TEXT_MASK = 0x01000000;
constexpr CARD32 E_WM_CLOSE_MASK = 0x02000000;
constexpr CARD32 E_SET_SENSITIVITY_MASK = 0x04000000;
constexpr CARD32 E_PARENT_SENSITIVITY_MASK = 0x08000000;
constexpr CARD32 E_GRAB_CANCEL_MASK = 0x10000000;
constexpr CARD32 E_WHEEL_MASK = 0x20000000;
constexpr CARD32 E_FILE_DROP_MASK = 0x40000000;

// `state` bits of key and pointer events.
enum : CARD16 {
    STATE_SHIFT = 0x0001,
    STATE_CONTROL = 0x0004,
    STATE_ALT = 0x0008,
    STATE_BUTTON1 = 0x0100,  // left button held
    STATE_BUTTON2 = 0x0200,  // middle
    STATE_BUTTON3 = 0x0400,  // right
};

// `keycode` of E_KEY_PRESS. A key that gives a character arrives as that
// character's code; the others as scan code * 256, some with a control
// character in the low byte. Control + F1 to F12 add KEY_CONTROL_FN.
enum : CARD16 {
    KEY_SPACE = 0x0020,
    KEY_ESC = 0x011B,
    KEY_BACKSPACE = 0x0E08,
    KEY_TAB = 0x0F09,  // also with Shift: STATE_SHIFT in `state`
    KEY_ENTER = 0x1C0D,
    KEY_PAD_ENTER = 0xE00D,
    KEY_F1 = 0x3B00,  // F1 to F10: 0x3B00 to 0x4400
    KEY_F4 = 0x3E00,  // with Alt: close the window
    KEY_F10 = 0x4400,
    KEY_F11 = 0x5700,
    KEY_F12 = 0x5800,
    KEY_CONTROL_FN = 0x2300,
    KEY_CTRL_F1 = KEY_F1 + KEY_CONTROL_FN,
    KEY_CTRL_F2 = KEY_CTRL_F1 + 0x0100,
    KEY_CTRL_F11 = KEY_F11 + KEY_CONTROL_FN,
    KEY_CTRL_F12 = KEY_F12 + KEY_CONTROL_FN,
    KEY_HOME = 0x4700,
    KEY_UP = 0x4800,
    KEY_PAGE_UP = 0x4900,
    KEY_LEFT = 0x4B00,
    KEY_RIGHT = 0x4D00,
    KEY_END = 0x4F00,
    KEY_DOWN = 0x5000,
    KEY_PAGE_DOWN = 0x5100,
    KEY_INSERT = 0x5200,
    KEY_DELETE = 0x5300,
    KEY_CTRL_A = 0x1E01,  // Control + letter: scan code * 256 + the control character
    KEY_CTRL_X = 0x2D18,
    KEY_CTRL_C = 0x2E03,
    KEY_CTRL_V = 0x2F16,
    KEY_CTRL_S = 0x1F13,
    KEY_CTRL_N = 0x310E,
    KEY_ALT_0 = 0x7800,  // Alt + '0' to '9': 0x7800 to 0x7809
    KEY_ALT_9 = 0x7809,
};

// ---------------------------------------------------------------- event records
// Every variant starts with `type`. Records are built on the stack of the
// call that delivers them; receivers may change them in place.

struct YAnyWindowEvent {
    INT16 type;
    Window window;
};
typedef YAnyWindowEvent YWMCloseEvent;
typedef YAnyWindowEvent YFocusEvent;
typedef YAnyWindowEvent YUnmapEvent;
typedef YAnyWindowEvent YMapEvent;
typedef YAnyWindowEvent YDeSelectEvent;
typedef YAnyWindowEvent YSelectEvent;

struct YKeyEvent {
    INT16 type;
    Window window;
    CARD16 state;    // STATE_SHIFT, STATE_CONTROL, STATE_ALT
    CARD16 keycode;  // character code, or scan code * 256 (+ control character)
};

struct YMouseEvent {
    INT16 type;
    Window window;
    INT16 x, y;            // relative to the receiving object
    INT16 x_root, y_root;  // screen coordinates
    CARD16 state;          // modifier and button bits; a press has its own button's bit
    CARD16 button;         // 1 left, 2 middle, 3 right, 0 for motion; WHEEL_* for E_WHEEL
};

struct YExposeEvent {
    INT16 type;
    Window window;
    INT16 x_off, y_off;  // the receiver's top-left corner in its shell window
    INT16 x, y;          // rectangle to repaint, in the receiver's coordinates
    INT16 width, height;
};

struct YConfigureEvent {
    INT16 type;
    Window window;
    INT16 x, y;
    INT16 width, height;
};

struct YResizeEvent {
    INT16 type;
    Window window;
    INT16 width, height;
};

struct YMoveEvent {
    INT16 type;
    Window window;
    INT16 x, y;
};

struct YSetColorEvent {
    INT16 type;
    YTColor bgc;
    YTColor fgc;
};

struct YSetShadowEvent {
    INT16 type;
    INT16 shadow;
    INT16 in_thick;
    INT16 out_thick;
};

struct YSetGetTextEvent {
    INT16 type;
    char *text;  // E_GET_TEXT with null: the receiver allocates, the sender frees
};

struct YSetSensitivity {
    INT16 type;
    INT16 sensitive;
};

// E_FILE_DROP: the file's path (UTF-8), kept by the platform for a while:
// a receiver copies what it keeps.
struct YDropEvent {
    INT16 type;
    Window window;
    const char *file;
};

union YEvent {
    INT16 type;
    YAnyWindowEvent any_window_event;
    YDropEvent drop;
    YKeyEvent key;
    YMouseEvent mouse;
    YExposeEvent expose;
    YWMCloseEvent wm_close;
    YFocusEvent focus;
    YUnmapEvent unmap;
    YMapEvent map;
    YDeSelectEvent deselect;
    YSelectEvent select;
    YConfigureEvent configure;
    YResizeEvent resize;
    YMoveEvent move;
    YSetColorEvent setcolor;
    YSetShadowEvent setshadow;
    YSetGetTextEvent setgettext;
    YSetSensitivity setsensitivity;
};

// ---------------------------------------------------------------- callback lists

// A toolkit callback: function(object, call data, client data).
typedef void (*YCallbackProc)(YOBJECT object, void *call_data, void *client_data);

struct CB_NODE {
    YCallbackProc func;
    void *data;     // client data, passed as third argument
    CARD32 key;     // event mask (event-notify lists) or key code (key lists)
    CB_NODE *next;  // null at the end; entries stay in the order added
};

// ---------------------------------------------------------------- timeouts

// Handle of a pending timeout; never 0, so 0 can mean "nothing pending".
typedef CARD32 TIMEOUT_ID;

typedef void (*YTimeoutProc)(TIMEOUT_ID id, void *data);

// A time of the toolkit's clock, resolution 1/100 s.
struct YTimeVal {
    INT32 tv_sec;
    INT32 tv_usec;  // 0 to 999999, a multiple of 10000
};

// ---------------------------------------------------------------- item lists

// Ordering and search function with the sense of strcmp (strcmp itself fits).
typedef int (*YCompareProc)(const char *item_data, const char *key);

struct XLITEM {
    XLITEM *next;         // next item, in the list or in the spare chain
    char *data;           // item_size + 1 bytes just after this record; the last is always 0
    CARD32 flags;         // 0 when added; the list's user owns the bits
    std::intptr_t value;  // the user's value
};

struct XLIST {
    XLITEM *head;          // null when empty
    XLITEM *tail;
    XLITEM *free;          // spare items, reused before new ones are allocated
    INT16 item_size;       // data bytes per item (the area has one more, always 0)
    INT16 count;           // items in the list, spares not counted (at most 32767)
    YCompareProc compare;  // null: append, and search with strcmp
    XLITEM *cursor;        // the item the next XListGetNextItem returns
    INT16 cursor_index;    // position of the item last returned by the iteration
};

// ---------------------------------------------------------------- images
// An image kept as a device-independent bitmap: pixel rows bottom row first,
// a colour map at depths 1, 4 and 8. Owned by its creator, freed with YFreeImage.

struct IMAGE_REC {
    INT16 installed;      // 1 after YInstallImage, 0 after YUninstallImage and at creation
    INT16 cmap_size;      // colour map entries: 2, 16, 256 for depths 1, 4, 8; 0 at depth 24
    INT16 depth;          // bits per pixel: 1, 4, 8 or 24
    INT16 width, height;  // pixels, both greater than 0
    INT16 row_bytes;      // bytes per pixel row, rounded up to a multiple of 4
    void *bitmap;         // drawable copy made by YInstallImage; null otherwise
    CARD8 *cmap;          // 256 entries of 4 bytes: blue, green, red, and the palette
                          // index while installed on a palette display
    CARD8 *pixels;        // row_bytes * height bytes; image row y is block row height - 1 - y
    char *file_name;      // copy of the name the image was read from, or null
};
typedef IMAGE_REC *YIMAGE;

// ---------------------------------------------------------------- drawing

// A point of the polyline primitives, in window or object coordinates.
struct YPoint {
    INT16 x, y;
};

// ---------------------------------------------------------------- objects
// The record shared by every widget class. Generic operations change the
// shared fields and send the object an event; the class handler answers.
// The class templates (DefaultFormObj, DefaultFormSpec, ...) are declared
// with their classes.

// object type codes (`type`); 6, 9, 10, 12 and 13 belong to no class
enum : INT16 {
    T_SHELL = 1,
    T_FORM = 2,
    T_LABEL = 3,
    T_PBUTTON = 4,
    T_TBUTTON = 5,
    T_SCROLLBAR = 7,
    T_EDIT = 8,
    T_SBLIST = 11,
    T_DRAWAREA = 14,
};

// status bits (`flags`)
enum : CARD16 {
    ST_MAPPED = 0x0001,
    ST_SENSITIVE = 0x0002,
    ST_SELECTED = 0x0004,
    ST_REALIZED = 0x0010,
    ST_PARENT_SENSITIVE = 0x0020,
    ST_ACTIVE = 0x0100,
    ST_GEOMETRY_PENDING = 0x0200,
    ST_DESTROYING = 0x0400,
};

// attribute bits (`attrib`)
enum : CARD16 {
    AT_RESIZE_W = 0x01,
    AT_RESIZE_H = 0x02,
    AT_SELECTABLE = 0x04,
    AT_COMPONENT = 0x08,
    AT_SHOW_ON_SELECT = 0x20,
    AT_NO_STRETCH_W = 0x40,
    AT_NO_STRETCH_H = 0x80,
};

// bevel types (`shadow`)
enum : CARD8 {
    SHADOW_NONE = 0,
    SHADOW_OUT = 1,
    SHADOW_IN = 2,
    SHADOW_ETCHED_OUT = 3,
    SHADOW_ETCHED_IN = 4,
};

// A class handler: one per class, stored in every object of the class.
typedef void (*YHandlerProc)(YOBJECT object, YEvent *event);

struct HELP_REC;  // popup and label help of one object

// An object's box, or a sub-box that a class draws inside itself.
struct BOX_DESC {
    INT16 x, y;           // top-left corner in the parent's content coordinates
    INT16 width, height;  // bevel included
    YTColor bgc;          // background
    YTColor light_c;      // light shade of bgc: top-left of a raised bevel
    YTColor dark_c;       // dark shade of bgc: bottom-right of a raised bevel
    YTColor fgc;          // foreground (text)
    CARD8 shadow;         // SHADOW_...
    CARD8 in_thick;       // inner ring, in the object's own shades
    CARD8 out_thick;      // outer ring, in the parent's shades
};

struct OBJ_REC {
    INT16 type;        // T_...
    CARD16 flags;      // ST_...
    CARD16 attrib;     // AT_...
    YTFont font;
    YTCursor cursor;   // 0: the nearest ancestor's
    YOBJECT parent;    // the containing form (the shell for a top form); null for a shell
    // The box: readable both as `box` and as the plain fields x ... out_thick.
    union {
        BOX_DESC box;
        struct {
            INT16 x, y;
            INT16 width, height;
            YTColor bgc, light_c, dark_c, fgc;
            CARD8 shadow, in_thick, out_thick;
        };
    };
    YHandlerProc handler;  // the class handler
    CB_NODE *callbacks;    // event-notify list; destroy callbacks have key E_DESTROY_MASK
    void *user_data;       // the application's value
    void *spec;            // class data, owned by the object
    char *name;            // owned; null until YObjectSetName
    HELP_REC *help;        // null without help
    // toolkit bookkeeping, 0 in every template: handlers of this object now
    // running, and whether the record is to be freed when the last one returns
    CARD16 busy;
    CARD16 free_pending;
};

// ---------------------------------------------------------------- forms
// A form keeps its children in pages; each page has the children in order and,
// at the same index, the attachment record of each child's four sides.

// How one side of a child is held.
enum {
    ATTACH_NONE = 0,    // free
    ATTACH_FORM = 1,    // keeps its offset from the form's edge
    ATTACH_OBJECT = 2,  // keeps its offset from the facing side of a sibling
};

// One child's attachments; each array in the side order top, bottom, left, right.
struct FORM_ATT {
    CARD8 kind[4];  // ATTACH_NONE, ATTACH_FORM or ATTACH_OBJECT
    INT16 off[4];   // offset in pixels
    INT16 obj[4];   // index in the page of the sibling; -1 for none (kept when the kind changes)
    // the child's natural size from the last natural-size pass: every
    // placement starts from it, so repeated resizes never drift
    INT16 nat_w, nat_h;
    // its natural size from the first natural-size pass that measured it (0:
    // not yet): what a child the layout resizes asks for before any
    // stretching, which its later natural size may have taken on
    INT16 first_w, first_h;
};

struct FORM_PAGE {
    FORM_ATT *att;      // capacity records, same index as children
    YOBJECT *children;  // capacity entries, count of them in use; null until the first child
    INT16 count;
    INT16 capacity;
    INT16 selected;     // index of the child holding the keyboard selection, -1 when none
};

// Scroll state of a clipped form.
struct FORM_CLIP {
    INT16 clip_x, clip_y;  // content point shown at the form's inner top-left corner
    INT16 vis_w, vis_h;    // visible size; 0 or less: not clipped that way, takes the content's size
    INT16 full_w, full_h;  // size of the whole content, border included, from the last layout
    YOBJECT hsb, vsb;      // scroll bars driving the position, or null
};

// Child-select callback: function(form or newly selected child, index or -1, client data).
typedef void (*YFormSelectProc)(YOBJECT object, INT32 index, void *client_data);

// Class data of a form.
struct FORM_SPEC {
    INT16 pref_att;         // chaining of a child added at the end: 1 below (row), 2 right (column)
    INT16 spacing;          // offset given to all four sides of every child added afterwards
    INT16 focus_highlight;  // non-zero: frame drawn while a child is selected
    INT16 focus_wrap;       // non-zero: arrow navigation leaves the form at its ends
    INT16 n_pages;          // at least 1
    INT16 cur_page;         // the page shown and receiving input
    INT16 iter;             // cursor of YFormGetFirstChild / YFormGetNextChild
    FORM_PAGE *pages;       // n_pages records, owned by the form
    FORM_CLIP *clip;        // clipped and scrolled forms only, else null
    YOBJECT focus_next;     // form that keyboard navigation enters after this one
    YOBJECT focus_prev;     // form that keyboard navigation enters before this one
    YOBJECT page_label;     // page-number label of a paged form, or null
    YFormSelectProc select_cb;
    void *select_data;
    CB_NODE *key_cbs;       // key callbacks; a node's key is the key code it answers
};

// ---------------------------------------------------------------- shells
// A shell is a top-level window: the root of an object tree, with its
// platform window, title, top form, accelerators and close callback.

// `shell_flags`: creation flags (low byte) and state bits
enum : CARD16 {
    SH_NOFOCUS = 0x0001,        // shown without activation; grabs and focus left alone
    SH_BACKSTORE = 0x0002,      // with SH_POPUP: the window class that saves what it covers
    SH_DIALOG = 0x0004,         // modal while it is the top shell; centred over the previous one
    SH_POPUP = 0x0008,          // frameless window with a raised bevel of its own
    SH_NO_CLOSE = 0x0010,       // a window-manager close without callback only beeps
    SH_HIDE_ON_CLOSE = 0x0020,  // a window-manager close without callback only hides
    SH_REALIZED = 0x0080,       // on screen by the application's request
    SH_PLACED = 0x0100,         // the window has been placed once
    SH_USER_POS = 0x0200,       // the application gave the position
};

// One keyboard accelerator: the key code and the object that receives it.
struct SHELL_ACCEL {
    CARD16 keycode;
    YOBJECT object;
};

// Class data of a shell.
struct SHELL_SPEC {
    YOBJECT child;           // the top form, the shell's only direct child
    YOBJECT work_form;       // receives later children and the keys
    YOBJECT focus_obj;       // selected again when the window regains the focus
    YOBJECT pointer_obj;     // the object under the pointer
    YTCursor cur_cursor;     // cursor set in the window; 0 after the pointer left
    CARD16 shell_flags;      // SH_...
    INT16 n_accel;           // accelerator entries in use
    INT16 max_accel;         // capacity of accel
    SHELL_ACCEL *accel;      // owned; null until the first accelerator
    Window window;           // the platform window
    YCallbackProc close_cb;  // window-manager close callback, or null
    void *close_data;        // its client value
    YCallbackProc drop_cb;   // a file dropped on the window: call data the path (const char *), or null
    void *drop_data;         // its client value
    INT16 min_w, min_h;      // the least size of the window (its top form's least size, border included)
};

// ---------------------------------------------------------------- edit fields
// Single- and multi-line text fields. The class data holds the text, the
// cursor, the selection, the scroll position, the validation state and the
// application's callbacks. The class templates are declared with the class.

// `eflags` of EDIT_SPEC
enum : CARD16 {
    EF_INSERT = 0x01,          // insert mode (clear: overwrite mode)
    EF_CURSOR_SHOWN = 0x02,    // the cursor is drawn (blink phase)
    EF_VALIDATION_RUN = 0x04,  // a validation has run since the field was selected
    EF_SELECTING = 0x08,       // a selection is being made (drag, or Shift with a cursor key)
    EF_MULTI_LINE = 0x10,      // multi-line field
    EF_NO_COLUMNS = 0x20,      // made without a column count; implies EF_MULTI_LINE
    EF_AUTO_INDENT = 0x80,     // Enter in a multi-line field repeats the row's indent
};

// `filter` of EDIT_SPEC: exactly EDIT_FILTER_ALL, or a combination of the others
enum : INT16 {
    EDIT_FILTER_ALL = 0x0001,      // every character (the default)
    EDIT_FILTER_LETTERS = 0x0002,
    EDIT_FILTER_DIGITS = 0x0004,
    EDIT_FILTER_SPACE = 0x0008,    // white space
    EDIT_FILTER_SIGN = 0x0100,     // '+' and '-' at the start only
    EDIT_FILTER_POINT = 0x0200,    // one '.' at most
    EDIT_FILTER_UPPER = 0x0400,    // typed in upper case
    EDIT_FILTER_LOWER = 0x0800,    // typed in lower case (ignored with EDIT_FILTER_UPPER)
};

// `accept` of EDIT_CHANGE
enum : INT16 {
    EDIT_CHANGE_CANCEL = 0,    // set by the value-change callback: nothing changes
    EDIT_CHANGE_USER = 1,      // a user edit
    EDIT_CHANGE_PROGRAM = 255, // a program change: no sensitivity test, no callbacks
};

// Longest text any field holds.
constexpr INT32 EDIT_MAX_TEXT = 32715;

// The text block of a field, owned by the field.
struct EDIT_BUF {
    EDIT_BUF *next;  // always null: a field has one buffer
    char *text;      // size + 2 bytes, zero-terminated
    INT16 size;      // characters the block holds
};

// One change of a field's text, handed to the value-change callback, which
// may change it or cancel it.
struct EDIT_CHANGE {
    char *text;            // the field's current text
    const char *ins_text;  // the characters to insert
    INT16 pos;             // where the change starts
    INT16 del_len;         // characters deleted at pos
    INT16 ins_len;         // characters of ins_text inserted
    INT16 text_validated;  // validation status after the change (0 for user edits)
    INT16 accept;          // EDIT_CHANGE_...
};

// Handed to the validation callback, which answers through it.
struct EDIT_VAL {
    char *text;            // the field's own text; may be rewritten in place (then text_changed)
    INT16 len;
    INT16 key;             // Tab 0x0F09, Up 0x4800, Down 0x5000, Enter 0x1C0D; 0 when losing the selection
    CARD16 focus_lost;     // 1 when the field is losing the selection
    CARD16 focus_leave;    // 1 on the call; 0 keeps the selection in the field
    CARD16 text_changed;   // 0 on the call; 1 when the callback rewrote the text
    CARD16 text_validated; // 0 on the call; 1 when the text is valid
};

// Handed to the cursor-position callback.
struct EDIT_CURSOR {
    INT16 pos;  // cursor index
    INT16 x;    // its column, tabs expanded
    INT16 y;    // its row
};

// Class data of an edit field. Callbacks get the field, their call data
// (text, EDIT_VAL, EDIT_CHANGE, key code or EDIT_CURSOR) and their client value.
struct EDIT_SPEC {
    INT16 h_margin;       // pixels between bevel and text, left and right
    INT16 v_margin;       // pixels between bevel and first row, and added to every row
    YTColor val_fgc, val_bgc;    // colours while validated
    YTColor nval_fgc, nval_bgc;  // colours while not validated
    EDIT_BUF *buf;
    INT16 len;            // characters in the text
    INT16 pos;            // cursor: index of the character it stands before
    INT16 sel_start;      // selection anchor
    INT16 sel_end;        // moving end; equal to sel_start: no selection
    INT16 max_len;        // single-line: most characters
    INT16 n_lines;        // line feeds in the text
    INT16 first_col;      // first visible column
    INT16 first_line;     // first visible row
    INT16 clip_len;       // visible columns
    INT16 clip_lines;     // visible rows
    INT16 cur_x;          // cursor column, tabs expanded
    INT16 cur_y;          // cursor row
    INT16 tab_size;       // columns between tab stops
    INT16 clicks;         // quick successive left clicks
    INT16 validated;      // 1 while validated
    CARD16 eflags;        // EF_...
    INT16 filter;         // EDIT_FILTER_...
    char *filter_str;     // further accepted characters, owned, or null
    TIMEOUT_ID timer;     // pending blink, or 0
    YCallbackProc act_cb, newval_cb, valchange_cb, val_cb, curpos_cb;
    void *act_data, *newval_data, *valchange_data, *val_data, *curpos_data;
    CB_NODE *hotkeys;     // hot-key callbacks; a node's key is its key code
    YOBJECT popup;        // reserved, null
    YOBJECT vsb, hsb;     // scroll bars of a scrolled multi-line field, else null
};

// ---------------------------------------------------------------- labels
// One or more lines of text (separated by line feeds) in a box; no input.

// Class data of a label.
struct LABEL_SPEC {
    char *text;       // owned copy of the text
    INT16 h_margin;   // pixels between bevel and text, left and right
    INT16 v_margin;   // pixels between bevel and text, top and bottom
    INT16 h_spacing;  // pixels added between two lines
    INT16 alignment;  // of every line: 0 left, 1 right, 2 centred
    INT16 least_w;    // natural width never below this (YLabelKeepWidth); 0: none
};

// ---------------------------------------------------------------- draw areas
// A rectangle the application paints itself. Its expose and input callbacks
// get a YEvent * in the area's coordinates as call data, its resize
// callback a DRAWAREA_PREF *.

// Handed to the resize callback, which may change the proposed size.
struct DRAWAREA_PREF {
    INT16 old_w, old_h;  // the size agreed last
    INT16 new_w, new_h;  // the size proposed; the area takes what the callback leaves here
};

// Class data of a draw area.
struct DRAWAREA_SPEC {
    INT16 pref_w, pref_h;  // natural size: the size agreed last with the resize callback
    YCallbackProc expose_cb;
    void *expose_data;
    YCallbackProc input_cb;
    void *input_data;
    YCallbackProc resize_cb;
    void *resize_data;
    INT16 min_w, min_h;    // the least size the layout gives it (0: none), YDrawAreaSetMinSize
    INT16 paint_later;     // not 0: drawn only by its window's paint (YDrawAreaSetPaintLater)
};

// ---------------------------------------------------------------- push buttons
// A button that calls back when clicked, activated by key or accelerator, or
// (when repeating) at a fixed interval while held. The callback's call data
// is the button's PBUTTON_SPEC.

// Class data of a push button.
struct PBUTTON_SPEC {
    char *text;                 // owned copy of the text; empty for image buttons
    YIMAGE image;               // normal image; null for a text button
    YIMAGE image_down;          // while pressed; null: the normal image moved by one pixel
    YIMAGE image_insens;        // while insensitive; null: the normal image
    INT16 own_images;           // 1: the images are the button's, freed with it
    INT16 h_margin;             // text margin left and right
    INT16 v_margin;             // text margin top and bottom
    INT16 h_spacing;            // pixels between text lines
    INT16 alignment;            // 0 left, 1 right, 2 centred
    YTColor up_bgc, up_dark, up_light;        // the object's colours while released
    YTColor down_bgc, down_dark, down_light;  // while pressed; down_bgc is owned
    CARD8 up_thick;             // in_thick while released
    CARD8 down_thick;           // in_thick while pressed
    INT16 repeat_delay;         // ms from the press to the first repetition; 0: no repetition
    INT16 repeat_interval;      // ms between later repetitions
    TIMEOUT_ID repeat_id;       // pending repetition, or 0
    TIMEOUT_ID key_id;          // pending end of a key activation, or 0
    YCallbackProc callback;     // the activate callback, or null
    void *cb_data;
    INT16 accel;                // accelerator key code, 0 when none
    INT16 down_look;            // 1 while the object shows the pressed colours
};

// ---------------------------------------------------------------- toggle buttons
// An on/off button (ST_ACTIVE set: on) that reports every switch.

// Called with the new state: 1 on, 0 off.
typedef void (*YTButtonProc)(YOBJECT button, INT32 state, void *client_data);

// Class data of a toggle button.
struct TBUTTON_SPEC {
    char *text;                  // owned copy of the text; empty for image buttons
    YIMAGE image;                // off image; null for a text toggle button
    YIMAGE image_on;             // while on; null: the off image moved by one pixel
    YIMAGE image_insens;         // while insensitive; null: the off image
    INT16 own_images;            // 1: the images are the button's, freed with it
    YTColor off_dark, off_light; // the object's dark_c and light_c while off
    YTColor on_dark, on_light;   // while on: the off shades traded
    CARD8 off_thick;             // in_thick while off
    CARD8 on_thick;              // in_thick while on
    INT16 h_margin;              // left margin of the indicator
    INT16 v_margin;              // top and bottom margin
    YTColor on_fill;             // fill of the indicator while on, owned
    YTButtonProc callback;       // the value-change callback, or null
    void *cb_data;
};
// ---------------------------------------------------------------- scroll bars
// A position pos within max units, of which n are visible at a time.

// Called with the bar's new position after every change.
typedef void (*YScrollBarPosProc)(YOBJECT bar, INT32 pos, void *client_data);

// Class data of a scroll bar.
struct SCROLLBAR_SPEC {
    BOX_DESC down_box;         // arrow at the far end: bottom or right
    BOX_DESC up_box;           // arrow at the near end: top or left
    BOX_DESC slider;
    YScrollBarPosProc pos_cb;  // position callback, or null
    void *pos_data;
    TIMEOUT_ID timeout;        // pending repeat step, or 0
    INT32 n;                   // visible amount, also the page step
    INT32 max;                 // size of the whole range
    INT32 pos;                 // 0 .. max - n
    INT32 target;              // position of the first step after a press; -1 when none is pending
    INT16 grab_off;            // pointer's distance from the slider's leading edge while dragging
    INT16 arrow;               // length of an arrow box
    INT16 track;               // length of the slider's track in pixels
    INT16 action;              // last press: 1 line forward, 2 line back, 3 drag, 4 page forward, 5 page back
    INT16 incr;                // line increment; positions are multiples of it
    CARD8 vertical;            // 1 vertical, 0 horizontal
};

// ---------------------------------------------------------------- scrolled lists
// Lines of text in rows x columns character cells, one item of an XLIST per
// line. Item flags: SLIST_MARK_SELECTED and SLIST_MARK_CHECKED.

enum : CARD32 {
    SLIST_MARK_SELECTED = 1,  // selection mark of a multiple-selection list
    SLIST_MARK_CHECKED = 2,   // check mark
};

// One line as handed to the application.
struct SLIST_ITEM {
    char *text;           // the item's own data (not a copy); "(NULL)" when there is no line
    std::intptr_t value;  // the item's value; 0 when there is no line
    INT32 index;          // the line's number
    CARD8 selected;       // 1 with the selection mark
    CARD8 checked;        // 1 with the check mark
    YEvent *event;        // key or button that caused a selection callback, else null
};

// A request to the application's line function.
struct SLIST_FETCH {
    INT16 kind;      // skip requests: 0 from the start, 1 from the line delivered last, 2 from the end
    INT32 first;     // block: first line wanted; skip: lines to move from the origin
    INT16 line_len;  // longest line the items take
    INT16 count;     // in: lines wanted; out (skip requests): lines delivered, negative for none
    XLITEM *items;   // item of the first line; the next lines go into the items after it
};

// A request to the application's search function.
struct SLIST_SEARCH {
    INT32 line;  // -1 on entry; the first line not sorting below text, or left negative
    char *text;  // the typed prefix
};

typedef void (*YSListProc)(YOBJECT list, SLIST_ITEM *item, void *client_data);
typedef void (*YSListFetchProc)(YOBJECT list, SLIST_FETCH *request, void *client_data);
typedef void (*YSListSearchProc)(YOBJECT list, SLIST_SEARCH *request, void *client_data);

// Class data of a scrolled list (and of a static text).
struct SBLIST_SPEC {
    XLIST *list;            // the lines; item_size is the line length + 1
    YOBJECT hsb;            // horizontal scroll bar, or null
    YOBJECT vsb;            // vertical scroll bar (null in a skip list)
    YOBJECT head_form;      // clipped form above the lines
    YOBJECT head;           // head label, or null
    INT16 first_col;        // first column shown
    INT32 first_line;       // line shown in the top row
    INT32 n_lines;          // lines of the text (skip list: lines delivered)
    INT32 block_start;      // line held by the first item
    INT16 refetch;          // refetch distance; not 0 only in block-fetched lists
    INT16 rows;             // visible rows
    INT16 columns;          // visible columns
    INT16 line_len;         // line length: the horizontal scroll range
    INT16 block_size;       // most items the item list holds
    INT16 margin;           // blank pixels left and right of the text
    INT16 line_spacing;     // extra pixels between lines
    INT16 line_h;           // row height
    INT16 char_w;           // column width
    INT16 mode;             // 0 static, 1 list
    YSListFetchProc fetch_fn;
    void *fetch_data;
    CARD8 multi_sel;        // 1: multiple-selection list
    CARD8 page_buttons;     // 1: skip list, page buttons instead of a vertical bar
    CARD8 scrolled_up;      // skip list: 1 when the line delivered last is the top row
    CARD8 dbl_pending;      // 1 from a press until the double-click time has run out
    CARD8 ta_len;           // type-ahead: characters matched
    INT16 ta_index;         // type-ahead: position of ta_item
    INT32 cur_line;         // cursor line; -1 after a clear until a line is added
    XLITEM *ta_item;        // type-ahead: item matched so far, or null
    YSListProc activate_cb;
    void *activate_data;
    YSListProc select_cb;
    void *select_data;
    YSListSearchProc search_cb;
    void *search_data;
    YOBJECT page_form;      // skip list: the form holding the page buttons
    TIMEOUT_ID dbl_timeout; // pending double-click timeout, or 0
};

// ---------------------------------------------------------------- help
// Popup help (a small window near the pointer after it has rested on the
// object) and label help (a text shown in a label while the pointer is over
// the object). One record per object with help, owned by the object.

struct HELP_REC {
    YOBJECT popup;        // the popup shell; null without popup help
    YOBJECT popup_label;  // the label in the popup shell showing the text
    YOBJECT help_label;   // the label showing the label-help text; null without label help
    TIMEOUT_ID timeout;   // the pending show or hide timeout; 0 when none
    char *label_text;     // own copy of the label-help text; null without label help
    INT16 x, y;           // screen position of the pointer at the last enter or motion
    INT16 delay;          // ms the pointer must rest before the popup shows
    INT16 duration;       // ms the popup stays visible
};
