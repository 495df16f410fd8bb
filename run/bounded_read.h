// Reading a file that a user names, whole and within a size limit. Every
// input a user gives as a file (an input set, a case file, a measured trace)
// is read through here, so that a directory, a device that never ends
// (/dev/zero) or a file far larger than any such input is refused with a
// message naming the file, instead of filling the memory or hanging.
#pragma once

#include <cstddef>
#include <string>

// The limits of the files read whole [bytes]. An input set holds a dozen
// keys (about 250 bytes); a case file a row per case (a million cases of
// all seven columns, about 40 MiB); a measured trace a row per sample (a
// million samples of a time and three pressures, about 40 MiB). A CSV
// table is held as cells, up to about 30 bytes of memory per byte of a file
// of one-character cells: 64 MiB of text stays within 2 GiB.
constexpr std::size_t inputSetFileLimit = std::size_t{1} << 20;   // 1 MiB
constexpr std::size_t caseFileLimit = std::size_t{64} << 20;      // 64 MiB
constexpr std::size_t measuredFileLimit = std::size_t{64} << 20;  // 64 MiB

// IoError unless path may be read as a stream of bytes with an end: a
// regular file, a pipe, or one of this process's own input streams
// (/dev/stdin, /dev/fd/N, /proc/self/fd/N). A directory, a character or
// block device other than those, and a socket are refused, each with its
// own message naming path; a path that cannot be examined gives the
// system's reason.
void checkReadableFile(const std::string& path);

// The bytes of path, at most limit of them: checkReadableFile, then the file
// read to its end; IoError naming path and the limit when it holds more,
// and naming path with the system's reason when it cannot be opened or read.
std::string readBoundedFile(const std::string& path, std::size_t limit);

// A size as a message shows it: "1 MiB", "64 MiB", "1500 byte".
std::string sizeText(std::size_t bytes);
