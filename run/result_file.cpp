// The result file: a temporary file beside it, fed one buffer-full at a
// time with write(2), synced and renamed over the result file at the end;
// and the time line of each record.
#include "run/result_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "numeric/errors.h"
#include "numeric/system_reason.h"
#include "run/number_format.h"

namespace {

// Writes size bytes at data to fd, all of them; the errno of a failure, or 0.
int writeFully(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return ENOSPC;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return 0;
}

} // namespace

// The second buffer and the thread that writes it: the run hands over a
// full buffer (post) and goes on filling the other; idle() waits until the
// handed buffer is written and gives the errno of its failure, or 0. After
// a failure the thread writes nothing more. Filling 1 MiB takes the run
// several milliseconds and writing it a fraction of one, so the run finds
// the writer idle at every hand-over and two buffers are enough. After each
// buffer the thread starts the writing back of its bytes to the disk
// (AtomicFile::startWriteback), so that the sync at close has little left.
struct ResultFile::Writer {
    std::unique_ptr<char[]> buffer;
    std::mutex mutex;
    std::condition_variable changed;
    const char* data = nullptr;
    std::size_t size = 0;
    std::size_t offset = 0;  // of data in the file
    bool busy = false, quit = false;
    int error = 0;
    const AtomicFile& file;
    std::thread thread;

    explicit Writer(const AtomicFile& file)
        : buffer(std::make_unique_for_overwrite<char[]>(bufferSize)), file(file), thread([this] { run(); }) {}
    ~Writer() {
        {
            const std::lock_guard lock(mutex);
            quit = true;
        }
        changed.notify_all();
        thread.join();
    }

    void run() {
        std::unique_lock lock(mutex);
        for (;;) {
            changed.wait(lock, [this] { return busy || quit; });
            if (!busy) return;
            const char* const d = data;
            const std::size_t n = size, at = offset;
            const bool write = error == 0;
            lock.unlock();
            const int result = write ? writeFully(file.fd(), d, n) : 0;
            if (result == 0 && write) file.startWriteback(at, n);
            lock.lock();
            if (result != 0) error = result;
            busy = false;
            changed.notify_all();
        }
    }

    int idle() {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return !busy; });
        return error;
    }

    void post(const char* d, std::size_t n, std::size_t at) {
        {
            const std::lock_guard lock(mutex);
            data = d;
            size = n;
            offset = at;
            busy = true;
        }
        changed.notify_all();
    }
};

ResultFile::ResultFile(const std::string& path, bool writerThread, bool syncFolder)
    : path_(path), file_(path), syncFolder_(syncFolder), buffer_(std::make_unique_for_overwrite<char[]>(bufferSize)) {
    fd_ = file_.fd();
    if (writerThread) writer_ = std::make_unique<Writer>(file_);
}

ResultFile::~ResultFile() { discard(); }

void ResultFile::discard() noexcept {
    writer_.reset();  // waits for the buffer being written
    file_.discard();
    fd_ = -1;
}

void ResultFile::fail(const char* what, int error) {
    failed_ = true;
    discard();
    throw IoError(fileErrorText(what, path_, error));
}

void ResultFile::flush() {
    if (fd_ < 0) fail("scrivere", EBADF);  // closed, or failed before
    const std::size_t size = used_;
    used_ = 0;
    if (!writer_) {
        if (const int error = writeFully(fd_, buffer_.get(), size)) fail("scrivere", error);
        // On its way to the disk while the run goes on.
        file_.startWriteback(flushed_, size);
        flushed_ += size;
        return;
    }
    // The writer takes this buffer once it has written the previous one;
    // the run fills the other meanwhile.
    if (const int error = writer_->idle()) fail("scrivere", error);
    if (size == 0) return;
    std::swap(buffer_, writer_->buffer);
    writer_->post(writer_->buffer.get(), size, flushed_);
    flushed_ += size;
}

void ResultFile::checkWritten() {
    if (!writer_) return;
    if (const int error = writer_->idle()) fail("scrivere", error);
}

void ResultFile::dropPartialRecord() {
    if (recordEnd_ >= flushed_) {
        used_ = recordEnd_ - flushed_;
        return;
    }
    // Part of the record reached the file already: cut it there (a device
    // or a pipe written in place keeps it).
    used_ = 0;
    if (fd_ < 0 || file_.inPlace()) return;
    if (writer_) {
        if (const int error = writer_->idle()) fail("scrivere", error);
    }
    if (::ftruncate(fd_, static_cast<off_t>(recordEnd_)) != 0 ||
        ::lseek(fd_, static_cast<off_t>(recordEnd_), SEEK_SET) < 0)
        fail("scrivere", errno);
    flushed_ = recordEnd_;
}

void ResultFile::close() {
    if (fd_ < 0) return;  // closed already
    flush();
    if (writer_) {
        if (const int error = writer_->idle()) fail("scrivere", error);
        writer_.reset();
    }
    fd_ = -1;
    try {
        file_.commit(syncFolder_);
    } catch (...) {
        failed_ = true;
        discard();
        throw;
    }
}

void ResultFile::abandon() noexcept { discard(); }

void ResultFile::write(const char* text, std::size_t length) {
    while (length > 0) {
        if (used_ == bufferSize) flush();
        const std::size_t part = std::min(length, bufferSize - used_);
        std::memcpy(buffer_.get() + used_, text, part);
        used_ += part;
        text += part;
        length -= part;
    }
}

void ResultFile::makeRoom(std::size_t n) {
    if (n > bufferSize) raiseRange(static_cast<long long>(n), 0, static_cast<long long>(bufferSize));
    flush();
}

void ResultFile::raiseOverrun(std::size_t count) const {
    raiseRange(static_cast<long long>(count), 0, static_cast<long long>(bufferSize - used_));
}

// t (S) " " k (I) " " P (S) " " T (S) sensor1 (S) sensor2 (S) CR LF: the last
// three touch, kept apart by the blank sign position of positive values.
void writeTimeLine(ResultFile& file, double t, int k, double plenumPressure, double plenumTemperature,
                   double sensor1, double sensor2) {
    char* const start = file.reserve(5 * scientificLength + integerMaxLength + 3 + 2);
    char* q = writeScientific(start, t);
    *q++ = ' ';
    q = writeInteger(q, k);
    *q++ = ' ';
    q = writeScientific(q, plenumPressure);
    *q++ = ' ';
    q = writeScientific(q, plenumTemperature);
    q = writeScientific(q, sensor1);
    q = writeScientific(q, sensor2);
    *q++ = '\r';
    *q++ = '\n';
    file.commit(static_cast<std::size_t>(q - start));
}
