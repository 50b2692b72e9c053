// Parameters fitted by least squares: certified reference problems from
// their published starting values, data made from known parameters with a
// fixed seed's noise, and fits that cannot converge.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "calc.h"
#include "data_file.h"
#include "fit_curve.h"
#include "fit_params.h"

namespace {

// ---------------------------------------------------------------- models with their derivatives

// y = b1 (1 - exp(-b2 x))
int Misra1a(void *, const double *b, double x, double *v, double *g) {
    const double e = std::exp(-b[1] * x);
    *v = b[0] * (1 - e);
    g[0] = 1 - e;
    g[1] = b[0] * x * e;
    return 1;
}

// y = exp(-b1 x) / (b2 + b3 x)
int Chwirut(void *, const double *b, double x, double *v, double *g) {
    const double d = b[1] + b[2] * x, f = std::exp(-b[0] * x) / d;
    *v = f;
    g[0] = -x * f;
    g[1] = -f / d;
    g[2] = -x * f / d;
    return 1;
}

// y = b1 (x^2 + x b2) / (x^2 + x b3 + b4)
int Mgh09(void *, const double *b, double x, double *v, double *g) {
    const double n = x * x + x * b[1], d = x * x + x * b[2] + b[3];
    *v = b[0] * n / d;
    g[0] = n / d;
    g[1] = b[0] * x / d;
    g[2] = -b[0] * n * x / (d * d);
    g[3] = -b[0] * n / (d * d);
    return 1;
}

// y = a exp(-(x - b)^2 / (2 c^2))
int Gauss(void *, const double *p, double x, double *v, double *g) {
    const double u = (x - p[1]) / p[2], e = std::exp(-u * u / 2);
    *v = p[0] * e;
    g[0] = e;
    g[1] = p[0] * e * u / p[2];
    g[2] = p[0] * e * u * u / p[2];
    return 1;
}

// y = a + b x
int Line(void *, const double *p, double x, double *v, double *g) {
    *v = p[0] + p[1] * x;
    g[0] = 1;
    g[1] = x;
    return 1;
}

// y = sqrt(a) x: no value for a < 0
int RootSlope(void *, const double *p, double x, double *v, double *g) {
    if (p[0] < 0) return 0;
    *v = std::sqrt(p[0]) * x;
    g[0] = x / (2 * std::sqrt(p[0]));
    return 1;
}

// ---------------------------------------------------------------- the reference problems' files

struct Reference {
    std::vector<double> x, y;
    std::vector<double> start1, start2, value, error;
    double rss = 0;
};

// The published file: "b1 = START1 START2 VALUE ERROR" lines, the residual
// sum of squares, then "Data: y x" and a pair per line.
Reference ReadReference(const std::string &name) {
    Reference r;
    std::ifstream in(std::string(APP_TEST_DATA) + "/nls/" + name);
    EXPECT_TRUE(in) << name;
    std::string line;
    bool data = false;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string w1, w2;
        words >> w1 >> w2;
        if (data) {
            double y = std::stod(w1), x = std::stod(w2);
            r.x.push_back(x);
            r.y.push_back(y);
        } else if (w1.size() == 2 && w1[0] == 'b' && w2 == "=") {
            double s1, s2, v, e;
            words >> s1 >> s2 >> v >> e;
            r.start1.push_back(s1);
            r.start2.push_back(s2);
            r.value.push_back(v);
            r.error.push_back(e);
        } else if (line.find("Residual Sum of Squares:") != std::string::npos) {
            r.rss = std::stod(line.substr(line.find(':') + 1));
        } else if (w1 == "Data:" && w2 == "y") {
            data = true;
        }
    }
    return r;
}

// Agreement to d significant digits: within half a unit of the d-th.
::testing::AssertionResult Digits(double got, double want, int d) {
    if (std::fabs(got - want) <= 0.5 * std::pow(10.0, std::floor(std::log10(std::fabs(want))) - d + 1))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << got << " is not " << want << " to " << d << " digits";
}

