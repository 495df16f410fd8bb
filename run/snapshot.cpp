// The duct's part of a record: header line, mesh-count line, one line per
// mesh and an empty line, all from the state after the step.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "duct/condotto.h"
#include "numeric/checked_math.h"
#include "run/number_format.h"
#include "run/result_file.h"

namespace {

constexpr char meshCountText[] = "  = numero di mesh\r\n";

// Longest mesh line: two F10.2, two F5.3, one F5.1, four blanks, CR LF.
constexpr std::size_t maxMeshLine =
    2 * fixedMaxLength(10, 2) + 2 * fixedMaxLength(5, 3) + fixedMaxLength(5, 1) + 4 + 2;

constexpr int positionWidth = 10;  // F10.2

// Form F10.2 of a position v [mm] held in extended precision: the exact value
// of v rounded to 2 decimals, a 5 or more in the third rounding away from
// zero, as every other F value is rounded, but without rounding v to a
// double first (90.1450000000000000277 gives 90.15, its double 90.14).
//   v = i + f with i = trunc(v) and f = v - i, both exact; p = fl(100 f)
//   differs from 100 f by at most half an ulp of p (<= 2^-58), and 1/2 is a
//   multiple of that ulp, so p - trunc(p) above 1/2 rounds up and below 1/2
//   down; at exactly 1/2 the sign of 100 f - p, exact from one fma, decides.
char* writePosition(char* out, long double v) {
    if (!std::isfinite(v)) [[unlikely]]
        raiseNonFinite(static_cast<double>(v), "scrittura del file dei risultati");
    const bool negative = std::signbit(v);
    const long double a = std::fabs(v);
    char digits[32];
    char* q = digits;
    if (a >= 0x1p63L) [[unlikely]] {
        // Integral already: the digits of a, then ".00".
        q = std::to_chars(q, digits + sizeof digits, a, std::chars_format::fixed, 0).ptr;
        std::memcpy(q, ".00", 3);
        q += 3;
    } else {
        std::uint64_t whole = static_cast<std::uint64_t>(a);
        const long double f = a - static_cast<long double>(whole);
        const long double p = f * 100.0L;
        auto cents = static_cast<std::uint64_t>(p);
        const long double rest = p - static_cast<long double>(cents);
        if (rest > 0.5L || (rest == 0.5L && std::fma(f, 100.0L, -p) >= 0.0L)) ++cents;
        if (cents == 100) {
            cents = 0;
            ++whole;
        }
        q = std::to_chars(q, digits + sizeof digits, whole).ptr;
        *q++ = '.';
        *q++ = static_cast<char>('0' + cents / 10);
        *q++ = static_cast<char>('0' + cents % 10);
    }
    const std::size_t length = static_cast<std::size_t>(q - digits);
    const bool minus = negative && std::any_of(digits, q, [](char c) { return c > '0' && c <= '9'; });
    const std::size_t total = length + (minus ? 1 : 0);
    if (total < positionWidth) {
        std::memset(out, ' ', positionWidth - total);
        out += positionWidth - total;
    }
    if (minus) *out++ = '-';
    std::memcpy(out, digits, length);
    return out + length;
}

} // namespace

void writeSnapshot(const Tcondotto& duct, ResultFile& file) {
    // Header: valveArea [m2], pLeft of mesh 1, dMass [kg] and throatMach of
    // the valve-end boundary, all S.
    const Tboundary& valve = duct.bound[0];
    char* const header = file.reserve(4 * scientificLength + 3 + 2);
    char* q = writeScientific(header, duct.valveArea);
    *q++ = ' ';
    q = writeScientific(q, duct.mesh[1].pLeft);
    *q++ = ' ';
    q = writeScientific(q, valve.dMass);
    *q++ = ' ';
    q = writeScientific(q, valve.throatMach);
    *q++ = '\r';
    *q++ = '\n';
    file.commit(static_cast<std::size_t>(q - header));

    char* const count = file.reserve(integerMaxLength + sizeof meshCountText);
    q = writeInteger(count, duct.nMesh);
    std::memcpy(q, meshCountText, sizeof meshCountText - 1);
    q += sizeof meshCountText - 1;
    file.commit(static_cast<std::size_t>(q - count));

    // Mesh i: s_i * 1000 [mm] F10.2, pLeft F5.3, (s_i + dx) * 1000 [mm] F10.2,
    // pRight F5.3, waveTravel * 1000 [mm] F5.1. s_1 = 0 and s_(i+1) = s_i + dx,
    // one addition per mesh in double. Both positions are evaluated in
    // extended precision and rounded to 2 decimals from there; at a decimal
    // tie the right end of one line and the left end of the next may then
    // differ in the last digit, s_i + dx being rounded to double only for the
    // next line.
    double s = 0.0;  // [m]
    for (int i = 1; i <= duct.nMesh; ++i) {
        const Tmesh& m = duct.mesh[i];
        char* const line = file.reserve(maxMeshLine);
        q = writePosition(line, static_cast<long double>(s) * 1000.0L);
        *q++ = ' ';
        q = writeFixed<3>(q, m.pLeft, 5);
        *q++ = ' ';
        q = writePosition(q, (static_cast<long double>(s) + duct.dx) * 1000.0L);
        *q++ = ' ';
        q = writeFixed<3>(q, m.pRight, 5);
        *q++ = ' ';
        q = writeFixed<1>(q, m.waveTravel * 1000.0, 5);
        *q++ = '\r';
        *q++ = '\n';
        file.commit(static_cast<std::size_t>(q - line));
        s += duct.dx;
    }

    file.write("\r\n", 2);
}
