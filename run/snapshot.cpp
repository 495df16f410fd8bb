// The duct's part of a record: header line, mesh-count line, one line per
// mesh and an empty line, all from the state after the step.
#include <cstring>

#include "duct/condotto.h"
#include "run/number_format.h"
#include "run/result_file.h"

namespace {

constexpr char meshCountText[] = "  = numero di mesh\r\n";

// Longest mesh line: two F10.2, two F5.3, one F5.1, four blanks, CR LF.
constexpr std::size_t maxMeshLine =
    2 * fixedMaxLength(10, 2) + 2 * fixedMaxLength(5, 3) + fixedMaxLength(5, 1) + 4 + 2;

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
    // one addition per mesh, so the right end of a line and the left end of
    // the next one show the same position.
    double s = 0.0;  // [m]
    for (int i = 1; i <= duct.nMesh; ++i) {
        const Tmesh& m = duct.mesh[i];
        char* const line = file.reserve(maxMeshLine);
        q = writeFixed<2>(line, s * 1000.0, 10);
        *q++ = ' ';
        q = writeFixed<3>(q, m.pLeft, 5);
        *q++ = ' ';
        q = writeFixed<2>(q, (s + duct.dx) * 1000.0, 10);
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
