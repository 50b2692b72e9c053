// One paint of the plot for each change: a change marks the plot to be
// drawn again and the window's next paint draws it once, however many parts
// of the change ask for it (counted by the headless display: each full
// paint of the plot fills its whole area once, its background first).
#include <functional>
#include <string>

#include "app_fixture.h"
#include "curve_rows.h"
#include "param_rows.h"

namespace app_test {
namespace {

class PaintTest : public AppTest {
protected:
    // Counts the plot's full paints from now on.
    static void Watch() {
        headless_watch_fills(PlatWindow(YShellGetWindow(mainshell)), YObjectWidth(drawa), YObjectHeight(drawa));
    }
    static int Paints() { return headless_watched_fills(PlatWindow(YShellGetWindow(mainshell))); }
};

TEST_F(PaintTest, EachChangePaintsThePlotOnce) {
    struct Case {
        const char *what;
        std::function<void()> before, change;
        // the plot only moves (its curve was taken away by the first key):
        // its pixels may be moved rather than painted
        bool may_move = false;
    };
    const auto sine = [] { Enter(func1_e, "sin(x)"); };
    const Case cases[] = {
        // typed first (the first key takes a curve shown away, a change of
        // its own), then entered
        {"an expression entered", [] { TypeInto(func1_e, "sin(x)"); }, [] { Key("Return"); }},
        {"an expression with parameters entered: their rows come", [] { TypeInto(func1_e, "a*sin(b*x)"); },
         [] { Key("Return"); }},
        {"an expression whose parameters stay entered",
         [] {
             Enter(func1_e, "a*sin(b*x)");
             TypeInto(func1_e, "b*cos(a*x)");
         },
         [] { Key("Return"); }},
        {"parameter rows going",
         [] {
             Enter(func1_e, "a*sin(b*x)");
             TypeInto(func1_e, "sin(x)");
         },
         [] { Key("Return"); }},
        {"a slider step", [] { Enter(func1_e, "a*sin(x)"); },
         [] {
             Click(param_rows[0].value_e, 4, 4);
             Key("Prior");
         }},
        {"a zoom", sine, [] { Drag(100, 60, 300, 200); }},
        {"a pan", [] {
             Enter(func1_e, "sin(x)");
             Click(drawa, 10, 10);
         },
         [] { Key("Right"); }},
        {"a wheel notch", [] {
             Enter(func1_e, "sin(x)");
             MoveTo(drawa, 101, 100);
             MoveTo(drawa, 100, 100);
         },
         [] { headless_wheel(WHEEL_AWAY); }},
        {"a range entered", sine, [] { Enter(x2_e, "5"); }},
        {"the grid", [] {
             Enter(func1_e, "sin(x)");
             Click(drawa, 10, 10);
         },
         [] { Key("g"); }},
        {"a curve row coming", sine, [] { Key("Control+n"); }},
        {"a curve row entered", [] { Key("Control+n"); }, [] {
             ASSERT_TRUE(headless_type("x/2"));
             Key("Return");
         }},
        {"a curve row going", [] {
             Key("Control+n");
             ASSERT_TRUE(headless_type("x/2"));
             Key("Return");
             TypeInto(curve_rows[2].field, "");
         },
         [] { Click(func1_e, 4, 4); }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Enter(func1_e, "");
        Enter(func2_e, "cos(x)");
        c.before();
        YLoopWhileEvents(0);
        Watch();
        c.change();
        YLoopWhileEvents(0);
        if (c.may_move)
            EXPECT_LE(Paints(), 1);
        else
            EXPECT_EQ(Paints(), 1);
        // and the paint showed the change: painted anew, the plot is the same
        std::vector<PlatColor> shown;
        for (int x = 0; x < YObjectWidth(drawa); x += 7)
            for (int y = 0; y < YObjectHeight(drawa); y += 5) shown.push_back(Plot(x, y));
        Watch();
        YObjectRedraw(drawa);
        YLoopWhileEvents(0);
        EXPECT_EQ(Paints(), 1);
        std::vector<PlatColor> again;
        for (int x = 0; x < YObjectWidth(drawa); x += 7)
            for (int y = 0; y < YObjectHeight(drawa); y += 5) again.push_back(Plot(x, y));
        EXPECT_TRUE(shown == again);
        // back to f and g alone
        while (curve_rows.size() > 2) {
            TypeInto(curve_rows.back().field, "");
            Click(func2_e, 4, 4);
        }
        Click(func2_e, 4, 4);
    }
}

}  // namespace
}  // namespace app_test
