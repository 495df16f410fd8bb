// Powers in batches: many x^y of the solver's power rule evaluated at once on
// the CPU's vector units, bit for bit the values of power() (checked_math.h).
//
// The vector kernels run the inline power of fast_exp_log.h lane by lane with
// the same tables, polynomials and order of operations, and no fused
// multiply-add, so every lane rounds exactly as the scalar code does. They
// cover the common case: a positive normal base other than 1, a non-integral
// exponent of magnitude at most 16 and a result within the fast range of the
// exponential. The lanes y = 0 and x = 1 (finite y) give 1 as power() does.
// Every other lane (negative base, zero, subnormal, non-finite, integral or
// large exponent, far range) is handed to the scalar power(); when that
// raises, the lane is marked as faulted (NaN, never a value power() returns)
// and the caller recomputes whatever used it on the scalar path, where the
// fault raises with its own message.
//
// Kernels: AVX-512 (8 lanes; F, VL, DQ and BW), AVX2 (4 lanes; with FMA,
// BMI2 and F16C present, though no FMA is used), both compiled from one
// source over Highway's portable vectors, and the scalar loop; the best one
// the CPU has is chosen at the first use, unless the environment variable
// CONDOTTO_KERNEL (scalar, avx2, avx512) asks for another one.
#pragma once

#include <cstddef>

enum class PowerKernel { scalar, avx2, avx512 };

// "scalar", "avx2", "avx512".
const char* powerKernelName(PowerKernel kernel);

// Whether this CPU can run the kernel (scalar: always).
bool powerKernelAvailable(PowerKernel kernel);

// The lanes of the kernel's vectors as compiled, also where the CPU cannot
// run it (the scalar loop, and a width this build has no code for: 1).
std::size_t powerKernelLanes(PowerKernel kernel);

// The most capable kernel this CPU can run.
PowerKernel bestPowerKernel();

// The kernel in use: set by setPowerKernel, else by CONDOTTO_KERNEL (read once;
// an unknown name or a kernel the CPU lacks gives the best available one not
// above it), else bestPowerKernel().
PowerKernel powerKernel();

// Selects the kernel for the whole process (tests and benchmarks compare
// kernels in one binary); a kernel the CPU lacks is refused (false).
bool setPowerKernel(PowerKernel kernel);

// The CPU's brand string ("unknown" where it cannot be read), for messages.
const char* cpuName();

// r[i] = power(x[i], y[i]) for i < n. Returns the number of faulted lanes
// (their r[i] is NaN).
std::size_t powerBatch(const double* x, const double* y, double* r, std::size_t n);

// r1[i] = power(x[i], y1[i]) and r2[i] = power(x[i], y2[i]) with one
// logarithm per lane, as power2 does. Returns the number of faulted values.
std::size_t powerPairBatch(const double* x, const double* y1, const double* y2, double* r1, double* r2,
                           std::size_t n);

// The same with a given kernel (tests and benchmarks); a kernel the CPU lacks
// must not be passed.
std::size_t powerBatchWith(PowerKernel kernel, const double* x, const double* y, double* r, std::size_t n);
std::size_t powerPairBatchWith(PowerKernel kernel, const double* x, const double* y1, const double* y2,
                               double* r1, double* r2, std::size_t n);
