// The parameter rows: made and taken away as parameters come and go, and
// what their fields, sliders and play toggles do.
#include "param_rows.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "curvix.h"
#include "curvixcb.h"
#include "fit_curve.h"

PARAM_ROW param_rows[MAX_PARAMS];
int n_param_rows;

namespace {

YOBJECT rows_form;       // the form of the rows
INT16 widest_letter;     // the width of the widest caption (0: not measured yet)
int showing = 0;         // set while the rows are set from the parameters: no callbacks then

// A play of each letter: the next step and where it goes.
struct PLAY {
    TIMEOUT_ID next;  // 0 when not playing
    int dir;          // +1 or -1
    YTimeVal last;    // the time of the last step
    std::int64_t due; // when the next step is due, in ms of the toolkit's clock
} play[26];

std::int64_t Ms(const YTimeVal &t) { return std::int64_t(t.tv_sec) * 1000 + t.tv_usec / 1000; }

// The next step, kPlayMs after the one just due rather than after now: a
// step served late does not push every later one back.
// Fills now with the time.
TIMEOUT_ID NextPlayStep(PLAY &pl, YTimeVal *now, void *client);

constexpr CARD32 kPlayMs = 1000 / PLAY_STEPS_PER_SECOND;
// The slider's thumb, in positions: a twentieth of the range, easy to take.
constexpr INT32 kThumb = PARAM_STEPS / 20;
// Positions the slider moves for a notch of the wheel.
constexpr INT32 kWheelPositions = 3;
// Columns shown by the fields of the ends.
constexpr INT16 kEndColumns = 7;
// Room left of the letters, as left of the f(x) caption.
constexpr INT16 kCaptionLeft = 8;
// The spacing of the rows, as the window's forms have it.
constexpr INT16 kRowSpacing = 3;

void Bg(YOBJECT o) { YObjectSetBackgroundRGB(o, 112, 168, 160); }

void *Client(int v) { return reinterpret_cast<void *>(std::intptr_t(v)); }
int FromClient(void *v) { return int(reinterpret_cast<std::intptr_t>(v)); }

// A number as the range fields show it, shown only when it differs, so that
// a field being typed in is left alone while its value stays.
void ShowNumber(YOBJECT field, double v, bool always) {
    char text[32];
    std::snprintf(text, sizeof text, "%.5G", v);
    if (always || std::strcmp(YEditValue(field), text) != 0 || !YIsEditValidated(field))
        YEditSetTextExt(field, text, 1, 0);
}

enum { SHOW_VALUE = 1, SHOW_SLIDER = 2, SHOW_ENDS = 4, SHOW_ALL = 7 };

void Show(int k, int what) {
    const PLOT_PARAM &p = shown_plot->params[k];
    PARAM_ROW &r = param_rows[k];
    showing++;
    if (what & SHOW_VALUE) ShowNumber(r.value_e, p.value, false);
    if (what & SHOW_ENDS) {
        ShowNumber(r.lo_e, p.lo, false);
        ShowNumber(r.hi_e, p.hi, false);
    }
    if (what & SHOW_SLIDER) YScrollBarSetPos(r.slider, ParamPosition(&p));
    showing--;
}

// The curves after a parameter changed: drawn again, the read-out and its
// ring following.
void Changed(int k, int what) {
    Show(k, what);
    CurvesChanged();
}

// ---------------------------------------------------------------- callbacks

void ValueCB(YOBJECT edit, void *call_data, void *client) {
    EDIT_VAL *pev = static_cast<EDIT_VAL *>(call_data);
    const int k = FromClient(client);
    if (!SetParamValue(shown_plot, k, std::atof(pev->text))) {
        // not a number the slider can reach: refused like a range doubles cannot show
        RefuseEntry(edit, pev, nullptr);
        return;
    }
    pev->text_validated = 1;
    // a value beyond an end has widened it
    Changed(k, SHOW_SLIDER | SHOW_ENDS);
}

// Page Up and Page Down, with Ctrl ten times as far.
void PageKeyCB(YOBJECT, void *call_data, void *client) {
    const int k = FromClient(client);
    const bool up = FromClient(call_data) == KEY_PAGE_UP;
    const double step = (YGetKeyboardState() & STATE_CONTROL) ? PARAM_CTRL_PAGE_HUNDREDTHS : PARAM_PAGE_HUNDREDTHS;
    StepParam(shown_plot, k, up ? step : -step);
    Changed(k, SHOW_VALUE | SHOW_SLIDER);
}

void SliderCB(YOBJECT, INT32 pos, void *client) {
    if (showing) return;
    const int k = FromClient(client);
    SetParamValue(shown_plot, k, ParamValueAt(&shown_plot->params[k], int(pos)));
    Changed(k, SHOW_VALUE);
}

// The wheel over a slider: up (away from the user) and right raise the
// value, down and left lower it, three positions a notch as any scroll bar
// moves; the bar alone would move its thumb left for up, as it scrolls.
void SliderWheelCB(YOBJECT bar, void *call_data, void *) {
    YEvent *pe = static_cast<YEvent *>(call_data);
    int dir;
    switch (pe->mouse.button) {
    case WHEEL_AWAY:
    case WHEEL_RIGHT: dir = 1; break;
    case WHEEL_TOWARDS:
    case WHEEL_LEFT: dir = -1; break;
    default: return;
    }
    pe->type = 0;
    YScrollBarSetPos(bar, YScrollBarGetPos(bar) + dir * kWheelPositions);
}

// The ends: the client value is 2k for the left end of parameter k, 2k + 1
// for the right one.
void EndCB(YOBJECT edit, void *call_data, void *client) {
    EDIT_VAL *pev = static_cast<EDIT_VAL *>(call_data);
    const int k = FromClient(client) / 2, hi = FromClient(client) % 2;
    const PLOT_PARAM &p = shown_plot->params[k];
    const double v = std::atof(pev->text);
    if (hi ? !(v > p.lo) : !(v < p.hi)) {
        // the rows have no captions for their ends: say which one, of which
        // parameter, and what the other end holds
        char msg[96];
        if (hi)
            std::snprintf(msg, sizeof msg, "%c: the right end must be bigger\nthan the left end, %.5G.", p.letter,
                          p.lo);
        else
            std::snprintf(msg, sizeof msg, "%c: the left end must be smaller\nthan the right end, %.5G.", p.letter,
                          p.hi);
        RefuseEntry(edit, pev, msg);
        return;
    }
    if (!SetParamEnd(shown_plot, k, hi, v)) {
        // a range that is not finite: refused as the view's ranges are
        RefuseEntry(edit, pev, nullptr);
        return;
    }
    pev->text_validated = 1;
    Changed(k, SHOW_VALUE | SHOW_SLIDER);
}

// ---------------------------------------------------------------- the first click

// A field takes the keyboard with the first click and places its caret only
// with the next; the numbers of a row were set by the program, their caret
// before the text. So that a click right of "0" and 5 typed gives 5 after
// it, the click that gives a row's field the keyboard places the caret as
// well: on its release, the press is handed to the field once more.
YOBJECT keyed_field;  // the row's field that holds the keyboard, or null
struct {
    YOBJECT field;  // pressed without the keyboard; null when no such press is on
    YEvent press;
} first_click;

void FieldPointerCB(YOBJECT field, void *call_data, void *) {
    YEvent *pe = static_cast<YEvent *>(call_data);
    switch (pe->type) {
    case E_SELECT: keyed_field = field; break;
    case E_DESELECT:
        if (keyed_field == field) keyed_field = nullptr;
        break;
    case E_BUTTON_PRESS:
        first_click.field = pe->mouse.button == 1 && keyed_field != field ? field : nullptr;
        first_click.press = *pe;
        break;
    case E_BUTTON_RELEASE: {
        const bool again = first_click.field == field && keyed_field == field;
        first_click.field = nullptr;
        if (!again) break;
        // the press gave the field the keyboard: this release ends it, and
        // the same click once more places the caret
        YEvent release = *pe, press = first_click.press, second_release = *pe;
        YDispatchObjEvent(field, &release);
        YDispatchObjEvent(field, &press);
        YDispatchObjEvent(field, &second_release);
        pe->type = 0;
        break;
    }
    case E_DESTROY:
        if (keyed_field == field) keyed_field = nullptr;
        if (first_click.field == field) first_click.field = nullptr;
        ForgetRefusal(field);
        break;
    default: first_click.field = nullptr; break;  // E_GRAB_CANCEL: the press ended elsewhere
    }
}

void FollowFirstClick(YOBJECT field) {
    YObjectAddEventNotifyCallback(field, FieldPointerCB, nullptr,
                                  E_SELECT_MASK | E_DESELECT_MASK | E_BUTTON_PRESS_MASK | E_BUTTON_RELEASE_MASK |
                                      E_GRAB_CANCEL_MASK | E_DESTROY_MASK);
}

void PlayStepCB(TIMEOUT_ID, void *client);

void StartPlay(int b, int k) {
    PLAY &pl = play[b];
    pl.dir = shown_plot->params[k].value >= shown_plot->params[k].hi ? -1 : 1;
    pl.next = YAddTimeout(kPlayMs, PlayStepCB, Client(b));
    YTimeoutPending(&pl.last);  // the time now: a timeout is pending
    pl.due = Ms(pl.last) + kPlayMs;
}

TIMEOUT_ID NextPlayStep(PLAY &pl, YTimeVal *now, void *client) {
    TIMEOUT_ID id = YAddTimeout(kPlayMs, PlayStepCB, client);
    YTimeoutPending(now);  // the time now: a timeout is pending
    pl.due += kPlayMs;
    // a whole step behind (a slow drawing): the steps go on from now
    if (pl.due <= Ms(*now)) pl.due = Ms(*now) + kPlayMs;
    if (pl.due - Ms(*now) != kPlayMs) YRefreshTimeout(&id, CARD32(pl.due - Ms(*now)), PlayStepCB, client);
    return id;
}

void PlayStepCB(TIMEOUT_ID, void *client) {
    const int b = FromClient(client);
    PLAY &pl = play[b];
    pl.next = 0;
    const int k = FindParam(shown_plot, 'a' + b);
    if (k < 0) return;
    YTimeVal now;
    pl.next = NextPlayStep(pl, &now, client);
    const double ms = (now.tv_sec - pl.last.tv_sec) * 1000.0 + (now.tv_usec - pl.last.tv_usec) / 1000.0;
    if (ms <= 0) return;
    pl.last = now;
    // the steps that the time since the last one holds
    PlayParam(shown_plot, k, ms * PLAY_STEPS_PER_SECOND / 1000 * PLAY_STEP_HUNDREDTHS, &pl.dir);
    Changed(k, SHOW_VALUE | SHOW_SLIDER);
}

void PlayCB(YOBJECT, INT32 state, void *client) {
    if (showing) return;
    const int k = FromClient(client);
    const int b = shown_plot->params[k].letter - 'a';
    if (state && !play[b].next) StartPlay(b, k);
    if (!state) YClearTimeout(&play[b].next);
}

// ---------------------------------------------------------------- rows

// The caption's letter, centred in the room of the widest one so that the
// fields of all rows stand one below the other.
void Caption(int k) {
    if (widest_letter == 0)
        for (char c = 'a'; c <= 'z'; c++) {
            const char s[2] = {c, '\0'};
            const INT16 w = YTextWidth(s, 7);
            if (w > widest_letter) widest_letter = w;
        }
    PARAM_ROW &r = param_rows[k];
    const char letter[2] = {shown_plot->params[k].letter, '\0'};
    YObjectSetText(r.caption, letter);
    const INT16 pad = INT16(widest_letter - YTextWidth(letter, 7));
    YObjectSetOffset(r.caption, -1, -1, INT16(kCaptionLeft + pad / 2), INT16(kRowSpacing + pad - pad / 2));
}

YOBJECT EndField(YOBJECT form, int client) {
    YOBJECT field = YCreateClippedEdit(form, "", RANGE_FIELD_LENGTH, kEndColumns, 1);
    YEditSetFilter(field, RANGE_FIELD_FILTER, RANGE_FIELD_CHARS);
    YEditSetValueChangeCallback(field, RangeChangeCB, nullptr);
    YEditSetValCallback(field, EndCB, Client(client));
    YEditSetValidatedColors(field, bgc, white);
    FollowFirstClick(field);
    return field;
}

// "Fit": f's parameters fitted to the first data set; the rows show the
// values, the curves follow. One that does not converge says why in a box.
void FitCB(YOBJECT, void *, void *) {
    FIT_RESULT r;
    char letters[MAX_PARAMS];
    int n;
    if (!FitCurveToData(shown_plot, &r, letters, &n)) {
        char text[200];
        std::snprintf(text, sizeof text, "No fit: %s", r.message.c_str());
        YMessageDialog("Fit", text, " Ok ", nullptr);
        return;
    }
    for (int j = 0; j < n; j++) Show(FindParam(shown_plot, letters[j]), SHOW_ALL);
    CurvesChanged();
}

void AddRow() {
    const int k = n_param_rows++;
    PARAM_ROW &r = param_rows[k];
    r.form = YCreateColForm(rows_form);
    Bg(r.form);
    r.caption = YCreateLabel(r.form, "", 7);
    YLeftAttach(r.caption, ATTACH_FORM, kCaptionLeft, nullptr);
    Bg(r.caption);
    YObjectSetResize(r.caption, 0, 0);
    r.value_e = YCreateEdit(r.form, "", RANGE_FIELD_LENGTH, 1);
    YEditSetFilter(r.value_e, RANGE_FIELD_FILTER, RANGE_FIELD_CHARS);
    YEditSetValueChangeCallback(r.value_e, RangeChangeCB, nullptr);
    YEditSetValCallback(r.value_e, ValueCB, Client(k));
    YEditSetHotKeyCallback(r.value_e, INT16(KEY_PAGE_UP), PageKeyCB, Client(k));
    YEditSetHotKeyCallback(r.value_e, INT16(KEY_PAGE_DOWN), PageKeyCB, Client(k));
    YEditSetValidatedColors(r.value_e, bgc, white);
    FollowFirstClick(r.value_e);
    r.slider = YCreateScrollBar(r.form, 0, kThumb, PARAM_STEPS + kThumb);
    YScrollBarSetPosCallback(r.slider, SliderCB, Client(k));
    YObjectAddEventNotifyCallback(r.slider, SliderWheelCB, nullptr, E_WHEEL_MASK);
    r.lo_e = EndField(r.form, 2 * k);
    r.hi_e = EndField(r.form, 2 * k + 1);
    r.play_tb = YCreateTButton(r.form, "Play", 6);
    Bg(r.play_tb);
    YObjectSetResize(r.play_tb, 0, 0);
    YTButtonSetCallback(r.play_tb, PlayCB, Client(k));
    r.fit_pb = nullptr;
    if (k == 0 && DataSets(*shown_plot) > 0) {
        r.fit_pb = YCreatePButton(r.form, "Fit", 6);
        YObjectSetResize(r.fit_pb, 0, 0);
        YPButtonSetCallback(r.fit_pb, FitCB, nullptr);
    }
}

// The last row's bottom meets the form's: the form's own offset below it
// keeps the window's spacing.
void LastRowBottom(INT16 offset) {
    if (n_param_rows > 0) YObjectSetOffset(param_rows[n_param_rows - 1].form, -1, offset, -1, -1);
}

// The rows stand packed from the top and are never stretched: the last
// row's bottom is held by nothing, so neither the rows nor their form take
// a share of the room a window gains or loses (the plot does).
void LastRowFree() {
    if (n_param_rows > 0) YBottomAttach(param_rows[n_param_rows - 1].form, ATTACH_NONE, 0, nullptr);
}

}  // namespace

