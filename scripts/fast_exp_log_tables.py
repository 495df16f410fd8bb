#!/usr/bin/env python3
"""Tables and polynomial coefficients of numeric/fast_exp_log.h.

The header keeps only what the power uses; the accurate logarithm and
exponential are still computed here because the power's table is built on the
logarithm's intervals and the checks and the printed errors cover them.

Writes the C++ block between the "generated" markers of the header (or
prints it when no header is named). Every value is computed with mpmath at
256 bits and rounded once to a double, so the tables hold the correctly
rounded values; the polynomials come from a Remez exchange (minimax with a
weight), and the script checks the facts that the header's error analysis
relies on (exact products, sizes of r, the order of the two-sums) and prints
the approximation errors it reaches. It needs mpmath (pip or python3-mpmath)
and takes about a minute.

    python3 scripts/fast_exp_log_tables.py numeric/fast_exp_log.h
"""
import struct
import sys

from mpmath import mp, mpf, log, log1p, exp, expm1, matrix, lu_solve, ldexp, floor, nint

mp.prec = 256

LOG_BITS = 7                   # 2^7 intervals of z
LOG_N = 1 << LOG_BITS
LOG_SHIFT = 52 - LOG_BITS      # the index is bits 45..51 of ix - LOG_OFF
ZL_BITS = 26                   # z splits into zh (27 significant bits) + zl (26 low bits)
GRID = 42                      # k*ln2hi and logc_hi are multiples of 2^-42
EXP_BITS = 7
EXP_N = 1 << EXP_BITS


def bits(d):
    return struct.unpack("<Q", struct.pack("<d", d))[0]


def dbl(b):
    return struct.unpack("<d", struct.pack("<Q", b))[0]


def to_double(v):
    """v rounded to the nearest double (checked against the exact value)."""
    d = float(v)
    assert abs(mpf(d) - v) <= abs(mpf(d)) * mpf(2) ** -53, "rounding"
    return d


def round_sig(v, n):
    """v rounded to n significant bits."""
    e = int(floor(log(abs(v), 2)))
    return ldexp(nint(ldexp(v, n - 1 - e)), e - n + 1)


def round_grid(v, g):
    """v rounded to a multiple of 2^-g."""
    return ldexp(nint(ldexp(v, g)), -g)


def sig_bits(d):
    """Number of significant bits of a nonzero double."""
    m = bits(d) & ((1 << 52) - 1) | (1 << 52)
    n = 53
    while m % 2 == 0:
        m //= 2
        n -= 1
    return n


def remez(g, w, lo, hi, degree, iters=40):
    """Coefficients a_0..a_degree of the polynomial P minimising max |w(r) (g(r) - P(r))| on [lo, hi]."""
    m = degree + 2
    # start from Chebyshev points, moved off r = 0 where the weight vanishes
    ref = [lo + (hi - lo) * (1 - mp.cos(mp.pi * (j + mpf(1) / 3) / m)) / 2 for j in range(m)]
    grid = [x for x in (lo + (hi - lo) * mpf(i) / 4000 for i in range(4001)) if w(x) != 0]
    for _ in range(iters):
        A = matrix(m, m)
        b = matrix(m, 1)
        for j, x in enumerate(ref):
            for i in range(degree + 1):
                A[j, i] = x ** i
            A[j, degree + 1] = (-1) ** j / w(x)
            b[j] = g(x)
        sol = lu_solve(A, b)
        coef = [sol[i] for i in range(degree + 1)]

        def err(x):
            return w(x) * (g(x) - sum(c * x ** i for i, c in enumerate(coef)))

        vals = [err(x) for x in grid]
        # one extremum per run of equal sign
        ext = []
        start = 0
        for i in range(1, len(grid) + 1):
            if i == len(grid) or (vals[i] > 0) != (vals[start] > 0):
                k = max(range(start, i), key=lambda t: abs(vals[t]))
                ext.append(k)
                start = i
        if len(ext) < m:
            break
        # keep the m consecutive extrema with the largest smallest magnitude
        best = max(range(len(ext) - m + 1), key=lambda s: min(abs(vals[t]) for t in ext[s:s + m]))
        new_ref = [grid[t] for t in ext[best:best + m]]
        levels = [abs(vals[t]) for t in ext[best:best + m]]
        ref = new_ref
        if max(levels) / min(levels) < 1 + mpf(10) ** -6:
            break
    return coef


