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
#include <memory>
#include <string>

#include "run/atomic_file.h"

class Tcondotto;

// The result file, written through one large buffer into a temporary file
// beside it (an AtomicFile, run/atomic_file.h: "<name>.<6 random
// characters>.tmp", created exclusively and locked), which close() renames
// over the result file: the result file is at every moment either the
// previous one or a complete new one, also when a run is killed, and two
// runs writing the same file at once leave one complete file of one of them.
// A failed create, write, close or rename is an IoError naming the result
// file with the system's reason in Italian; the temporary file is then
// deleted and the previous result file stays as it was. The destructor of a
// file not closed deletes the temporary file without raising.
// A path that names something other than a regular file (a device such as
// /dev/null or /dev/stdout, a pipe) is written in place; a directory is
// refused. A symbolic link is followed: the file it points to is replaced.
// With writerThread, a second thread writes one full buffer while the run
// fills the other (the same bytes); its failure is raised by the next flush,
// by checkWritten() or by close(). Either way each block written is sent on
// to the disk at once (its write-back started, not waited for), so that the
// sync at close waits for little more than the last block; the file
// replaced is freed after the rename, off the caller's path (AtomicFile).
class ResultFile {
public:
    // Without syncFolder, close() leaves the sync of the folder to the
    // caller (AtomicFile::commit).
    explicit ResultFile(const std::string& path, bool writerThread = false, bool syncFolder = true);
    ~ResultFile();
    ResultFile(const ResultFile&) = delete;
    ResultFile& operator=(const ResultFile&) = delete;

    // Flushes, syncs and closes the temporary file and renames it over the
    // result file; raises IoError when any of it fails (the previous result
    // file then stays). Does nothing the second time.
    void close();

    // Deletes the temporary file and leaves the previous result file as it
    // was (a run that completed no record); a file in place is closed.
    void abandon() noexcept;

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

    // Marks the end of a complete record; after an error inside the next
    // one, dropPartialRecord() takes back what was written of it, so that
    // the file closed then ends with the last complete record.
    void endRecord() { recordEnd_ = flushed_ + used_; }
    void dropPartialRecord();
    // Whether a complete record has been marked.
    bool hasRecord() const { return recordEnd_ > 0; }

    // With a writer thread: waits until it has written what it was handed
    // and raises its failure as the write itself would have raised it
    // (IoError, the temporary file deleted), so that a write that failed
    // before an error of the computation is the error that ends the run, as
    // it is without the thread. Does nothing without a writer thread.
    void checkWritten();

    const std::string& path() const { return path_; }
    // The file being written: the temporary file, or the path itself when
    // it is written in place.
    const std::string& writtenPath() const { return file_.writtenPath(); }
    // An operation of the file itself has failed (what the run driver tells
    // apart from an error of the computation).
    bool failed() const { return failed_; }

private:
    // Size of the buffer: the file is written in blocks of this size.
    static constexpr std::size_t bufferSize = std::size_t{1} << 20;

    struct Writer;

    void flush();
    void makeRoom(std::size_t n);
    [[noreturn]] void raiseOverrun(std::size_t count) const;
    [[noreturn]] void fail(const char* what, int error);
    void discard() noexcept;

    std::string path_;     // as given: the name in messages
    AtomicFile file_;      // the temporary file (or the path in place) and its rename
    bool failed_ = false;
    bool syncFolder_ = true;
    int fd_ = -1;          // file_'s descriptor until closed
    std::unique_ptr<char[]> buffer_;
    std::unique_ptr<Writer> writer_;  // with writerThread: the second buffer and its thread
    std::size_t used_ = 0;
    std::size_t flushed_ = 0;      // bytes handed to the file so far
    std::size_t recordEnd_ = 0;    // offset after the last complete record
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

// The values a snapshot is written from, copied out of the duct (so that a
// record can be written on another thread while the duct steps on):
// the header's four values, N and dx [m], and per mesh the three values of
// its line (the positions follow from dx).
struct SnapshotHead {
    double valveArea;   // [m2]
    double pLeft1;      // pLeft of mesh 1 [-]
    double valveMass;   // dMass of bound[0] [kg]
    double throatMach;  // of bound[0] [-]
    int nMesh;
    double dx;          // [m]
};
struct SnapshotMesh {
    double pLeft, pRight;  // [-]
    double waveTravel;     // [m]
};
SnapshotHead snapshotHead(const Tcondotto& duct);

// The same lines as writeSnapshot from copied values: meshes[i - 1] is mesh
// i, i = 1..head.nMesh. The same bytes as writeSnapshot of the duct copied.
void writeSnapshot(const SnapshotHead& head, const SnapshotMesh* meshes, ResultFile& file);
