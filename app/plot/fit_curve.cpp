// The expression as a model for the least squares: its value and its
// derivatives with respect to the fitted letters, exact, at each point.
#include "fit_curve.h"

#include <cmath>
#include <cstring>
#include <string>

#include "plot_state.h"

namespace {

// The expression's value at its present variables and its derivatives with
// respect to letters[0 .. n-1], each carried through the program exactly
// (the engine's slopes): 1 when all are finite.
int ExprGradient(Expression *e, const char *letters, int n, double *value, double *grad) {
    double params[26];
    std::memcpy(params, e->parameter, sizeof params);
    for (int j = 0; j < n; j++) {
        // an expression that assigns must start each pass from the same variables
        if (j > 0) std::memcpy(e->parameter, params, sizeof params);
        if (ComputeExprSlope(e, letters[j], value, &grad[j]) != 0) return 0;
        if (!std::isfinite(grad[j])) return 0;
    }
    return std::isfinite(*value);
}

struct CurveModel {
    Expression e;  // a copy: the fit sets its letters
    std::string letters;
};

int Evaluate(void *client, const double *p, double x, double *value, double *grad) {
    CurveModel *m = static_cast<CurveModel *>(client);
    for (size_t j = 0; j < m->letters.size(); j++) SetExprParameter(&m->e, m->letters[j], p[j]);
    SetExprParameter(&m->e, 'x', x);
    return ExprGradient(&m->e, m->letters.c_str(), int(m->letters.size()), value, grad);
}

}  // namespace

int FitCurveParams(const Expression &e, const char *letters, int n, const double *start, const DATA_SET &set,
                   FIT_RESULT *result) {
    CurveModel model{e, std::string(letters, n)};
    const FIT_MODEL fit{n, Evaluate, &model, model.letters.c_str()};
    return FitParams(fit, set.x.data(), set.y.data(), int(set.x.size()), start, result);
}

int FitCurveToData(PLOT_STATE *st, FIT_RESULT *result, char *letters, int *n) {
    *result = FIT_RESULT{};
    *n = 0;
    const PLOT_CURVE &f = st->curves[0];
    const unsigned reads = f.shown ? f.param_letters : 0;
    double start[MAX_PARAMS];
    for (int k = 0; k < st->n_params; k++)
        if (reads & (1u << (st->params[k].letter - 'a'))) {
            letters[*n] = st->params[k].letter;
            start[(*n)++] = st->params[k].value;
        }
    const DATA_SET *first = DataSetOf(*st, 0);
    if (!first || *n == 0) {
        result->message = !first ? "no data to fit" : f.caption + " reads no parameter to fit";
        return 0;
    }
    if (!FitCurveParams(f.expr, letters, *n, start, *first, result)) return 0;
    for (int j = 0; j < *n; j++) {
        const int k = FindParam(st, letters[j]);
        if (!SetParamValue(st, k, result->value[j])) continue;
        st->params[k].fitted = st->params[k].value;
        st->params[k].error = result->error[j];
    }
    return 1;
}