def max_error(f, lo, hi, n=20000):
    return max(abs(f(lo + (hi - lo) * mpf(i) / n)) for i in range(n + 1))


def fmt(d):
    return float.hex(d)


out = []

# ----------------------------------------------------------------- logarithm
# x = 2^k z with z in [LOG_OFF, 2 LOG_OFF); the low 45 bits of LOG_OFF are 2^44
# so that 1.0 lies inside an interval, [1 - 2^-9, 1 + 2^-8).
LOG_OFF = (bits(0.5 ** 0.5) & ~((1 << LOG_SHIFT) - 1)) + (1 << (LOG_SHIFT - 1))
one_index = ((bits(1.0) - LOG_OFF) >> LOG_SHIFT) % LOG_N
ln2 = log(2)
ln2hi = round_grid(ln2, GRID)
ln2lo = to_double(ln2 - ln2hi)
ln2hi = to_double(ln2hi)
assert sig_bits(ln2hi) + 11 <= 53, "k*ln2hi exact for |k| < 2^11"

entries = []
rmin = rmax = mpf(0)
for i in range(LOG_N):
    zlo = mpf(dbl(LOG_OFF + (i << LOG_SHIFT)))
    zhi = mpf(dbl(LOG_OFF + ((i + 1) << LOG_SHIFT)))
    if i == one_index:
        invc = mpf(1)
    else:
        invc = round_sig(2 / (zlo + zhi), ZL_BITS)
    invc_d = to_double(invc)
    assert sig_bits(invc_d) <= ZL_BITS, "zh*invc and zl*invc exact"
    lo_r = zlo * invc - 1
    hi_r = zhi * invc - 1
    logc = -log(invc)
    logc_hi = to_double(round_grid(logc, GRID))
    logc_lo = to_double(logc - mpf(logc_hi))
    if i != one_index:
        # hi = w + r by Fast2Sum needs |w| >= |r| when k = 0
        assert abs(mpf(logc_hi)) >= max(abs(lo_r), abs(hi_r)), i
        assert logc_hi != 0.0
    # products zh*invc lie within [1/2, 2] so zh*invc - 1 is exact (Sterbenz)
    assert mpf(1) / 2 < zlo * invc and zhi * invc < 2
    rmin = min(rmin, lo_r)
    rmax = max(rmax, hi_r)
    entries.append((invc_d, logc_hi, logc_lo))

# poly(r) = r^2 (A0 + A1 r + ... + A5 r^5) ~ log1p(r) - r, minimax of the absolute error
LOG_DEG = 5


def q_log(r):
    return (log1p(r) - r) / r ** 2 if r != 0 else mpf(-1) / 2


log_coef = remez(q_log, lambda r: r * r, rmin, rmax, LOG_DEG)
log_coef_d = [to_double(c) for c in log_coef]
log_err = max_error(lambda r: log1p(r) - r - r * r * sum(mpf(c) * r ** i for i, c in enumerate(log_coef_d)),
                    rmin, rmax)
# the same error relative to r, which is what counts near x = 1
log_rel = max_error(lambda r: (log1p(r) - r - r * r * sum(mpf(c) * r ** i for i, c in enumerate(log_coef_d))) / r
                    if r != 0 else mpf(0), -mpf(2) ** -9, mpf(2) ** -8)

