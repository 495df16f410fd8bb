// The reflected waves and the upstream Mach number of many boundaries at
// once (reflectedWaves and upstreamMach, mesh_boundary.h) on the vector
// units of the power kernel in use, lane by lane in the scalar order of
// operations with IEEE divisions and no fused multiply-add, so every lane
// gives the scalar pieces' bits. A lane whose divisor is zero, whose result
// is not finite or whose Mach number is above 1 (the shock correction) gets
// NaN as Xr[U], and the caller sends its boundary to the scalar path.
#pragma once

#include <cstddef>

// For i < n, from xi = the interleaved pairs Xi[U], Xi[D], r = A[D]/A[U] and
// the upstream g5: Xr[U] (NaN as above) and Xr[D].
void reflectedWaveLanes(std::size_t n, const double* xi, const double* r, const double* g5, double* xrU,
                        double* xrD);
