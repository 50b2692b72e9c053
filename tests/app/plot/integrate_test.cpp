// Areas: integrals with known values, the pieces where a curve is undefined
// or jumps, and the digits the error allows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "integrate.h"

namespace {

Expression Compiled(const char *text, double a_value = 0) {
    Expression e{};
    std::strncpy(e.buffer, text, sizeof e.buffer - 1);
    EXPECT_EQ(ParseExpr(&e), 0) << text;
    SetExprParameter(&e, 'p', M_PI);
    SetExprParameter(&e, 'e', std::exp(1.0));
    SetExprParameter(&e, 'a', a_value);
    return e;
}

struct Known {
    const char *text;
    double a, b, area;
    double param = 0;  // the value of a
};

// Si(100) and the Gaussian's integral from their series, to 17 digits.
const double kSi100 = 1.5622254668890563;
const double kGauss3 = 1.7724538509055160 * 0.99997790950300141;  // sqrt(pi) erf(3)

const Known kKnown[] = {
    {"x^2", 0, 1, 1.0 / 3},
    {"sin(x)", 0, M_PI, 2},
    {"exp(-x^2)", -3, 3, kGauss3},
    {"sin(x)/x", 0, 100, kSi100},                     // oscillating, 0/0 at its end
    {"sin(x)/x", -100, 100, 2 * kSi100},              // ... and inside: a point, not a pole
    {"sqrt(x)", 0, 1, 2.0 / 3},                       // no slope at an end
    {"log(x)", 0, 1, -1},                             // unbounded at an end, finite area
    {"1/sqrt(x)", 0, 1, 2},
    {"floor(x)", 0, 3.5, 0 + 1 + 2 + 1.5},            // pieces between the steps
    {"fabs(x)", -1, 2, 2.5},
    {"a*x^2", 0, 3, 27, 3},                           // a parameter counts
    {"x", 1, 0, -0.5},                                // from right to left: the negative
    {"tan(x)", -1, 1, 0},
    {"1/(1+x^2)", -1e3, 1e3, 2 * std::atan(1e3)},
};

TEST(Integrate, KnownAreasWithinTheirErrors) {
    for (const Known &k : kKnown) {
        Expression e = Compiled(k.text, k.param);
        PLOT_AREA area;
        IntegrateExpr(&e, k.a, k.b, &area);
        ASSERT_EQ(area.kind, AREA_FINITE) << k.text << " over " << k.a << " .. " << k.b;
        // the error bounds the distance to the true area, and is small
        EXPECT_LE(std::fabs(area.value - k.area), area.error + 1e-15) << k.text << ": " << area.value;
        EXPECT_LE(area.error, 1e-8 * std::max(1.0, std::fabs(k.area))) << k.text;
    }
}

TEST(Integrate, NoFiniteAreaNearAPoleOrAnUndefinedPiece) {
    const struct {
        const char *text;
        double a, b, near;
    } cases[] = {
        {"1/x", -1, 1, 0}, {"1/x", 0, 1, 0}, {"1/x^2", -2, 1, 0}, {"1/(x-1)", 0, 3, 1},
        {"sqrt(x)", -1, 1, -1}, {"log(x-2)", 0, 3, 0}, {"tan(x)", 0, 3, M_PI / 2},
    };
    for (const auto &c : cases) {
        Expression e = Compiled(c.text);
        PLOT_AREA area;
        IntegrateExpr(&e, c.a, c.b, &area);
        ASSERT_EQ(area.kind, AREA_UNDEFINED) << c.text << " over " << c.a << " .. " << c.b << ": " << area.value;
        EXPECT_NEAR(area.undefined_x, c.near, 1e-6 + 1e-6 * (c.b - c.a)) << c.text;
        char text[128];
        AreaText(&area, "f", text, sizeof text);
        EXPECT_EQ(std::string(text).rfind("no finite area: f is undefined near x = ", 0), 0u) << text;
    }
}

// A million oscillations: an honest area or the word that it did not converge.
TEST(Integrate, ManyOscillationsEndEitherWay) {
    Expression e = Compiled("sin(1000000*x)+1");
    PLOT_AREA area;
    IntegrateExpr(&e, 0, 2 * M_PI, &area);
    const double exact = 2 * M_PI + (1 - std::cos(2e6 * M_PI)) / 1e6;
    if (area.kind == AREA_FINITE) {
        EXPECT_LE(std::fabs(area.value - exact), area.error + 1e-12);
    } else {
        EXPECT_EQ(area.kind, AREA_NOT_CONVERGED);
        char text[128];
        AreaText(&area, "g", text, sizeof text);
        EXPECT_STREQ(text, "no area: the integral of g did not converge");
    }
}

TEST(Integrate, TheDigitsTheErrorAllows) {
    const struct {
        double value, error;
        const char *text;
    } cases[] = {
        {1.0 / 3, 2e-15, "0.333333333333333 ± 2e-15"},
        {2.0, 0.01, "2.00 ± 0.01"},
        {2.0, 0.012, "2.00 ± 0.012"},
        {12345.678, 5, "12346 ± 5"},
        {-0.5, 1e-17, "-0.500000000000000 ± 1e-17"},
        {1e-20, 1e-30, "1.0000000000e-20 ± 1e-30"},
        {3.0, 7.0, "3 ± 7"},
    };
    for (const auto &c : cases) {
        const PLOT_AREA area = {AREA_FINITE, c.value, c.error, 0};
        char text[128];
        AreaText(&area, "f", text, sizeof text);
        EXPECT_STREQ(text, c.text);
    }
}

}  // namespace
