// Reading "condotto.cnd" back, one record at a time, by the reading rules of
// the file: numbers are blank-separated tokens with a point as decimal
// separator, whatever the locale.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

// One mesh line as the window uses it: positions in mm, pressure ratios.
struct MeshSample {
    double left;    // position of the mesh's left end  [mm]
    double pLeft;   // superposition pressure ratio there
    double right;   // position of the mesh's right end [mm]
    double pRight;  // superposition pressure ratio there
    double waveTravel;  // fifth value of the line [mm], when the reader reads it;
                        //   NaN otherwise, or when the line ends after pRight
                        //   or the value does not convert
};

// What the window keeps of one record.
struct ResultRecord {
    bool hasTimeLine = false;   // time line and header line read in full
    double time = 0;            // [s]
    double plenumPressure = 0;  // ratio to 101325 Pa
    double plenumTemperature = 0;  // [K]
    double sensor1 = 0;         // ratio to 101325 Pa
    double sensor2 = 0;         // ratio to 101325 Pa
    int nMesh = 0;              // 0 until the mesh-count line is read in full
    std::vector<MeshSample> meshes;  // nMesh entries; in a truncated record
                                     //   the mesh lines read in full
};

enum class ReadStatus {
    record,     // a complete record was read
    end,        // the file is at its end after the previous record
    truncated,  // the file ends inside a record: hasTimeLine and the complete
                //   mesh lines read so far tell what the record holds
};

// The reader reads the file in blocks of this size [bytes].
constexpr std::size_t resultReaderBlock = std::size_t{1} << 20;

// The largest mesh count that a record may announce.
constexpr int maxRecordMeshes = 10000000;

// How the mesh lines are read: by default a line laid out exactly as the
// writer lays it out (41 characters, every field in its width) is taken
// apart at its fixed places, and any other line is read token by token;
// generalOnly reads every line token by token. Both give the same values,
// statuses and errors for every file.
enum class ReadPath { fixedLayout, generalOnly };

class ResultReader {
public:
    // Opens the file for reading; IoError when it cannot be opened. The
    // waveTravel column, which the reading rules skip, is read only when
    // asked for.
    explicit ResultReader(const std::string& path, bool readWaveTravel = false,
                          ReadPath readPath = ReadPath::fixedLayout);
    ~ResultReader();
    ResultReader(const ResultReader&) = delete;
    ResultReader& operator=(const ResultReader&) = delete;

    // Reads the next record into record, reusing its mesh vector. A token
    // that does not convert, or a mesh count outside 0..maxRecordMeshes, is
    // an IoError naming the file and the line; so is a failed read.
    ReadStatus next(ResultRecord& record);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
