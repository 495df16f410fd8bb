// An output text file that appears under its final name only when complete:
// a buffer in front of an AtomicFile (run/atomic_file.h), whose commit()
// renames the temporary file onto the final name. A writer that is
// destroyed without commit() (an error on the way) removes the temporary
// file, so nothing half-written is left. Links, streams of this process,
// devices and directories are handled as AtomicFile handles them.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "run/atomic_file.h"

class OutputFile {
public:
    // Creates the temporary file; IoError naming the final path when the
    // directory cannot be written.
    explicit OutputFile(const std::string& path);
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void write(std::string_view text) { write(text.data(), text.size()); }
    void write(const char* text, std::size_t length);

    // Room for n more characters (n at most bufferSize); commitChars(count)
    // after writing count <= n of them there.
    char* reserve(std::size_t n) {
        if (bufferSize - used_ < n) flush();
        return buffer_.get() + used_;
    }
    void commitChars(std::size_t count) { used_ += count; }

    // Flushes, syncs and renames onto the final name; IoError on failure
    // (the temporary file is then removed and the final name untouched).
    void commit();

    static constexpr std::size_t bufferSize = std::size_t{1} << 20;

private:
    void flush();

    std::optional<AtomicFile> file_;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
};
