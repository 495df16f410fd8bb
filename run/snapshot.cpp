// The duct's part of a record: header line, mesh-count line, one line per
// mesh and an empty line, all from the state after the step.
#include <cstring>

#include "duct/condotto.h"
#include "run/mesh_positions.h"
#include "run/number_format.h"
#include "run/result_file.h"

namespace {

constexpr char meshCountText[] = "  = numero di mesh\r\n";

// Longest mesh line: two F10.2, two F5.3, one F5.1, four blanks, CR LF.
constexpr std::size_t maxMeshLine =
    2 * fixedMaxLength(10, 2) + 2 * fixedMaxLength(5, 3) + fixedMaxLength(5, 1) + 4 + 2;

// Mesh line i whole at out, its positions copied from the template line
// when there is one and formed by writePosition otherwise; returns the end.
template <class Mesh>
char* writeMeshLine(char* out, const char* line, double s, double dx, const Mesh& m) {
    char* q = out;
    if (line) {
        std::memcpy(q, line, MeshPositions::positionLength);
        q += MeshPositions::positionLength;
    } else {
        q = writePosition(q, s, 0.0);
    }
    *q++ = ' ';
    q = writeFixed<3>(q, m.pLeft, 5);
    *q++ = ' ';
    if (line) {
        std::memcpy(q, line + MeshPositions::rightAt, MeshPositions::positionLength);
        q += MeshPositions::positionLength;
    } else {
        q = writePosition(q, s, dx);
    }
    *q++ = ' ';
    q = writeFixed<3>(q, m.pRight, 5);
    *q++ = ' ';
    q = writeFixed<1>(q, m.waveTravel * 1000.0, 5);
    *q++ = '\r';
    *q++ = '\n';
    return q;
}

// Lines 2 .. N + 3 of a record from the values they show; mesh(i) gives
// mesh i (1..N) with its pLeft, pRight and waveTravel. With positions, the
// position texts come from its templates (formed here at a duct's first
// record); without, each is formed by writePosition.
template <class MeshAt>
void writeSnapshotLines(const SnapshotHead& head, MeshAt mesh, MeshPositions* positions, ResultFile& file) {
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
    // A line whose three short fields fit their 5 characters is its template
    // with those fields filled in by the direct path; any other line is
    // written whole by writeMeshLine.
    const char* const lines = positions ? positions->lines(head.nMesh, head.dx) : nullptr;
    double s = 0.0;  // [m]
    for (int i = 1; i <= head.nMesh; ++i) {
        const auto& m = mesh(i);
        char* const out = file.reserve(maxMeshLine);
        const char* const line = lines ? lines + static_cast<std::size_t>(i - 1) * MeshPositions::stride : nullptr;
        if (line) {
            std::memcpy(out, line, MeshPositions::stride);
            const bool left = writeShortFixed<3>(out + MeshPositions::pLeftAt, m.pLeft);
            const bool right = writeShortFixed<3>(out + MeshPositions::pRightAt, m.pRight);
            const bool travel = writeShortFixed<1>(out + MeshPositions::waveTravelAt, m.waveTravel * 1000.0);
            if (left && right && travel) [[likely]] {
                file.commit(MeshPositions::meshLineLength);
                s += head.dx;
                continue;
            }
        }
        file.commit(static_cast<std::size_t>(writeMeshLine(out, line, s, head.dx, m) - out));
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
    writeSnapshotLines(snapshotHead(duct), [&duct](int i) -> const Tmesh& { return duct.mesh[i]; }, nullptr, file);
}

void writeSnapshot(const SnapshotHead& head, const SnapshotMesh* meshes, ResultFile& file) {
    writeSnapshotLines(head, [meshes](int i) -> const SnapshotMesh& { return meshes[i - 1]; }, nullptr, file);
}

void writeSnapshot(const Tcondotto& duct, MeshPositions& positions, ResultFile& file) {
    writeSnapshotLines(snapshotHead(duct), [&duct](int i) -> const Tmesh& { return duct.mesh[i]; }, &positions,
                       file);
}

void writeSnapshot(const SnapshotHead& head, const SnapshotMesh* meshes, MeshPositions& positions, ResultFile& file) {
    writeSnapshotLines(head, [meshes](int i) -> const SnapshotMesh& { return meshes[i - 1]; }, &positions, file);
}