YOBJECT ParamRowsForm(YOBJECT parent) {
    std::memset(param_rows, 0, sizeof param_rows);
    n_param_rows = 0;
    for (PLAY &pl : play) YClearTimeout(&pl.next);
    for (PLOT_CURVE &c : shown_plot->curves) c.param_letters = 0;
    UpdateParams(shown_plot);
    widest_letter = 0;  // measured with the first row: a window without parameters measures nothing
    rows_form = YCreateRowForm(parent);
    Bg(rows_form);
    YObjectSetShadow(rows_form, 0, 0, 0);
    // no room above: empty, the form is nothing between the forms around it
    YObjectSetOffset(rows_form, 0, -1, -1, -1);
    return rows_form;
}

void ParamRowsUpdate() {
    if (!UpdateParams(shown_plot) && n_param_rows == shown_plot->n_params) {
        for (int k = 0; k < shown_plot->n_params; k++) Show(k, SHOW_ALL);
        return;
    }
    // a parameter that went stops playing
    for (int b = 0; b < 26; b++)
        if (play[b].next && FindParam(shown_plot, 'a' + b) < 0) YClearTimeout(&play[b].next);
    // the rows change while their form is off the screen: one layout for all
    YObjectUnmap(rows_form);
    LastRowBottom(kRowSpacing);
    while (n_param_rows < shown_plot->n_params) AddRow();
    while (n_param_rows > shown_plot->n_params) YObjectDestroy(param_rows[--n_param_rows].form);
    LastRowFree();
    showing++;
    for (int k = 0; k < shown_plot->n_params; k++) {
        Caption(k);
        YTButtonSetActivationStatus(param_rows[k].play_tb, play[shown_plot->params[k].letter - 'a'].next ? 1 : 0);
    }
    showing--;
    YObjectMap(rows_form);
    for (int k = 0; k < shown_plot->n_params; k++) Show(k, SHOW_ALL);
}

void ParamRowShow(int k) { Changed(k, SHOW_ALL); }

void ParamRowsDataChanged() {
    if (n_param_rows == 0 || param_rows[0].fit_pb || DataSets(*shown_plot) == 0) return;
    YObjectUnmap(rows_form);
    while (n_param_rows > 0) YObjectDestroy(param_rows[--n_param_rows].form);
    YObjectMap(rows_form);
    ParamRowsUpdate();
}

int ParamPlaying(int k) { return play[shown_plot->params[k].letter - 'a'].next != 0; }
