// Message loops: flag loop, event pump, event peek, quit, the 50 ms tick that
// fires timeouts under virtual time, and the argument vector.
#include <string>

#include "loop_fixture.h"

namespace {

// Takes every queued message off the queue and reports whether a quit was among them; each paint
// message that comes up has its window's invalid area validated as it is taken.
bool quit_pending() {
    PlatMsg m;
    std::vector<PlatMsg> kept;
    bool found = false;
    while (plat_peek_message(&m, true)) {
        if (m.kind == PLAT_MSG_QUIT) found = true;
        else if (m.kind == PLAT_MSG_PAINT) plat_validate(m.window, nullptr);
    }
    return found;
}

// The flag is already nonzero, so the loop must return 1 without touching the queue: the key
// message is still there to peek and no event has been recorded.
TEST_F(LoopTest, FlagLoopReturnsAtOnceWithoutTakingAMessage) {
    ASSERT_TRUE(headless_key_press("a"));
    INT16 flag = 1;
    EXPECT_EQ(YLoopWhileFlag(&flag, 0), 1);
    PlatMsg m;
    EXPECT_TRUE(plat_peek_message(&m, false));
    EXPECT_TRUE(seen.empty());
}

// Typing "ab" queues two keys; Record sets the flag on the first recorded event, so the loop
// returns after 'a' and 'b' stays queued until the pump below delivers it.
TEST_F(LoopTest, FlagLoopEndsRightAfterTheMessageThatChangedIt) {
    ASSERT_TRUE(headless_type("ab"));
    INT16 flag = 0;
    stop_flag = &flag;
    EXPECT_EQ(YLoopWhileFlag(&flag, 0), 1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].code, 'a');
    stop_flag = nullptr;
    YLoopWhileEvents(0);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].code, 'b');
}

// A quit posted before a nested flag loop makes it return 0, and the quit is consumed there rather
// than left in the queue for an outer loop.
TEST_F(LoopTest, QuitEndsANestedLoopAndStopsThere) {
    plat_post_quit(0);
    INT16 flag = 0;
    EXPECT_EQ(YLoopWhileFlag(&flag, 0), 0);
    EXPECT_FALSE(quit_pending());
}

// Terminating before the main loop starts makes YMainLoop return 0 at once; a second YALOTerm
// afterwards leaves no new quit message behind.
TEST_F(LoopTest, TermEndsTheMainLoopAndMayBeCalledTwice) {
    YALOTerm();
    EXPECT_EQ(YMainLoop(), 0);
    YALOTerm();
    EXPECT_FALSE(quit_pending());
}

// With its argument 1 the pump throws away the three keys and validates the paint instead of
// routing them, returns 0, and leaves the quit with its code 7 queued.
TEST_F(LoopTest, DiscardingPumpDropsInputPaintsAndKeepsTheQuit) {
    ASSERT_TRUE(headless_type("abc"));
    Window w = YShellGetWindow(shell);
    plat_invalidate(w, nullptr);
    plat_post_quit(7);
    EXPECT_EQ(YLoopWhileEvents(1), 0);
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(plat_invalid_rect(w, nullptr));
    PlatMsg m;
    ASSERT_TRUE(plat_peek_message(&m, false));
    EXPECT_EQ(m.kind, PLAT_MSG_QUIT);
    EXPECT_EQ(m.wparam, 7u);
}

// headless_click gives a press and a release of button 3; the press's state already includes
// STATE_BUTTON3.
TEST_F(LoopTest, RightButtonPressAndRelease) {
    headless_click(3, sx(5), sy(6));
    YLoopWhileEvents(0);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].type, E_BUTTON_PRESS);
    EXPECT_EQ(seen[0].code, 3);
    EXPECT_TRUE(seen[0].state & STATE_BUTTON3);
    EXPECT_EQ(seen[1].type, E_BUTTON_RELEASE);
    EXPECT_EQ(seen[1].code, 3);
}

// Peeking takes the message and hands back the event without routing it.
TEST_F(LoopTest, PeekEventConvertsWithoutRouting) {
    // Three messages are queued: a key, a move to client point (7, 9) given in screen coordinates
    // through sx and sy, and a button 3 press.
    ASSERT_TRUE(headless_key_press("a"));
    headless_pointer_move(sx(7), sy(9));
    headless_button(3, true);
    std::vector<YEvent> got;
    YEvent ev;
    // Twenty tries is more than the three queued messages need; failed tries simply add nothing.
    for (int i = 0; i < 20; ++i)
        if (YPeekEvent(&ev)) got.push_back(ev);
    // On an empty queue YPeekEvent returns 0 and leaves type 0 in the event.
    EXPECT_EQ(YPeekEvent(&ev), 0);
    EXPECT_EQ(ev.type, 0);
    EXPECT_TRUE(seen.empty());
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].type, E_KEY_PRESS);
    EXPECT_EQ(got[0].key.keycode, 0x61);
    EXPECT_EQ(got[1].type, E_POINTER_MOTION);
    EXPECT_EQ(got[2].type, E_BUTTON_PRESS);
    EXPECT_EQ(got[2].mouse.button, 3);
    EXPECT_EQ(got[2].mouse.x, 7);
    EXPECT_EQ(got[2].mouse.y, 9);
    EXPECT_EQ(got[2].mouse.window, YShellGetWindow(shell));
    // The release is queued and then dropped by the discarding pump, so no pressed button is left
    // over for the next test.
    headless_button(3, false);
    YLoopWhileEvents(1);
}