TEST(FitParams, CertifiedReferenceProblemsFromBothStarts) {
    struct {
        const char *file;
        FIT_MODEL model;
    } cases[] = {
        {"Misra1a.dat", {2, Misra1a, nullptr}},
        {"Chwirut2.dat", {3, Chwirut, nullptr}},
        {"MGH09.dat", {4, Mgh09, nullptr}},
    };
    for (const auto &c : cases) {
        const Reference ref = ReadReference(c.file);
        ASSERT_EQ(int(ref.value.size()), c.model.n) << c.file;
        for (const std::vector<double> *start : {&ref.start1, &ref.start2}) {
            SCOPED_TRACE(std::string(c.file) + (start == &ref.start1 ? " start 1" : " start 2"));
            FIT_RESULT r;
            ASSERT_EQ(FitParams(c.model, ref.x.data(), ref.y.data(), int(ref.x.size()), start->data(), &r), 1)
                << r.message;
            for (int j = 0; j < c.model.n; j++) {
                EXPECT_TRUE(Digits(r.value[j], ref.value[j], 6)) << "b" << j + 1;
                EXPECT_TRUE(Digits(r.error[j], ref.error[j], 2)) << "b" << j + 1;
            }
            EXPECT_TRUE(Digits(r.rss, ref.rss, 6));
            EXPECT_EQ(r.dof, int(ref.x.size()) - c.model.n);
        }
    }
}

// The same problems with the model typed as an expression, its Jacobian
// carried through the program exactly: the values a person gets from --fit.
TEST(FitParams, CertifiedProblemsAsExpressions) {
    struct {
        const char *file, *expr, *letters;
    } cases[] = {
        {"Misra1a.dat", "a*(1-exp(-b*x))", "ab"},
        {"Chwirut2.dat", "exp(-a*x)/(b+c*x)", "abc"},
        {"MGH09.dat", "a*(x^2+x*b)/(x^2+x*c+d)", "abcd"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expr);
        const Reference ref = ReadReference(c.file);
        Expression e{};
        std::snprintf(e.buffer, sizeof e.buffer, "%s", c.expr);
        ASSERT_EQ(ParseExpr(&e), 0);
        DATA_SET set;
        set.x = ref.x;
        set.y = ref.y;
        const int n = int(std::strlen(c.letters));
        FIT_RESULT r;
        ASSERT_EQ(FitCurveParams(e, c.letters, n, ref.start1.data(), set, &r), 1) << r.message;
        for (int j = 0; j < n; j++) {
            EXPECT_TRUE(Digits(r.value[j], ref.value[j], 6)) << c.letters[j];
            EXPECT_TRUE(Digits(r.error[j], ref.error[j], 2)) << c.letters[j];
        }
        EXPECT_TRUE(Digits(r.rss, ref.rss, 6));
        // the record keeps its own variables
        EXPECT_EQ(e.parameter[0], 0);
    }
    // a model with no slope on the way names the letters where it stopped
    Expression root{};
    std::snprintf(root.buffer, sizeof root.buffer, "sqrt(a)*x");
    ASSERT_EQ(ParseExpr(&root), 0);
    DATA_SET down;
    down.x = {1, 2, 3};
    down.y = {-1, -2, -3};
    const double start = 1;
    FIT_RESULT r;
    EXPECT_EQ(FitCurveParams(root, "a", 1, &start, down, &r), 0);
    EXPECT_EQ(r.message.rfind("the fit stopped: the model has no value or no slope at a = ", 0), 0u) << r.message;
    EXPECT_EQ(r.value, std::vector<double>{1});
}

