// The ring of record slots between the computing thread and the thread that
// formats and writes the records (see record_ring.h for which runs where).
#include "run/record_ring.h"

#include <algorithm>

#include "duct/condotto.h"
#include "numeric/errors.h"

namespace {

// Bytes of all slots together, and the most slots: 256 records are about
// a tenth of the run, far more than the two threads drift apart.
constexpr std::size_t ringBytes = std::size_t{2} << 20;
constexpr std::size_t maxSlots = 256;
constexpr std::size_t minSlots = 8;

} // namespace

RecordRing::RecordRing(ResultFile& file, int nMesh) : file_(file), meshCapacity_(std::max(nMesh, 1)) {
    const std::size_t slotBytes =
        sizeof(TimeLineValues) + sizeof(SnapshotHead) + static_cast<std::size_t>(meshCapacity_) * sizeof(SnapshotMesh);
    slotCount_ = std::clamp(ringBytes / slotBytes, minSlots, maxSlots);
    // Woken for a few records at a time, not for each one.
    wakeBatch_ = slotCount_ / 8;
    lines_.resize(slotCount_);
    heads_.resize(slotCount_);
    meshes_.resize(slotCount_ * static_cast<std::size_t>(meshCapacity_));
    positions_.reserve(meshCapacity_);
    thread_ = std::thread([this] { run(); });
}

RecordRing::~RecordRing() { finish(); }

void RecordRing::push(const TimeLineValues& line, const Tcondotto& duct) {
    std::size_t slot = 0;
    {
        std::unique_lock lock(mutex_);
        if (handed_ - written_ == slotCount_ && !error_) {
            pusherWaiting_ = true;
            pending_.notify_one();
            room_.wait(lock, [this] { return handed_ - written_ < slotCount_ || error_; });
            pusherWaiting_ = false;
        }
        if (error_) std::rethrow_exception(error_);
        slot = static_cast<std::size_t>(handed_ % slotCount_);
    }
    // The slot is this thread's until it is handed over below.
    if (duct.nMesh < 1 || duct.nMesh > meshCapacity_) raiseRange(duct.nMesh, 1, meshCapacity_);
    lines_[slot] = line;
    heads_[slot] = snapshotHead(duct);
    SnapshotMesh* const meshes = meshes_.data() + slot * static_cast<std::size_t>(meshCapacity_);
    for (int i = 1; i <= duct.nMesh; ++i) {
        const Tmesh& m = duct.mesh[i];
        meshes[i - 1] = SnapshotMesh{.pLeft = m.pLeft, .pRight = m.pRight, .waveTravel = m.waveTravel};
    }
    {
        const std::lock_guard lock(mutex_);
        ++handed_;
        if (handed_ - written_ >= wakeBatch_) pending_.notify_one();
    }
}

void RecordRing::finish() noexcept {
    if (!thread_.joinable()) return;
    {
        const std::lock_guard lock(mutex_);
        finishing_ = true;
    }
    pending_.notify_one();
    thread_.join();
}

void RecordRing::writeRecord(std::size_t slot) {
    const TimeLineValues& t = lines_[slot];
    writeTimeLine(file_, t.time, t.step, t.plenumPressure, t.plenumTemperature, t.sensor1, t.sensor2);
    writeSnapshot(heads_[slot], meshes_.data() + slot * static_cast<std::size_t>(meshCapacity_), positions_, file_);
    file_.endRecord();
}

// The ring's thread: sleeps until a few records are pending (or the pusher
// waits for room, or the run is finishing), then writes them one by one,
// freeing each slot as soon as it is written.
void RecordRing::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        pending_.wait(lock, [this] {
            const std::uint64_t waiting = handed_ - written_;
            return waiting >= std::max<std::size_t>(wakeBatch_, 1) || finishing_ || (waiting > 0 && pusherWaiting_);
        });
        if (handed_ == written_) {
            if (finishing_) return;
            continue;
        }
        const std::uint64_t begin = written_, end = handed_;
        lock.unlock();
        for (std::uint64_t r = begin; r < end; ++r) {
            const auto slot = static_cast<std::size_t>(r % slotCount_);
            try {
                writeRecord(slot);
            } catch (...) {
                lock.lock();
                error_ = std::current_exception();
                errorStep_ = lines_[slot].step;
                room_.notify_one();
                return;
            }
            lock.lock();
            ++written_;
            if (pusherWaiting_) room_.notify_one();
            lock.unlock();
        }
        lock.lock();
    }
}
