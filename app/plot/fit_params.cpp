// Least squares by MINPACK's lmder: residuals and the exact Jacobian from
// the model, the covariance from the triangular factor lmder leaves behind.
#include "fit_params.h"

#include <cmath>
#include <cstdio>

#include <cminpack.h>

namespace {

// What lmder's callback needs, and where the model first failed.
struct Problem {
    const FIT_MODEL &model;
    const double *x, *y;
    std::vector<double> grad;
    std::vector<double> failed_at;  // the parameters at which the model failed
    bool failed = false;
};

// Residuals (iflag 1) or their Jacobian (iflag 2), column by column of
// fjac; a negative return stops lmder when the model fails.
int Residuals(void *data, int m, int n, const double *p, double *fvec, double *fjac, int ldfjac, int iflag) {
    Problem *pr = static_cast<Problem *>(data);
    for (int i = 0; i < m; i++) {
        double v;
        if (!pr->model.eval(pr->model.client, p, pr->x[i], &v, pr->grad.data()) || !std::isfinite(v)) {
            pr->failed = true;
            pr->failed_at.assign(p, p + n);
            return -1;
        }
        if (iflag == 1) {
            fvec[i] = v - pr->y[i];
            continue;
        }
        for (int j = 0; j < n; j++) {
            if (!std::isfinite(pr->grad[j])) {
                pr->failed = true;
                pr->failed_at.assign(p, p + n);
                return -1;
            }
            fjac[i + j * ldfjac] = pr->grad[j];
        }
    }
    return 0;
}

std::string Values(const std::vector<double> &p, const char *names) {
    std::string text;
    for (size_t j = 0; j < p.size(); j++) {
        char v[48];
        if (names)
            std::snprintf(v, sizeof v, "%s%c = %.6g", j ? ", " : "", names[j], p[j]);
        else
            std::snprintf(v, sizeof v, "%s%.6g", j ? ", " : "", p[j]);
        text += v;
    }
    return text;
}

}  // namespace

int FitParams(const FIT_MODEL &model, const double *x, const double *y, int m, const double *start,
              FIT_RESULT *result) {
    const int n = model.n;
    *result = FIT_RESULT{};
    result->value.assign(start, start + n);
    result->dof = m - n;
    if (n < 1 || m < n) {
        result->message = "the fit needs at least as many points as parameters (" + std::to_string(m) + " points, " +
                          std::to_string(n) + " parameters)";
        return 0;
    }
    Problem pr{model, x, y, std::vector<double>(n), {}, false};
    std::vector<double> p(start, start + n), fvec(m), fjac(size_t(m) * n), diag(n), qtf(n), wa1(n), wa2(n),
        wa3(n), wa4(m);
    std::vector<int> ipvt(n);
    int nfev = 0, njev = 0;
    // tolerances near the arithmetic's: the values to many more digits than shown
    const double tol = 1e-14;
    const int info = lmder(Residuals, &pr, m, n, p.data(), fvec.data(), fjac.data(), m, tol, tol, 0.0,
                           200 * (n + 1), diag.data(), 1, 100.0, 0, &nfev, &njev, ipvt.data(), qtf.data(),
                           wa1.data(), wa2.data(), wa3.data(), wa4.data());
    if (pr.failed) {
        result->message = "the fit stopped: the model has no value or no slope at " + Values(pr.failed_at, model.names);
        return 0;
    }
    // 1..4: converged; 6..8: no further step can lower the sum at this precision
    if (info < 1 || info == 5) {
        result->message = info == 5 ? "the fit does not converge (no minimum found within " +
                                          std::to_string(nfev) + " evaluations)"
                                    : "the fit does not converge";
        return 0;
    }
    double rss = 0;
    for (double r : fvec) rss += r * r;
    if (!std::isfinite(rss)) {
        result->message = "the fit does not converge (the residuals grow without end)";
        return 0;
    }
    // covariance: (J^T J)^-1 scaled by rss / dof, in the first n columns of fjac
    std::vector<double> error(n, std::nan(""));  // none without a degree of freedom
    if (m > n) {
        covar1(m, n, rss, fjac.data(), m, ipvt.data(), 1e-14, wa1.data());
        for (int j = 0; j < n; j++) error[j] = std::sqrt(std::fabs(fjac[j + size_t(j) * m]));
    }
    result->converged = 1;
    result->value = p;
    result->error = error;
    result->rss = rss;
    return 1;
}
