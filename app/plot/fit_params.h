// Parameters fitted to points by least squares: Levenberg-Marquardt
// (MINPACK's lmder) with the model's exact derivatives, and the standard
// errors from the Jacobian at the minimum.
#ifndef CURVIX_FIT_PARAMS_H
#define CURVIX_FIT_PARAMS_H

#include <string>
#include <vector>

// A model y = f(x; p) of n parameters. eval writes f's value at x and its n
// derivatives with respect to p[0 .. n-1] into grad; 1 when they are all
// finite numbers, 0 when the model cannot be evaluated there.
struct FIT_MODEL {
    int n;
    int (*eval)(void *client, const double *p, double x, double *value, double *grad);
    void *client;
    const char *names = nullptr;  // the parameters' letters for the messages, or null
};

struct FIT_RESULT {
    int converged = 0;
    std::vector<double> value;  // the parameters at the minimum (converged), else the start
    std::vector<double> error;  // their standard errors (converged)
    double rss = 0;             // the sum of the squared residuals there
    int dof = 0;                // points less parameters
    std::string message;        // why it did not converge, one line
};

// Minimises sum (f(x[i]; p) - y[i])^2 over p from start, for m points.
// 1 when it converged: result holds the values, errors, rss and dof. 0 when
// it did not (too few points, a model that cannot be evaluated on the way,
// no convergence within its evaluations): result->message says why and
// result->value is start.
int FitParams(const FIT_MODEL &model, const double *x, const double *y, int m, const double *start,
              FIT_RESULT *result);

#endif
