// The position fields of the mesh lines, F10.2 in mm, and their templates
// formed once per duct.
#include "run/mesh_positions.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "numeric/checked_math.h"
#include "run/number_format.h"

namespace {

constexpr std::size_t positionWidth = MeshPositions::positionLength;  // F10.2

constexpr char digitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes whole.cents [mm] in F10.2, "-" before the digits when minus: the
// text backwards from the end of a field of blanks, widened when longer.
char* writeHundredths(char* out, bool minus, std::uint64_t whole, unsigned cents) {
    char digits[32];
    char* const stop = digits + sizeof digits;
    char* q = stop - 3;
    std::memcpy(q + 1, digitPairs + 2 * cents, 2);
    *q = '.';
    while (whole >= 100) {
        q -= 2;
        std::memcpy(q, digitPairs + 2 * (whole % 100), 2);
        whole /= 100;
    }
    if (whole >= 10) {
        q -= 2;
        std::memcpy(q, digitPairs + 2 * whole, 2);
    } else {
        *--q = static_cast<char>('0' + whole);
    }
    if (minus) *--q = '-';
    const auto length = static_cast<std::size_t>(stop - q);
    if (length <= positionWidth) [[likely]] {
        std::memset(out, ' ', positionWidth);
        std::memcpy(out + positionWidth - length, q, length);
        return out + positionWidth;
    }
    std::memcpy(out, q, length);
    return out + length;
}

// Form F10.2 of a position v [mm] held in extended precision: the exact value
// of v rounded to 2 decimals, a 5 or more in the third rounding away from
// zero, as every other F value is rounded, but without rounding v to a
// double first (90.1450000000000000277 gives 90.15, its double 90.14).
//   v = i + f with i = trunc(v) and f = v - i, both exact; p = fl(100 f)
//   differs from 100 f by at most half an ulp of p (<= 2^-58), and 1/2 is a
//   multiple of that ulp, so p - trunc(p) above 1/2 rounds up and below 1/2
//   down; at exactly 1/2 the sign of 100 f - p, exact from one fma, decides.
[[gnu::noinline]] char* writeExtendedPosition(char* out, long double v) {
    if (!std::isfinite(v)) [[unlikely]]
        raiseNonFinite(static_cast<double>(v), "scrittura del file dei risultati");
    const bool negative = std::signbit(v);
    const long double a = std::fabs(v);
    if (a >= 0x1p63L) [[unlikely]] {
        // Integral already: the digits of a, then ".00".
        char digits[8000];
        char* q = std::to_chars(digits, digits + sizeof digits, a, std::chars_format::fixed, 0).ptr;
        std::memcpy(q, ".00", 3);
        q += 3;
        const auto length = static_cast<std::size_t>(q - digits);
        if (negative) *out++ = '-';
        std::memcpy(out, digits, length);
        return out + length;
    }
    std::uint64_t whole = static_cast<std::uint64_t>(a);
    const long double f = a - static_cast<long double>(whole);
    const long double p = f * 100.0L;
    auto cents = static_cast<unsigned>(p);
    const long double rest = p - static_cast<long double>(cents);
    if (rest > 0.5L || (rest == 0.5L && std::fma(f, 100.0L, -p) >= 0.0L)) ++cents;
    if (cents == 100) {
        cents = 0;
        ++whole;
    }
    return writeHundredths(out, negative && (whole != 0 || cents != 0), whole, cents);
}

} // namespace

// The hundredths q = (s + add) 100000 in double differ from the extended
// value's by less than 1e-7 while q < 2^29 (ulp(q)/2 <= 2^-25, and the
// rounding of s + add, ulp/2 <= 2^-41 m, gives at most 5e-8); where q lies
// farther than 1e-6 from a half, the rounding of q to the nearest integer is
// then the same. The extended evaluation is left for the rare values near a
// half.
char* writePosition(char* out, double s, double add) {
    const double q = (s + add) * 100000.0;
    const double a = std::fabs(q);
    if (a < 0x1p29) {
        const double whole = std::trunc(a);
        const double frac = a - whole;
        if (std::fabs(frac - 0.5) > 1e-6) {
            const auto n = static_cast<std::uint64_t>(whole) + (frac > 0.5 ? 1 : 0);
            return writeHundredths(out, q < 0.0 && n != 0, n / 100, static_cast<unsigned>(n % 100));
        }
    }
    if (add == 0.0) return writeExtendedPosition(out, static_cast<long double>(s) * 1000.0L);
    return writeExtendedPosition(out, (static_cast<long double>(s) + add) * 1000.0L);
}

void MeshPositions::reserve(int nMesh) {
    if (nMesh > 0) lines_.reserve(static_cast<std::size_t>(nMesh) * stride);
}

const char* MeshPositions::lines(int nMesh, double dx) {
    if (!formed_ || nMesh != nMesh_ || std::bit_cast<std::uint64_t>(dx) != std::bit_cast<std::uint64_t>(dx_))
        [[unlikely]]
        form(nMesh, dx);
    return fits_ ? lines_.data() : nullptr;
}

// Mesh i: s_i 1000 and (s_i + dx) 1000 [mm] as writePosition forms them,
// s_i accumulated by one addition of dx per mesh in double, as the snapshot
// does; blanks in the short fields and CR LF at the end.
void MeshPositions::form(int nMesh, double dx) {
    formed_ = false;
    const auto count = static_cast<std::size_t>(nMesh > 0 ? nMesh : 0);
    lines_.assign(count * stride, ' ');
    fits_ = true;
    char field[fixedMaxLength(10, 2)];
    double s = 0.0;  // [m]
    for (std::size_t i = 0; i < count && fits_; ++i) {
        char* const line = lines_.data() + i * stride;
        const char* const left = writePosition(field, s, 0.0);
        if (static_cast<std::size_t>(left - field) == positionWidth) std::memcpy(line, field, positionWidth);
        else fits_ = false;
        const char* const right = writePosition(field, s, dx);
        if (static_cast<std::size_t>(right - field) == positionWidth) std::memcpy(line + rightAt, field, positionWidth);
        else fits_ = false;
        std::memcpy(line + meshLineLength - 2, "\r\n", 2);
        s += dx;
    }
    nMesh_ = nMesh;
    dx_ = dx;
    formed_ = true;
}
