#include "numeric/linear_solver.h"

#include <cmath>

#include "numeric/checked_math.h"

namespace {

// Exchanges rows k and p of the whole 4 x 4 matrix and of b.
void exchangeRows(Matrix4& a, Vector4& b, int k, int p) {
    for (int c = 1; c <= 4; ++c) {
        const double t = a[k][c];
        a[k][c] = a[p][c];
        a[p][c] = t;
    }
    const double t = b[k];
    b[k] = b[p];
    b[p] = t;
}

// Forward elimination. A diagonal entry is negligible when |a_pp| < eps; it is
// then replaced by the FIRST row below it with |a_kp| > eps (not the largest).
// Only rows with |a_jp| > eps are eliminated. Returns linearSingular when a
// negligible pivot has no replacement, and stops there.
std::uint8_t eliminate(int n, Matrix4& a, Vector4& b) {
    for (int p = 1; p <= n - 1; ++p) {
        if (std::fabs(a[p][p]) < pivotEpsilon) {
            int replacement = 0;
            for (int k = p + 1; k <= n && replacement == 0; ++k)
                if (std::fabs(a[k][p]) > pivotEpsilon) replacement = k;
            if (replacement == 0) return linearSingular;
            exchangeRows(a, b, replacement, p);
        }
        for (int j = p + 1; j <= n; ++j) {
            if (!(std::fabs(a[j][p]) > pivotEpsilon)) continue;
            // row j := row j + f row p,  f = -a_jp / a_pp
            const double f = -quot(a[j][p], a[p][p]);
            for (int c = 1; c <= n; ++c) a[j][c] = checked(a[j][c] + f * a[p][c]);
            b[j] = checked(b[j] + f * b[p]);
        }
    }
    return linearSolved;
}

} // namespace

void solveLinearSystem(int n, Matrix4 a, Vector4 b, Vector4& x, std::uint8_t& status) {
    status = linearSolved;
    if (n < 1) {
        status = linearNoSystem;
        return;
    }
    if (n == 1) {
        if (std::fabs(a[1][1]) < pivotEpsilon)
            status = linearSingular;
        else
            x[1] = quot(b[1], a[1][1]);
        return;
    }
    status = eliminate(n, a, b);
    if (std::fabs(a[n][n]) < pivotEpsilon) status = linearSingular;
    if (status != linearSolved) return;

    // Back substitution:  x_i = (b_i - sum_{k>i} a_ik x_k) / a_ii
    for (int i = n; i >= 1; --i) {
        double s = 0.0;
        for (int k = i + 1; k <= n; ++k) s += a[i][k] * x[k];
        x[i] = quot(b[i] - s, a[i][i]);
    }
}
