// The two position fields of the mesh lines, formed once per duct.
//
// The positions of a record's mesh lines follow from N and dx alone, so they
// are the same in every record of a run: the left end s_i 1000 [mm] and the
// right end (s_i + dx) 1000 [mm] of mesh i, s_1 = 0, s_(i+1) = s_i + dx by
// one addition in double, each rounded to 2 decimals (F10.2) from its
// extended-precision value. MeshPositions forms the texts of a duct at its
// first record and keeps them, laid out as whole mesh lines whose three
// short fields are still blank, for the snapshot to copy.
#pragma once

#include <cstddef>
#include <vector>

#include "run/result_file.h"

// Writes the F10.2 text of the position (s + add) 1000 [mm] of a mesh end,
// s and add [m], the sum and product evaluated in extended precision, a 5 or
// more in the third decimal of that exact value rounding away from zero.
// Returns the end of the text (10 characters unless wider); out needs room
// for fixedMaxLength(10, 2) characters.
char* writePosition(char* out, double s, double add);

class MeshPositions {
public:
    // Characters per mesh of the line templates; a mesh line whose fields
    // all fit their widths has meshLineLength of them.
    static constexpr std::size_t stride = 48;
    static constexpr std::size_t meshLineLength = 41;

    // Room for the templates of up to nMesh meshes, so that forming them at
    // the first record allocates nothing.
    void reserve(int nMesh);

    // Offsets in a mesh line of the right position (the left one begins the
    // line; both positionLength characters), the F5.3 pLeft, the F5.3 pRight
    // and the F5.1 waveTravel field.
    static constexpr std::size_t positionLength = 10;
    static constexpr std::size_t rightAt = 17, pLeftAt = 11, pRightAt = 28, waveTravelAt = 34;

    // The line templates of a duct of nMesh meshes of length dx [m], formed
    // at the first call and again whenever nMesh or dx differ from the last
    // call's: stride characters per mesh, mesh i at (i - 1) stride, each the
    // mesh line of meshLineLength characters (left position, blank, 5
    // blanks, blank, right position, blank, 5 blanks, blank, 5 blanks, CR LF)
    // with the short fields blank. Null when a position text is wider than
    // its 10 characters (a position of 10 km or more): the lines are then
    // written whole, the positions with writePosition.
    const char* lines(int nMesh, double dx);

private:
    void form(int nMesh, double dx);

    bool formed_ = false;
    int nMesh_ = 0;
    double dx_ = 0.0;  // [m]
    bool fits_ = false;
    std::vector<char> lines_;
};

// writeSnapshot (result_file.h) with the positions copied from positions,
// which forms them at the first record of a duct: the same bytes.
void writeSnapshot(const Tcondotto& duct, MeshPositions& positions, ResultFile& file);
void writeSnapshot(const SnapshotHead& head, const SnapshotMesh* meshes, MeshPositions& positions, ResultFile& file);
