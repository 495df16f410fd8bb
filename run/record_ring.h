// The records of a run formatted and written on a thread of their own.
//
// Threads: the computing thread calls push() after each step, which copies
// the values of the step's record (the time line's six values, the
// snapshot's header values, N, dx and the three values of every mesh line)
// into the next free slot of a fixed ring and goes on; it waits only when
// every slot is full. The ring's thread takes the slots in step order,
// writes each with writeTimeLine and writeSnapshot (the same functions and
// bytes as the run without it) into the ResultFile, and marks the record's
// end there. The ResultFile belongs to the ring's thread from the ring's
// construction until finish() returns; the computing thread touches it only
// before and after.
//
// Errors: the ring's thread stops at the first error it meets (a write that
// failed, a value that cannot be written) and keeps it, with the step of
// the record it was writing; that record stays partial in the file and no
// later record is written. push() raises the kept error, so the run ends at
// its next step; finish() waits until every record handed over is written
// or the error is met, so that an error of the computation is seen after
// the writing errors of the records before it.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "run/mesh_positions.h"
#include "run/result_file.h"

class Tcondotto;

// The time line of step k: t [s], k, plenum pressure ratio, plenum
// temperature [K], the two sensor pressure ratios (see writeTimeLine).
struct TimeLineValues {
    double time;
    int step;
    double plenumPressure, plenumTemperature;
    double sensor1, sensor2;
};

class RecordRing {
public:
    // Reserves the slots for records of up to nMesh meshes (about 2 MiB in
    // all, at most 256 slots) and starts the ring's thread.
    RecordRing(ResultFile& file, int nMesh);
    // finish(), then the ring is gone.
    ~RecordRing();
    RecordRing(const RecordRing&) = delete;
    RecordRing& operator=(const RecordRing&) = delete;

    // Hands over the record of the step just computed: the time line and
    // the duct's state after the step. Waits while the ring is full; raises
    // the error of the ring's thread, if it has one, instead of handing over.
    // A duct of more meshes than the ring was made for is a RangeError.
    void push(const TimeLineValues& line, const Tcondotto& duct);

    // Waits until every record handed over is written, or the ring's thread
    // has stopped at its error, and ends the thread. Does nothing the second
    // time. Afterwards error() is the error, or null, and errorStep() the
    // step of its record.
    void finish() noexcept;
    std::exception_ptr error() const { return error_; }
    int errorStep() const { return errorStep_; }

private:
    void run();
    void writeRecord(std::size_t slot);

    ResultFile& file_;
    int meshCapacity_;
    std::size_t slotCount_;
    std::size_t wakeBatch_;  // records pending before the ring's thread is woken
    std::vector<TimeLineValues> lines_;
    std::vector<SnapshotHead> heads_;
    std::vector<SnapshotMesh> meshes_;  // meshCapacity_ per slot
    MeshPositions positions_;           // the position texts of the duct, for the ring's thread

    std::mutex mutex_;
    std::condition_variable pending_;  // to the ring's thread: records to write, or finish
    std::condition_variable room_;     // to the computing thread: a slot freed, or an error
    std::uint64_t handed_ = 0;         // records handed over
    std::uint64_t written_ = 0;        // records written (their slots free again)
    bool finishing_ = false;
    bool pusherWaiting_ = false;
    std::exception_ptr error_;
    int errorStep_ = 0;
    std::thread thread_;
};