// ---------------------------------------------------------------- timeouts

struct FIRED {
    // Delay of each timeout in firing order, and the virtual clock reading at each firing.
    std::vector<int> order;
    std::vector<std::uint64_t> at;
    // Flag for YLoopWhileFlag, set by the third firing.
    INT16 done = 0;
};

// Fire receives only the data pointer, which already carries the delay, so the record is reached
// through this global.
FIRED *fired = nullptr;

// The data pointer is the timeout's delay cast back to an int, e.g. 60 for the first one due.
void Fire(TIMEOUT_ID, void *data) {
    fired->order.push_back(int(reinterpret_cast<std::intptr_t>(data)));
    fired->at.push_back(plat_clock_ms());
    if (fired->order.size() == 3) fired->done = 1;
}

// Installed as the idle hook below, so virtual time moves forward 10 ms at each call.
void AdvanceTen(void *) { headless_advance(10); }

TEST_F(LoopTest, TimeoutsFireInOrderFromTheTick) {
    FIRED f;
    fired = &f;
    std::uint64_t t0 = plat_clock_ms();
    // The timeouts are added out of order (120, 60, 250); they must still fire in order of their
    // due times.
    YAddTimeout(120, Fire, reinterpret_cast<void *>(120));
    YAddTimeout(60, Fire, reinterpret_cast<void *>(60));
    YAddTimeout(250, Fire, reinterpret_cast<void *>(250));
    headless_set_idle_hook(AdvanceTen, nullptr);
    EXPECT_EQ(YLoopWhileFlag(&f.done, 0), 1);
    headless_set_idle_hook(nullptr, nullptr);
    ASSERT_EQ(f.order, (std::vector<int>{60, 120, 250}));
    for (std::size_t i = 0; i < 3; ++i) {
        // Example: the 60 ms timeout is due at t0 + 60 and must fire at t0 + 60 or later but
        // before t0 + 120.
        std::uint64_t due = t0 + std::uint64_t(f.order[i]);
        EXPECT_GE(f.at[i], due);
        // the tick comes every 50 ms; the clock moves in steps of 10
        EXPECT_LT(f.at[i], due + 60) << f.order[i];
    }
    // Cleared so that a Fire left over from this test cannot write into a FIRED that no longer
    // exists.
    fired = nullptr;
}

// ---------------------------------------------------------------- argument vector

TEST(StartUp, ArgumentVectorTakesAtMostThirtyWords) {
    // The program name plus 40 words, 41 in all, which is more than BuildArgv keeps.
    std::vector<std::string> words{"curvix"};
    for (int i = 0; i < 40; ++i) words.push_back("w" + std::to_string(i));
    std::vector<char *> argv;
    for (std::string &w : words) argv.push_back(w.data());
    // 32 slots: the program name, 30 words and the terminating null.
    char *out[32];
    // 31 entries come back: the name and w0 through w29; w30 and later are dropped.
    ASSERT_EQ(BuildArgv(int(argv.size()), argv.data(), out), 31);
    EXPECT_STREQ(out[0], "curvix");
    EXPECT_STREQ(out[30], "w29");
    EXPECT_EQ(out[31], nullptr);
    // Only the program name: the count is 1 and the null follows it directly.
    EXPECT_EQ(BuildArgv(1, argv.data(), out), 1);
    EXPECT_EQ(out[1], nullptr);
}

// YALOPreStart's choice wins over YALO_BACKEND, sizes a headless screen that
// YALO_SCREEN leaves open, and cannot change a running toolkit.
TEST(StartUp, TheApplicationChoosesTheDisplayBeforeStartUp) {
    // The environment asks for sdl, but the choice made below must win over it.
    setenv("YALO_BACKEND", "sdl", 1);
    unsetenv("YALO_SCREEN");
    YChooseDisplay("headless", 1300, 900);
    // Two starts: the ignored call made during the first run must not carry over to the second,
    // which is still headless at 1300 x 900.
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(Initialize());
        EXPECT_STREQ(plat_backend_name(), "headless");
        EXPECT_EQ(YGetScreenWidth(), 1300);
        EXPECT_EQ(YGetScreenHeight(), 900);
        YChooseDisplay("sdl", 640, 480);  // too late: ignored
        YALOTerm();
        plat_close();
    }
    // The choice is cleared and the headless backend is restored so that the tests after this one
    // start as usual.
    YChooseDisplay(nullptr, 0, 0);
    setenv("YALO_BACKEND", "headless", 1);
}

}  // namespace
