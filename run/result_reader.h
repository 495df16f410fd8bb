// Reading "condotto.cnd" back, one record at a time, by the reading rules of
// the file: numbers are blank-separated tokens with a point as decimal
// separator, whatever the locale.
#pragma once

#include <string>
#include <vector>

// One mesh line as the window uses it: positions in mm, pressure ratios.
struct MeshSample {
    double left;    // position of the mesh's left end  [mm]
    double pLeft;   // superposition pressure ratio there
    double right;   // position of the mesh's right end [mm]
    double pRight;  // superposition pressure ratio there
};

// What the window keeps of one record.
struct ResultRecord {
    bool hasTimeLine = false;   // time line and header line read in full
    double time = 0;            // [s]
    double plenumPressure = 0;  // ratio to 101325 Pa
    double sensor1 = 0;         // ratio to 101325 Pa
    double sensor2 = 0;         // ratio to 101325 Pa
    int nMesh = 0;
    std::vector<MeshSample> meshes;  // nMesh entries
};

enum class ReadStatus {
    record,     // a complete record was read
    end,        // the file is at its end after the previous record
    truncated,  // the file ends inside a record: hasTimeLine and the complete
                //   mesh lines read so far tell what the record holds
};

class ResultReader {
public:
    // Opens the file for reading; IoError when it cannot be opened.
    explicit ResultReader(const std::string& path);
    ~ResultReader();
    ResultReader(const ResultReader&) = delete;
    ResultReader& operator=(const ResultReader&) = delete;

    // Reads the next record into record. A token that does not convert is an
    // IoError naming the file and the line.
    ReadStatus next(ResultRecord& record);

private:
    struct Impl;
    Impl* impl_;
};
