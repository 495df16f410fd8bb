// Dense linear system A x = b of n equations, 1 <= n <= 4, solved by
// Gaussian elimination with a row exchange when a pivot is negligible,
// followed by back substitution. The valve end solves its 4-variable Newton
// correction with it once per iteration.
#pragma once

#include <cstdint>

#include "numeric/range_array.h"

// 1-based fixed arrays; only the leading n x n block and b[1..n] are used.
using Vector4 = RangeArray<double, 1, 4>;
using Matrix4 = RangeArray<Vector4, 1, 4>;  // a[i][j]: row i, column j

// Pivot threshold: an absolute bound on magnitudes, not scaled.
constexpr double pivotEpsilon = 1e-15;

// Status of solveLinearSystem.
constexpr std::uint8_t linearSolved = 0;    // x[1..n] hold the solution
constexpr std::uint8_t linearNoSystem = 1;  // n < 1: nothing solved
constexpr std::uint8_t linearSingular = 2;  // no usable pivot: nothing solved

// Solves a x = b for x[1..n]. A and b are taken by value, so the caller's
// arrays never change. On status 1 or 2 x is not written at all; on success
// x[n+1..4] stay as they were. Raises nothing of its own: n > 4 ends in the
// RangeError of the fixed arrays, never in an overrun.
void solveLinearSystem(int n, Matrix4 a, Vector4 b, Vector4& x, std::uint8_t& status);
