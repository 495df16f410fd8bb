#include "analysis/output_file.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <algorithm>
#include <filesystem>

#include "numeric/errors.h"
#include "numeric/system_reason.h"

OutputFile::OutputFile(const std::string& path) : path_(path) {
    // mkstemp beside the final name, so that the rename stays on one file system.
    const std::filesystem::path target(path);
    if (path.empty() || std::filesystem::is_directory(target))
        throw IoError("Il file di uscita \"" + path + "\" non è un nome di file valido.");
    std::string pattern = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = mkstemp(pattern.data());
    if (fd < 0)
        throw IoError(fileErrorText("scrivere", path, errno) + ".");
    temporary_ = pattern;
    file_ = fdopen(fd, "wb");
    if (!file_) {
        ::close(fd);
        std::remove(temporary_.c_str());
        throw IoError("Impossibile scrivere il file \"" + path + "\".");
    }
    // mkstemp gives 0600; an export is an ordinary file, readable by others.
    fchmod(fd, 0644);
    buffer_ = new char[bufferSize];
}

OutputFile::~OutputFile() {
    if (file_) {
        std::fclose(file_);
        std::remove(temporary_.c_str());
    }
    delete[] buffer_;
}

void OutputFile::write(const char* text, std::size_t length) {
    while (length > 0) {
        if (used_ == bufferSize) flush();
        const std::size_t n = std::min(length, bufferSize - used_);
        std::memcpy(buffer_ + used_, text, n);
        used_ += n;
        text += n;
        length -= n;
    }
}

void OutputFile::flush() {
    if (used_ > 0 && std::fwrite(buffer_, 1, used_, file_) != used_) fail("scrivere");
    used_ = 0;
}

void OutputFile::fail(const char* what) {
    const int error = errno;
    std::fclose(file_);
    file_ = nullptr;
    std::remove(temporary_.c_str());
    throw IoError(fileErrorText(what, path_, error) + ".");
}

void OutputFile::commit() {
    flush();
    if (std::fflush(file_) != 0) fail("scrivere");
    const int closed = std::fclose(file_);
    file_ = nullptr;
    if (closed != 0) {
        const int error = errno;
        std::remove(temporary_.c_str());
        throw IoError(fileErrorText("scrivere", path_, error) + ".");
    }
    if (std::rename(temporary_.c_str(), path_.c_str()) != 0) {
        const int error = errno;
        std::remove(temporary_.c_str());
        throw IoError(fileErrorText("scrivere", path_, error) + ".");
    }
}
