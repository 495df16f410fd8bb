// Writing the result file "condotto.cnd": plain text, single-byte
// characters, CR LF line ends, numbers in three fixed forms:
//   S  scientific, 23 characters: sign position (blank or "-"), one digit,
//      a point, 14 digits, "E", exponent sign, four exponent digits;
//      the value rounded at the 15th significant digit.
//   F  w.d fixed: rounded to d decimals, right-aligned in w characters,
//      widening rather than cutting.
//   I  integer: the digits, no padding.
// One record per step: the time line (written by the run driver), then the
// duct's snapshot (writeSnapshot): header line, mesh-count line, N mesh
// lines and an empty line.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>

class Tcondotto;

// An output file written through one large buffer. Creating it empties an
// existing file of the same name. A failed create or write is an IoError.
// The destructor closes the file without raising; close() reports a failure
// of the last write.
class ResultFile {
public:
    explicit ResultFile(const std::string& path);
    ~ResultFile();
    ResultFile(const ResultFile&) = delete;
    ResultFile& operator=(const ResultFile&) = delete;

    // Flushes and closes; raises IoError when the data cannot be written.
    void close();

    // Appends text, flushing the buffer to the file when it is full.
    void write(const char* text, std::size_t length);

    // Room for at least n more characters in the buffer (flushing first if
    // needed); the caller writes there and then calls commit(count) with
    // count <= n. n is at most the buffer size of 1 MiB.
    char* reserve(std::size_t n) {
        if (bufferSize - used_ < n) [[unlikely]]
            makeRoom(n);
        return buffer_.get() + used_;
    }
    void commit(std::size_t count) {
        if (count > bufferSize - used_) [[unlikely]]
            raiseOverrun(count);
        used_ += count;
    }

    const std::string& path() const { return path_; }

private:
    // Size of the buffer: the file is written in blocks of this size.
    static constexpr std::size_t bufferSize = std::size_t{1} << 20;

    void flush();
    void makeRoom(std::size_t n);
    [[noreturn]] void raiseOverrun(std::size_t count) const;

    std::string path_;
    std::FILE* file_ = nullptr;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
};

// The time line of step k: t [s] (S), k (I), plenum pressure ratio P (S),
// plenum temperature T [K] (S), the two sensor pressure ratios (S, S).
void writeTimeLine(ResultFile& file, double t, int k, double plenumPressure, double plenumTemperature,
                   double sensor1, double sensor2);

// The rest of a record from the duct's current state: header line
// (valveArea, pLeft of mesh 1, dMass and throatMach of bound[0]), the
// mesh-count line "N  = numero di mesh", one line per mesh (left position
// [mm] F10.2, pLeft F5.3, right position [mm] F10.2, pRight F5.3,
// waveTravel [mm] F5.1) and an empty line. Changes nothing in the duct.
void writeSnapshot(const Tcondotto& duct, ResultFile& file);
