// Paths that name a stream of this process rather than a file of their own.
#pragma once

#include <string_view>

// Whether path names one of this process's own streams: /dev/stdout,
// /dev/stderr, /dev/fd/N, /proc/self/fd/N. Such a path is written in place
// and appended to, even when the shell sent the stream to a file: a
// temporary file renamed over it would replace the link /dev/stdout itself
// (or the file behind it, which the stream still writes, now unlinked), and
// a second output truncating it would erase the first.
inline bool isProcessStream(std::string_view path) {
    return path == "/dev/stdout" || path == "/dev/stderr" || path.starts_with("/dev/fd/") ||
           path.starts_with("/proc/self/fd/");
}
