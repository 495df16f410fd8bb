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
#include "numeric/translation.h"
#include "run/stream_path.h"

OutputFile::OutputFile(const std::string& path) : path_(path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);  // a link followed
    if (path.empty() || fs::is_directory(status))
        throw IoError(fillText(coreText("esportazione", "Il file di uscita \"%1\" non è un nome di file valido."), {path}));
    buffer_ = std::make_unique<char[]>(bufferSize);

    // Something other than a regular file (a device, a pipe) is written in
    // place: there is nothing to rename over. A stream of this process
    // (/dev/stdout) is appended to, also when it leads to a file.
    const auto inPlace = [&](const char* mode) {
        file_ = std::fopen(path.c_str(), mode);
        if (!file_) throw IoError(fileErrorText("scrivere", path, errno) + ".");
    };
    if (isProcessStream(path)) {
        inPlace("ab");
        return;
    }
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        inPlace("wb");
        return;
    }
    // A symbolic link is followed: the file it points to is replaced. A link
    // that does not resolve to a file is written through, never replaced by
    // a file of its own.
    target_ = path;
    if (fs::is_symlink(fs::symlink_status(path, ec))) {
        const fs::path resolved = fs::canonical(path, ec);
        if (ec) {
            inPlace("wb");
            return;
        }
        target_ = resolved.string();
    }
    // The temporary file beside the final one, so that the rename stays on
    // one file system.
    const fs::path final(target_);
    std::string pattern = (final.parent_path() / ("." + final.filename().string() + ".XXXXXX")).string();
    const int fd = mkstemp(pattern.data());
    if (fd < 0) throw IoError(fileErrorText("scrivere", path, errno) + ".");
    temporary_ = pattern;
    // mkstemp gives 0600; an export is an ordinary file, readable by others.
    fchmod(fd, 0644);
    file_ = fdopen(fd, "wb");
    if (!file_) {
        const int error = errno;
        ::close(fd);
        std::remove(temporary_.c_str());
        throw IoError(fileErrorText("scrivere", path, error) + ".");
    }
}

OutputFile::~OutputFile() {
    if (file_) {
        std::fclose(file_);
        if (!temporary_.empty()) std::remove(temporary_.c_str());
    }
}

void OutputFile::write(const char* text, std::size_t length) {
    while (length > 0) {
        if (used_ == bufferSize) flush();
        const std::size_t n = std::min(length, bufferSize - used_);
        std::memcpy(buffer_.get() + used_, text, n);
        used_ += n;
        text += n;
        length -= n;
    }
}

void OutputFile::flush() {
    if (used_ > 0 && std::fwrite(buffer_.get(), 1, used_, file_) != used_) fail("scrivere");
    used_ = 0;
}

void OutputFile::fail(const char* what) {
    const int error = errno;
    std::fclose(file_);
    file_ = nullptr;
    if (!temporary_.empty()) std::remove(temporary_.c_str());
    throw IoError(fileErrorText(what, path_, error) + ".");
}

void OutputFile::commit() {
    flush();
    if (std::fflush(file_) != 0) fail("scrivere");
    const int closed = std::fclose(file_);
    file_ = nullptr;
    if (closed != 0) {
        const int error = errno;
        if (!temporary_.empty()) std::remove(temporary_.c_str());
        throw IoError(fileErrorText("scrivere", path_, error) + ".");
    }
    if (temporary_.empty()) return;  // written in place
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        const int error = errno;
        std::remove(temporary_.c_str());
        throw IoError(fileErrorText("scrivere", path_, error) + ".");
    }
}
