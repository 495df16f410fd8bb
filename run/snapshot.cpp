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

// The position (s + add) 1000 [mm] of a mesh end, s and add [m], evaluated
// in extended precision and written in F10.2 (see writeExtendedPosition).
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

// Lines 2 .. N + 3 of a record from the values they show; mesh(i) gives
// mesh i (1..N) with its pLeft, pRight and waveTravel.
template <class MeshAt>
void writeSnapshotLines(const SnapshotHead& head, MeshAt mesh, ResultFile& file) {
    // Header: valveArea [m2], pLeft of mesh 1, dMass [kg] and throatMach of
    // the valve-end boundary, all S.
    char* const header = file.reserve(4 * scientificLength + 3 + 2);
    char* q = writeScientific(header, head.valveArea);
    *q++ = ' ';
    q = writeScientific(q, head.pLeft1);
    *q++ = ' ';
    q = writeScientific(q, head.valveMass);
    *q++ = ' ';
    q = writeScientific(q, head.throatMach);
    *q++ = '\r';
    *q++ = '\n';
    file.commit(static_cast<std::size_t>(q - header));

    char* const count = file.reserve(integerMaxLength + sizeof meshCountText);
    q = writeInteger(count, head.nMesh);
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
    for (int i = 1; i <= head.nMesh; ++i) {
        const auto& m = mesh(i);
        char* const line = file.reserve(maxMeshLine);
        q = writePosition(line, s, 0.0);
        *q++ = ' ';
        q = writeFixed<3>(q, m.pLeft, 5);
        *q++ = ' ';
        q = writePosition(q, s, head.dx);
        *q++ = ' ';
        q = writeFixed<3>(q, m.pRight, 5);
        *q++ = ' ';
        q = writeFixed<1>(q, m.waveTravel * 1000.0, 5);
        *q++ = '\r';
        *q++ = '\n';
        file.commit(static_cast<std::size_t>(q - line));
        s += head.dx;
    }

    file.write("\r\n", 2);
}

} // namespace

SnapshotHead snapshotHead(const Tcondotto& duct) {
    const Tboundary& valve = duct.bound[0];
    return SnapshotHead{.valveArea = duct.valveArea,
                        .pLeft1 = duct.mesh[1].pLeft,
                        .valveMass = valve.dMass,
                        .throatMach = valve.throatMach,
                        .nMesh = duct.nMesh,
                        .dx = duct.dx};
}

void writeSnapshot(const Tcondotto& duct, ResultFile& file) {
    writeSnapshotLines(snapshotHead(duct), [&duct](int i) -> const Tmesh& { return duct.mesh[i]; }, file);
}

void writeSnapshot(const SnapshotHead& head, const SnapshotMesh* meshes, ResultFile& file) {
    writeSnapshotLines(head, [meshes](int i) -> const SnapshotMesh& { return meshes[i - 1]; }, file);
}
