#include <gtest/gtest.h>

#include <initializer_list>

#include "numeric/linear_solver.h"

namespace {

constexpr double untouched = -777.0;  // what x holds before the call

Matrix4 matrix(std::initializer_list<std::initializer_list<double>> rows) {
    Matrix4 a;
    int i = 1;
    for (const auto& row : rows) {
        int j = 1;
        for (double v : row) a[i][j++] = v;
        ++i;
    }
    return a;
}

Vector4 vector(std::initializer_list<double> values) {
    Vector4 v;
    int i = 1;
    for (double value : values) v[i++] = value;
    return v;
}

Vector4 filled(double value) {
    Vector4 v;
    v.fill(value);
    return v;
}

} // namespace

TEST(SolveLinearSystem, Cases) {
    struct Case {
        const char* what;
        int n;
        Matrix4 a;
        Vector4 b;
        std::uint8_t status;
        Vector4 x;  // expected x[1..4]; positions not solved keep 'untouched'
    };
    const double u = untouched;
    const Case cases[] = {
        {"n = 0", 0, matrix({{1}}), vector({1}), linearNoSystem, vector({u, u, u, u})},
        {"n negative", -3, matrix({{1}}), vector({1}), linearNoSystem, vector({u, u, u, u})},
        {"n = 1", 1, matrix({{2}}), vector({3}), linearSolved, vector({1.5, u, u, u})},
        {"n = 1, pivot below eps", 1, matrix({{1e-16}}), vector({3}), linearSingular, vector({u, u, u, u})},
        {"n = 1, pivot exactly eps is used", 1, matrix({{1e-15}}), vector({3e-15}), linearSolved,
         vector({3, u, u, u})},
        {"zero pivot, rows exchanged", 2, matrix({{0, 1}, {1, 0}}), vector({2, 3}), linearSolved,
         vector({3, 2, u, u})},
        {"last pivot vanishes after elimination", 2, matrix({{1, 2}, {2, 4}}), vector({1, 1}), linearSingular,
         vector({u, u, u, u})},
        {"no replacement row", 2, matrix({{0, 1}, {0, 1}}), vector({1, 1}), linearSingular,
         vector({u, u, u, u})},
        {"second pivot vanishes, third row exchanged in", 3, matrix({{1, 2, 3}, {2, 4, 7}, {1, 1, 1}}),
         vector({6, 13, 3}), linearSolved, vector({1, 1, 1, u})},
        {"identity", 4, matrix({{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}), vector({4, -3, 2.5, 1e-9}),
         linearSolved, vector({4, -3, 2.5, 1e-9})},
        // The zero pivot is replaced by the first row with an entry above eps
        // (2e-15), not by the largest (1). The elimination factor -5e14 then
        // costs x1 three digits: (1 - x3)/2e-15 = 0.99920072216264078, where
        // the largest pivot would give x1 = 1 exactly. Exact x = (1, 1, 1 - 2e-15).
        {"first acceptable replacement row, not the largest", 3, matrix({{0, 1, 0}, {2e-15, 0, 1}, {1, 0, 0}}),
         vector({1, 1, 1}), linearSolved, vector({0.99920072216264078, 1, 0.999999999999998, u})},
        // An entry of exactly eps below the pivot is not eliminated, so b2
        // keeps 2 (elimination would make it 2 - 1e-15 * 1e15 = 1).
        {"entry of exactly eps left in place", 2, matrix({{1, 0}, {1e-15, 1}}), vector({1e15, 2}), linearSolved,
         vector({1e15, 2, u, u})},
        // A zero pivot whose only candidate row holds exactly eps: no replacement.
        {"candidate of exactly eps refused", 2, matrix({{0, 1}, {1e-15, 1}}), vector({1, 2}), linearSingular,
         vector({u, u, u, u})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Matrix4 aBefore = c.a;
        const Vector4 bBefore = c.b;
        Matrix4 a = c.a;
        Vector4 b = c.b;
        Vector4 x = filled(untouched);
        std::uint8_t status = 99;
        solveLinearSystem(c.n, a, b, x, status);
        EXPECT_EQ(status, c.status);
        for (int i = 1; i <= 4; ++i) {
            EXPECT_NEAR(x[i], c.x[i], 1e-12) << "x[" << i << "]";
            EXPECT_EQ(b[i], bBefore[i]) << "b[" << i << "] changed";
            for (int j = 1; j <= 4; ++j) EXPECT_EQ(a[i][j], aBefore[i][j]) << "a[" << i << "][" << j << "] changed";
        }
    }
}

TEST(SolveLinearSystem, FullFourByFour) {
    // A dense, well-conditioned system with x = (1, -2, 0.5, 3).
    const Matrix4 a = matrix({{4, 1, -2, 0.5}, {1, 5, 1, -1}, {-2, 1, 6, 2}, {0.5, -1, 2, 7}});
    const double expected[] = {1, -2, 0.5, 3};
    Vector4 b;
    for (int i = 1; i <= 4; ++i) {
        b[i] = 0;
        for (int j = 1; j <= 4; ++j) b[i] += a[i][j] * expected[j - 1];
    }
    Vector4 x = filled(untouched);
    std::uint8_t status = 99;
    solveLinearSystem(4, a, b, x, status);
    ASSERT_EQ(status, linearSolved);
    for (int i = 1; i <= 4; ++i) EXPECT_NEAR(x[i], expected[i - 1], 1e-13);
}

TEST(SolveLinearSystem, MoreThanFourUnknownsIsARangeError) {
    Matrix4 a = matrix({{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}});
    Vector4 b = filled(1);
    Vector4 x = filled(untouched);
    std::uint8_t status = 99;
    EXPECT_THROW(solveLinearSystem(5, a, b, x, status), RangeError);
}