# ----------------------------------------------------------------- exponential
# t = k ln2/N + r, |r| <= ln2/(2N); 2^(j/N) = hi_j (1 + tail_j)
inv_ln2n = to_double(EXP_N / ln2)
c1 = to_double(round_grid(ln2 / EXP_N, GRID))
c2 = to_double(ln2 / EXP_N - mpf(c1))
assert sig_bits(c1) + 18 <= 53, "kd*c1 exact for |kd| < 2^18"
exp_table = []
for j in range(EXP_N):
    v = mpf(2) ** (mpf(j) / EXP_N)
    hi = to_double(v)
    tail = to_double((v - mpf(hi)) / mpf(hi))
    exp_table.append((tail, hi))
R = ln2 / (2 * EXP_N) * (1 + mpf(2) ** -20)
EXP_DEG = 3


def q_exp(r):
    return (expm1(r) - r) / r ** 2 if r != 0 else mpf(1) / 2


exp_coef = remez(q_exp, lambda r: r * r, -R, R, EXP_DEG)
exp_coef_d = [to_double(c) for c in exp_coef]
exp_err = max_error(lambda r: (expm1(r) - r - r * r * sum(mpf(c) * r ** i for i, c in enumerate(exp_coef_d))) / exp(r),
                    -R, R)

# ----------------------------------------------------------------- power
# x^y = 2^(T/128) with T = y ln x 128/ln2: the logarithm in units of ln2/128,
# ln x 128/ln2 = hi + r + lo with hi = 128 k + khi (a multiple of 2^-8 below
# 2^18 in magnitude, so 26 significant bits at most), r = (z - c) invcS and
# lo = poly(r) + klo. c = 1/invc rounded, so z - c is exact (Sterbenz) and
# z invc - 1 = (z - c) invc + delta, delta = c invc - 1, which goes into klo.
S = 128 / ln2
pow_entries = []
prmin = prmax = mpf(0)
for i in range(LOG_N):
    invc = mpf(entries[i][0])
    zlo = mpf(dbl(LOG_OFF + (i << LOG_SHIFT)))
    zhi = mpf(dbl(LOG_OFF + ((i + 1) << LOG_SHIFT)))
    c = to_double(1 / invc)
    delta = mpf(c) * invc - 1
    invc_s = to_double(invc * S)
    logc = -log(invc)
    khi = to_double(round_grid(logc * S, 8))
    klo = to_double((logc + delta) * S - mpf(khi))
    assert sig_bits(khi) <= 15 if khi != 0 else True
    lo_r = (zlo - mpf(c)) * mpf(invc_s)
    hi_r = (zhi - mpf(c)) * mpf(invc_s)
    assert zlo / 2 <= c <= 2 * zlo
    if i == one_index:
        assert c == 1.0 and khi == 0.0 and klo == 0.0
    else:
        assert abs(mpf(khi)) >= max(abs(lo_r), abs(hi_r)), i  # Fast2Sum of y hi + y r
    prmin = min(prmin, lo_r)
    prmax = max(prmax, hi_r)
    pow_entries.append((invc_s, c, khi, klo))
assert sig_bits(128.0 * 1074 + 0.5) <= 26


def q_powlog(r):
    u = r / S
    return (log1p(u) - u) * S / r ** 2 if r != 0 else -1 / (2 * S)


POWLOG_DEG = 4
powlog_coef_d = [to_double(c) for c in remez(q_powlog, lambda r: r * r, prmin, prmax, POWLOG_DEG)]
powlog_err = max_error(lambda r: (log1p(r / S) - r / S) * S - r * r * sum(mpf(c) * r ** i for i, c in
                                                                          enumerate(powlog_coef_d)), prmin, prmax)
# 2^(r/128) - 1 = r (D1 + D2 r + ... + D5 r^4) on |r| <= 9/16. In the power,
# r = (s - round(s)) + tail with |tail| <= |yl hi| + |y lo| + ulp(s): for
# |y| <= 16 and |s| <= 700 128/ln2 that is below 2^-26 |s| + 16 max|lo|.
max_lo = max(abs(mpf(e[3])) for e in pow_entries) + max(
    abs(r * r * sum(mpf(c) * r ** i for i, c in enumerate(powlog_coef_d))) for r in (prmin, prmax))
