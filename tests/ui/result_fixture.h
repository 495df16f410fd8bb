// Small result files for the window tests, written in the layout of
// "condotto.cnd" with values that tell each record and mesh apart.
#pragma once

#include <string>

struct Fixture {
    int records = 3;
    int nMesh = 4;
    double lengthMm = 1000;  // duct length [mm]

    // Values of record k (1 ...) and mesh i (1 ... nMesh).
    static double time(int k) { return k / 36000.0; }
    // Pressure ratios stay within 0.75 ... 2, inside the initial axes.
    static double plenum(int k) { return 2.0 - 0.0004 * k; }
    static double sensor1(int k) { return 1.0 + 0.002 * (k % 100); }
    static double sensor2(int k) { return 1.0 + 0.003 * (k % 100); }
    static double pLeft(int k, int i) { return 0.75 + 0.01 * (k % 50) + 0.001 * (i % 100); }
    static double pRight(int k, int i) { return 0.755 + 0.01 * (k % 50) + 0.001 * (i % 100); }
    double left(int i) const { return (i - 1) * lengthMm / nMesh; }
    double right(int i) const { return i * lengthMm / nMesh; }

    // Writes the whole file; with cutAfterLines >= 0 only its first lines.
    void write(const std::string& path, int cutAfterLines = -1) const;
    // Lines of one record: time, header, mesh count, meshes, empty line.
    int linesPerRecord() const { return nMesh + 4; }
};
