// Every file the program writes (result files, input sets, CSV tables, the
// sweep table, the window's saves and pictures) appears under its name only
// when complete: the bytes go to a temporary file beside it,
//   "<name>.<6 random characters>.tmp"   (the name cut to 200 characters),
// created exclusively (O_CREAT | O_EXCL | O_NOFOLLOW: never an existing
// file, never through a symbolic link), locked (flock) while it is written,
// synced and renamed over the final name by commit(). Two writers of one
// name each have their own temporary file, and the one committed last is
// the result; a writer destroyed without commit() removes its temporary
// file and leaves the previous file as it was.
//
// The file replaced is held open from the start of the write: the rename
// then only drops its name, and its blocks and cached pages are freed when
// that descriptor is closed after the commit, on a thread of its own for a
// file of 1 MiB or more (freeing 17 MB takes several milliseconds), not
// inside the rename. A writer killed before that frees it with its death.
//
// What the name leads to decides how it is written:
//   - a regular file, or nothing: replaced as above; a replaced file keeps
//     its permissions, a new one gets 0666 less the umask;
//   - a symbolic link: followed, and the file it leads to replaced (the
//     link stays); a link that leads to no file is written through;
//   - a stream of this process (/dev/stdout, /dev/fd/N, see stream_path.h):
//     written in place and appended to;
//   - a device or a pipe (/dev/null, /dev/full): written in place;
//   - a directory: refused (EISDIR).
//
// A killed writer cannot remove its temporary file; its lock dies with it.
// So each writer, before it creates its own, removes the temporary files of
// its final name that no live writer holds locked (looking at the names
// that a scan of its folder in the last second found: one scan a second
// for a sweep writing thousands of files into one folder).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class AtomicFile {
public:
    // The message of a failure: verb ("creare", "scrivere", "sostituire",
    // "chiudere"), the path as given, the errno. fileErrorText unless told.
    using Describe = std::string (*)(const char* verb, const std::string& path, int error);

    // Opens path for writing as above; IoError (describe("creare" or
    // "aprire", path, errno)) when it cannot.
    explicit AtomicFile(const std::string& path, Describe describe = nullptr);
    ~AtomicFile() { discard(); }
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // The descriptor written: the temporary file's, or the path's in place;
    // -1 once committed or discarded.
    int fd() const { return fd_; }
    bool inPlace() const { return inPlace_; }
    const std::string& path() const { return path_; }
    // The file that commit() replaces (a link followed).
    const std::string& target() const { return target_; }
    // The temporary file, or the path itself in place; empty once done.
    const std::string& writtenPath() const { return written_; }

    // Writes all of data at the current offset; on failure the temporary
    // file is removed and IoError raised (describe("scrivere", ...)).
    void write(const char* data, std::size_t size);
    void write(std::string_view text) { write(text.data(), text.size()); }

    // Syncs the temporary file, renames it over the target and syncs the
    // directory (the rename on disk); in place, closes the descriptor.
    // IoError when any of it fails, the temporary file then removed and the
    // previous file as it was. Without syncFolder the directory is left to
    // the caller, who syncs it once for many files (syncDirectory): the name
    // leads at every moment, also after a crash of the machine, to the
    // previous file or to the complete new one; until that sync a crash may
    // leave the previous one.
    void commit(bool syncFolder = true);

    // Closes and removes the temporary file (a file in place is closed).
    void discard() noexcept;

    // Starts the writing back to the disk of the size bytes at offset of
    // the temporary file (written already), without waiting for it, so that
    // the sync in commit() has little left to wait for. Does nothing in
    // place (a device, a pipe, a stream) and when the system cannot.
    void startWriteback(std::size_t offset, std::size_t size) const noexcept;

    // Lets a library that writes the temporary file by its name, under a
    // lock of its own (HDF5 locks every file it opens), open it: unlock()
    // drops this writer's lock, relock() takes it back once the library has
    // closed the file, before commit(). In between, the library's lock keeps
    // the file from being taken for a dead writer's. Nothing in place.
    void unlock() noexcept;
    void relock() noexcept;

    // Removes the temporary file and raises describe(verb, path, error).
    [[noreturn]] void fail(const char* verb, int error);

private:
    void releasePrevious() noexcept;

    std::string path_;
    std::string target_;
    std::string written_;
    Describe describe_;
    int fd_ = -1;
    int previous_ = -1;  // the file to be replaced, held open until committed or discarded
    bool inPlace_ = false;
};

// Writes bytes as the whole content of path through an AtomicFile
// (commit(syncFolder)).
void writeFileAtomically(const std::string& path, std::string_view bytes, AtomicFile::Describe describe = nullptr,
                         bool syncFolder = true);

// Syncs a directory: the renames done in it on disk. A directory that
// cannot be opened or synced is left as it is (its files are complete
// either way).
void syncDirectory(const std::string& directory) noexcept;

// Whether an AtomicFile of path could be written, checked before any work
// is done: path names no directory and a temporary file can be created
// beside its target (created and removed again). IoError as the AtomicFile
// would raise it otherwise.
void checkWritable(const std::string& path, AtomicFile::Describe describe = nullptr);

// Removes the temporary files of target ("<target>.XXXXXX.tmp") that no
// live writer holds locked, among those a scan of the folder in the last
// second found (scanning it now when none did); returns how many it
// removed. AtomicFile calls it before it creates its own.
int removeStaleTemporaries(const std::string& target);
