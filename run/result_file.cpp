// The result file: a stdio stream without its own buffering, fed one
// buffer-full at a time, and the time line of each record.
#include "run/result_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "numeric/errors.h"
#include "run/number_format.h"

namespace {

// 'Impossibile creare il file "x.cnd": Permission denied'
IoError fileError(const char* what, const std::string& path, int error) {
    const std::string reason = error != 0 ? std::strerror(error) : "errore sconosciuto";
    return IoError(std::string(what) + " il file \"" + path + "\": " + reason);
}

} // namespace

ResultFile::ResultFile(const std::string& path) : path_(path), buffer_(std::make_unique_for_overwrite<char[]>(bufferSize)) {
    errno = 0;
    file_ = std::fopen(path.c_str(), "wb");
    if (file_ == nullptr) throw fileError("Impossibile creare", path_, errno);
    // The buffer here is the only one: each flush is one write to the file.
    std::setvbuf(file_, nullptr, _IONBF, 0);
}

ResultFile::~ResultFile() {
    if (file_ == nullptr) return;
    if (used_ > 0) std::fwrite(buffer_.get(), 1, used_, file_);
    std::fclose(file_);
}

void ResultFile::flush() {
    if (used_ == 0) return;
    errno = 0;
    const std::size_t written = std::fwrite(buffer_.get(), 1, used_, file_);
    const std::size_t wanted = used_;
    used_ = 0;  // what could not be written is lost; the file keeps the rest
    if (written != wanted) throw fileError("Impossibile scrivere", path_, errno);
}

void ResultFile::close() {
    if (file_ == nullptr) return;
    std::FILE* const file = file_;
    try {
        flush();
    } catch (...) {
        file_ = nullptr;
        std::fclose(file);
        throw;
    }
    file_ = nullptr;
    errno = 0;
    if (std::fclose(file) != 0) throw fileError("Impossibile chiudere", path_, errno);
}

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
