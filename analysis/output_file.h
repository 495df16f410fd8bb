// An output text file that appears under its final name only when complete:
// the text goes to a temporary file beside it, which commit() renames onto
// the final name. A writer that is destroyed without commit() (an error on
// the way) removes the temporary file, so nothing half-written is left.
// A symbolic link is followed (the file it points to is replaced; a link
// that leads to no file is written through); a path that names something
// other than a regular file (a device, a pipe) is written in place, and a
// stream of this process (/dev/stdout) appended to; a directory is refused.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

class OutputFile {
public:
    // Creates the temporary file; IoError naming the final path when the
    // directory cannot be written.
    explicit OutputFile(const std::string& path);
    ~OutputFile();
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

    // Flushes, closes and renames onto the final name; IoError on failure
    // (the temporary file is then removed and the final name untouched).
    void commit();

    static constexpr std::size_t bufferSize = std::size_t{1} << 20;

private:
    void flush();
    [[noreturn]] void fail(const char* what);  // what: the verb, "scrivere"

    std::string path_;       // as given: the name in messages
    std::string target_;     // the file that commit() replaces
    std::string temporary_;  // empty when written in place
    std::FILE* file_ = nullptr;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
};