// A straight line's least squares has a closed form: the fit must land on
// it, its standard errors too.
TEST(FitParams, LineMatchesTheClosedForm) {
    std::mt19937 gen(41);
    std::normal_distribution<double> noise(0.0, 0.3);
    std::vector<double> x, y;
    for (int i = 0; i < 40; i++) {
        x.push_back(0.25 * i - 3);
        y.push_back(1.5 - 0.75 * x.back() + noise(gen));
    }
    const int m = int(x.size());
    double sx = 0, sy = 0;
    for (int i = 0; i < m; i++) sx += x[i], sy += y[i];
    const double mx = sx / m, my = sy / m;
    double sxx = 0, sxy = 0;
    for (int i = 0; i < m; i++) sxx += (x[i] - mx) * (x[i] - mx), sxy += (x[i] - mx) * (y[i] - my);
    const double b = sxy / sxx, a = my - b * mx;
    double rss = 0;
    for (int i = 0; i < m; i++) rss += (y[i] - a - b * x[i]) * (y[i] - a - b * x[i]);
    const double s2 = rss / (m - 2);
    const double se_b = std::sqrt(s2 / sxx), se_a = std::sqrt(s2 * (1.0 / m + mx * mx / sxx));

    const double start[2] = {0, 0};
    FIT_RESULT r;
    ASSERT_EQ(FitParams(FIT_MODEL{2, Line, nullptr}, x.data(), y.data(), m, start, &r), 1) << r.message;
    EXPECT_NEAR(r.value[0], a, 1e-10);
    EXPECT_NEAR(r.value[1], b, 1e-10);
    EXPECT_NEAR(r.error[0], se_a, 1e-10);
    EXPECT_NEAR(r.error[1], se_b, 1e-10);
    EXPECT_NEAR(r.rss, rss, 1e-10);
    EXPECT_EQ(r.dof, m - 2);
}

// Points made from known parameters and a fixed seed's noise: the fit
// finds the parameters within a few of its own standard errors, and the
// errors are as large as the noise makes them.
TEST(FitParams, MadeDataGivesBackItsParameters) {
    struct {
        const char *what;
        FIT_MODEL model;
        std::vector<double> truth, start;
        double x0, x1, sigma;
    } cases[] = {
        {"a Gaussian peak", {3, Gauss, nullptr}, {2.5, 0.7, 0.9}, {1, 0, 2}, -4, 4, 0.05},
        {"a saturating exponential", {2, Misra1a, nullptr}, {240, 5.5e-4}, {500, 1e-4}, 50, 800, 0.1},
        {"a decay over a line", {3, Chwirut, nullptr}, {0.17, 0.005, 0.012}, {0.1, 0.01, 0.02}, 0.5, 6, 1.0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::mt19937 gen(2024);
        std::normal_distribution<double> noise(0.0, c.sigma);
        const int m = 200, n = c.model.n;
        std::vector<double> x(m), y(m), g(n);
        for (int i = 0; i < m; i++) {
            x[i] = c.x0 + (c.x1 - c.x0) * i / (m - 1);
            c.model.eval(nullptr, c.truth.data(), x[i], &y[i], g.data());
            y[i] += noise(gen);
        }
        FIT_RESULT r;
        ASSERT_EQ(FitParams(c.model, x.data(), y.data(), m, c.start.data(), &r), 1) << r.message;
        for (int j = 0; j < n; j++) {
            EXPECT_GT(r.error[j], 0);
            EXPECT_NEAR(r.value[j], c.truth[j], 4 * r.error[j]) << "parameter " << j;
        }
        // the residuals' spread is the noise's
        EXPECT_NEAR(std::sqrt(r.rss / r.dof), c.sigma, 0.15 * c.sigma);
    }
}

TEST(FitParams, WhatCannotConvergeSaysSoAndKeepsTheStart) {
    const std::vector<double> x = {1, 2, 3, 4}, down = {-1, -2, -3, -4};
    struct {
        const char *what;
        FIT_MODEL model;
        std::vector<double> y, start;
        const char *message;
    } cases[] = {
        // the best slope is negative, where sqrt has no value: the steps leave the model's domain
        {"a minimum outside the model's domain", {1, RootSlope, nullptr}, down, {1},
         "the fit stopped: the model has no value or no slope at "},
        {"no value at the start", {1, RootSlope, nullptr}, down, {-1},
         "the fit stopped: the model has no value or no slope at -1"},
        {"fewer points than parameters", {3, Gauss, nullptr}, {1, 2}, {1, 0, 1},
         "the fit needs at least as many points as parameters (2 points, 3 parameters)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        FIT_RESULT r;
        EXPECT_EQ(FitParams(c.model, x.data(), c.y.data(), int(c.y.size()), c.start.data(), &r), 0);
        EXPECT_EQ(r.converged, 0);
        EXPECT_EQ(r.message.rfind(c.message, 0), 0u) << r.message;
        EXPECT_EQ(r.value, c.start);
    }
}

}  // namespace
