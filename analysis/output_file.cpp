#include "analysis/output_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "numeric/errors.h"
#include "numeric/system_reason.h"
#include "numeric/translation.h"

namespace {

// Every failure of an export reads 'Impossibile scrivere il file "...": reason.'
std::string exportFailure(const char*, const std::string& path, int error) {
    return fileErrorText("scrivere", path, error) + ".";
}

} // namespace

OutputFile::OutputFile(const std::string& path) {
    struct stat st {};
    if (path.empty() || (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)))
        throw IoError(fillText(coreText("esportazione", "Il file di uscita \"%1\" non è un nome di file valido."), {path}));
    file_.emplace(path, exportFailure);
    buffer_ = std::make_unique_for_overwrite<char[]>(bufferSize);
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
    file_->write(buffer_.get(), used_);
    used_ = 0;
}

void OutputFile::commit() {
    flush();
    file_->commit();
}