RP = mpf(9) / 16
assert mpf(1) / 2 + mpf(2) ** -26 * 700 * S * (1 + mpf(2) ** -20) + 16 * max_lo + mpf(2) ** -30 <= RP, max_lo
POWEXP_DEG = 4


def q_powexp(r):
    return expm1(r / S) / r if r != 0 else 1 / S


powexp_coef_d = [to_double(c) for c in remez(q_powexp, lambda r: abs(r) * exp(-r / S), -RP, RP, POWEXP_DEG)]
powexp_err = max_error(lambda r: (expm1(r / S) - r * sum(mpf(c) * r ** i for i, c in enumerate(powexp_coef_d)))
                       / exp(r / S), -RP, RP)

# ----------------------------------------------------------------- output
P = out.append
P("// ---- generated by scripts/fast_exp_log_tables.py: do not edit by hand ----")
P(f"inline constexpr std::uint64_t kLogOffset = 0x{LOG_OFF:016x};  // z in [{dbl(LOG_OFF)!r}, {2 * dbl(LOG_OFF)!r})")
P(f"inline constexpr int kLogOneIndex = {one_index};  // the interval [1 - 2^-9, 1 + 2^-8), invc = 1, logc = 0")
P(f"inline constexpr double kExpInvLn2N = {fmt(inv_ln2n)};  // {EXP_N}/ln2")
P(f"// {{tail_j, hi_j}} for j = 0..{EXP_N - 1}: 2^(j/{EXP_N}) = hi_j (1 + tail_j), hi_j rounded to nearest.")
P(f"inline constexpr ExpEntry kExpTable[{EXP_N}] = {{")
for e in exp_table:
    P(f"    {{{fmt(e[0])}, {fmt(e[1])}}},")
P("};")
P(f"// Powers, in units of ln2/128: |poly error| <= 2^{float(log(powlog_err, 2)):.1f} for the logarithm on r in")
P(f"// [{float(prmin):.4f}, {float(prmax):.4f}], 2^{float(log(powexp_err, 2)):.1f} relative for 2^(r/128) on |r| <= 9/16.")
P("inline constexpr double kPowLogPoly[] = {")
for c in powlog_coef_d:
    P(f"    {fmt(c)},")
P("};")
P("inline constexpr double kPowExpPoly[] = {")
for c in powexp_coef_d:
    P(f"    {fmt(c)},")
P("};")
P(f"// {{invcS, c, khi, klo}} for i = 0..{LOG_N - 1}: invcS = invc 128/ln2, c = 1/invc, both rounded;")
P("// -ln(invc) 128/ln2 = khi + klo - delta 128/ln2 with khi a multiple of 2^-8, delta = c invc - 1.")
P(f"inline constexpr PowLogEntry kPowLogTable[{LOG_N}] = {{")
for e in pow_entries:
    P(f"    {{{fmt(e[0])}, {fmt(e[1])}, {fmt(e[2])}, {fmt(e[3])}}},")
P("};")
P("// ---- end of generated block ----")
block = "\n".join(out) + "\n"
if len(sys.argv) > 1:
    text = open(sys.argv[1]).read()
    begin = text.index(out[0])
    end = text.index(out[-1]) + len(out[-1]) + 1
    open(sys.argv[1], "w").write(text[:begin] + block + text[end:])
else:
    sys.stdout.write(block)
print(f"r in [{float(rmin)}, {float(rmax)}], log err 2^{float(log(log_err, 2)):.2f}, "
      f"rel 2^{float(log(log_rel, 2)):.2f}, exp err 2^{float(log(exp_err, 2)):.2f}; power: r in "
      f"[{float(prmin)}, {float(prmax)}], log err 2^{float(log(powlog_err, 2)):.2f}, "
      f"exp err 2^{float(log(powexp_err, 2)):.2f}", file=sys.stderr)
