// The one way the program writes a file: an exclusive, locked temporary
// file beside the final name, synced and renamed over it.
#include "run/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <random>
#include <thread>
#include <unordered_map>
#include <vector>

#include "numeric/errors.h"
#include "numeric/system_reason.h"
#include "run/stream_path.h"

namespace {

constexpr char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t randomLength = 6;
constexpr std::size_t longestStem = 200;  // [characters] of the file name kept in the temporary name
// [bytes] on disk from which a replaced file is freed on a thread of its own:
// below it the close costs less than starting a thread.
constexpr long long freedAside = 1 << 20;

// The directory part of path with its slash ("" for a bare name).
std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// target with its file name cut to longestStem characters: the temporary
// name "<stem>.XXXXXX.tmp" then still fits the usual limit of 255.
std::string stemOf(const std::string& target) {
    const std::size_t slash = target.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    return target.substr(0, nameStart + std::min(target.size() - nameStart, longestStem));
}

// Whether name is "<stemName>.XXXXXX.tmp" with XXXXXX of letters.
bool isTemporaryName(std::string_view name, std::string_view stemName) {
    if (name.size() != stemName.size() + 1 + randomLength + 4 || !name.starts_with(stemName)) return false;
    std::string_view rest = name.substr(stemName.size());
    if (rest.front() != '.' || !rest.ends_with(".tmp")) return false;
    rest = rest.substr(1, randomLength);
    return std::all_of(rest.begin(), rest.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); });
}

// Whether the name still leads to the file open at fd (not removed or
// replaced since it was opened).
bool nameIsFile(const std::string& name, int fd) {
    struct stat byName {}, byFd {};
    return ::lstat(name.c_str(), &byName) == 0 && ::fstat(fd, &byFd) == 0 && byName.st_dev == byFd.st_dev &&
           byName.st_ino == byFd.st_ino;
}

// Creates "<stem>.<6 random characters>.tmp" exclusively and locks it;
// returns its descriptor, or -1 with errno set. A writer that removes stale
// temporary files may take a new one between its creation and its lock:
// the name is then tried again, so the file returned is locked and still
// under its name.
int createTemporary(const std::string& target, std::string& name) {
    const std::string stem = stemOf(target);
    std::random_device device;
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof letters) - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = stem + '.';
        for (std::size_t i = 0; i < randomLength; ++i) name += letters[pick(device)];
        name += ".tmp";
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return -1;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && nameIsFile(name, fd)) return fd;
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

std::string defaultDescribe(const char* verb, const std::string& path, int error) {
    return fileErrorText(verb, path, error);
}

} // namespace

namespace {

// The names of the form "<stem>.XXXXXX.tmp" in a directory, by stem, as one
// scan found them. A sweep writes thousands of files into one folder, each
// writer looking for stale temporaries of its own name: scanning the whole
// folder for each would cost the square of its size (2000 cases: 16 million
// entries read). So a scan is kept for a second and the writers of that
// second look only at the names it found; a writer killed since is found by
// the first writer of its file after that second.
struct DirectoryScan {
    std::chrono::steady_clock::time_point when;
    std::unordered_map<std::string, std::vector<std::string>> byStem;  // stem's file name -> temporaries
};
constexpr auto scanLife = std::chrono::seconds(1);
constexpr std::size_t scansKept = 16;

std::mutex scansMutex;
std::unordered_map<std::string, DirectoryScan> scans;  // by directory ("" the current one)

DirectoryScan scanDirectory(const std::string& directory) {
    DirectoryScan scan;
    scan.when = std::chrono::steady_clock::now();
    DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
    if (!dir) return scan;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        const std::size_t stemLength = name.size() - std::min(name.size(), 1 + randomLength + 4);
        if (stemLength == 0 || !isTemporaryName(name, name.substr(0, stemLength))) continue;
        scan.byStem[std::string(name.substr(0, stemLength))].emplace_back(name);
    }
    ::closedir(dir);
    return scan;
}

// The temporaries of stemName in directory that a scan of the last second
// found (scanning now when there is none); taken out of the scan.
std::vector<std::string> temporariesOf(const std::string& directory, const std::string& stemName) {
    const std::lock_guard lock(scansMutex);
    const auto now = std::chrono::steady_clock::now();
    auto found = scans.find(directory);
    if (found == scans.end() || now - found->second.when > scanLife) {
        if (found == scans.end() && scans.size() >= scansKept) {
            auto oldest = scans.begin();
            for (auto i = scans.begin(); i != scans.end(); ++i)
                if (i->second.when < oldest->second.when) oldest = i;
            scans.erase(oldest);
        }
        found = scans.insert_or_assign(directory, scanDirectory(directory)).first;
    }
    std::vector<std::string> names;
    if (const auto stem = found->second.byStem.find(stemName); stem != found->second.byStem.end()) {
        names = std::move(stem->second);
        found->second.byStem.erase(stem);
    }
    return names;
}

// Gives back to the scan the temporaries of live writers, for the next
// writer of the same file to look at again.
void keepTemporaries(const std::string& directory, const std::string& stemName, std::vector<std::string> names) {
    if (names.empty()) return;
    const std::lock_guard lock(scansMutex);
    if (const auto found = scans.find(directory); found != scans.end()) {
        std::vector<std::string>& kept = found->second.byStem[stemName];
        kept.insert(kept.end(), names.begin(), names.end());
    }
}

} // namespace

int removeStaleTemporaries(const std::string& target) {
    const std::string stem = stemOf(target);
    const std::string directory = directoryOf(stem);
    const std::string stemName = stem.substr(directory.size());
    int removed = 0;
    std::vector<std::string> live;
    for (std::string& entry : temporariesOf(directory, stemName)) {
        const std::string name = directory + entry;
        // Never through a link, never a device or a pipe.
        const int fd = ::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        // Locked: its writer is alive. Unlocked: its writer has died, or has
        // just created it and will find it gone and take another name.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
            if (::flock(fd, LOCK_EX | LOCK_NB) != 0) live.push_back(std::move(entry));
            else if (nameIsFile(name, fd) && ::unlink(name.c_str()) == 0) ++removed;
        }
        ::close(fd);
    }
    keepTemporaries(directory, stemName, std::move(live));
    return removed;
}

AtomicFile::AtomicFile(const std::string& path, Describe describe)
    : path_(path), target_(path), describe_(describe ? describe : defaultDescribe) {
    struct stat st {};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) fail("creare", EISDIR);
    if (path.empty()) fail("creare", ENOENT);
    // Written in place, with nothing to replace: a stream of this process,
    // appended to also when it leads to a file; a device or a pipe; a link
    // that leads to no file, written through rather than replaced by a
    // file of its own.
    const auto openInPlace = [&](int flags) {
        inPlace_ = true;
        written_ = path;
        fd_ = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | flags, 0666);
        if (fd_ < 0) {
            const int error = errno;
            written_.clear();
            fail("aprire", error);
        }
    };
    if (isProcessStream(path)) {
        openInPlace(O_APPEND);
        return;
    }
    if (exists && !S_ISREG(st.st_mode)) {
        openInPlace(O_TRUNC);
        return;
    }
    struct stat link {};
    if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        char* resolved = exists ? ::realpath(path.c_str(), nullptr) : nullptr;
        if (resolved == nullptr) {
            openInPlace(O_CREAT | O_TRUNC);
            return;
        }
        target_ = resolved;
        ::free(resolved);
    }
    removeStaleTemporaries(target_);
    fd_ = createTemporary(target_, written_);
    if (fd_ < 0) {
        const int error = errno;
        written_.clear();
        fail("creare", error);
    }
    // The new file keeps the permissions of the one it replaces.
    if (exists) ::fchmod(fd_, st.st_mode & 0777);
    // Held open, so that the rename does not free it (see releasePrevious).
    // Never a device or a pipe put there since (O_NONBLOCK: no wait for a
    // writer of a FIFO), nor through a link.
    if (exists) {
        previous_ = ::open(target_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        struct stat held {};
        if (previous_ >= 0 && (::fstat(previous_, &held) != 0 || !S_ISREG(held.st_mode))) {
            ::close(previous_);
            previous_ = -1;
        }
    }
}

// The replaced file, its name gone now, is freed with the last descriptor
// of it: this one, closed by a thread that nobody waits for when the file
// is large, here when it is small or no thread can be started.
void AtomicFile::releasePrevious() noexcept {
    const int fd = previous_;
    previous_ = -1;
    if (fd < 0) return;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && static_cast<long long>(st.st_blocks) * 512 >= freedAside) {
        try {
            std::thread([fd] { ::close(fd); }).detach();
            return;
        } catch (...) {
        }
    }
    ::close(fd);
}

void AtomicFile::startWriteback(std::size_t offset, std::size_t size) const noexcept {
    if (fd_ < 0 || inPlace_ || size == 0) return;
    ::sync_file_range(fd_, static_cast<off_t>(offset), static_cast<off_t>(size), SYNC_FILE_RANGE_WRITE);
}

void AtomicFile::unlock() noexcept {
    if (fd_ >= 0 && !inPlace_) ::flock(fd_, LOCK_UN);
}

void AtomicFile::relock() noexcept {
    if (fd_ >= 0 && !inPlace_) ::flock(fd_, LOCK_EX | LOCK_NB);
}

void AtomicFile::discard() noexcept {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    // Nothing replaced: the previous file keeps its name, and closing it frees nothing.
    if (previous_ >= 0) ::close(previous_);
    previous_ = -1;
    if (!inPlace_ && !written_.empty()) ::unlink(written_.c_str());
    written_.clear();
}

void AtomicFile::fail(const char* verb, int error) {
    discard();
    throw IoError(describe_(verb, path_, error));
}

void AtomicFile::write(const char* data, std::size_t size) {
    if (fd_ < 0) fail("scrivere", EBADF);
    while (size > 0) {
        const ssize_t n = ::write(fd_, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("scrivere", errno);
        }
        if (n == 0) fail("scrivere", ENOSPC);
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

void syncDirectory(const std::string& directory) noexcept {
    const int dir = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

void AtomicFile::commit(bool syncFolder) {
    if (fd_ < 0) fail("scrivere", EBADF);  // committed or discarded before
    if (inPlace_) {
        const int fd = fd_;
        fd_ = -1;
        written_.clear();
        if (::close(fd) != 0) fail("chiudere", errno);
        return;
    }
    // On disk before it replaces the previous file, so that a crash of the
    // machine cannot leave an empty file behind a completed write.
    if (::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) fail("scrivere", errno);
    // Renamed while still open, so still locked: no other writer takes it
    // for a dead one's in between.
    if (::rename(written_.c_str(), target_.c_str()) != 0) fail("sostituire", errno);
    written_.clear();
    const int fd = fd_;
    fd_ = -1;
    // The data are synced already: a failed close changes nothing on disk.
    ::close(fd);
    // The rename itself on disk; a directory that cannot be synced changes nothing.
    if (syncFolder) syncDirectory(directoryOf(target_));
    releasePrevious();
}

void writeFileAtomically(const std::string& path, std::string_view bytes, AtomicFile::Describe describe,
                         bool syncFolder) {
    AtomicFile file(path, describe);
    file.write(bytes);
    file.commit(syncFolder);
}

void checkWritable(const std::string& path, AtomicFile::Describe describe) {
    // A file in place (a stream, a device) is opened only when written: it
    // would be truncated here.
    // A link that leads to no file is written through, creating its target.
    struct stat st {}, link {};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (isProcessStream(path) || (exists && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))) return;
    if (!exists && ::lstat(path.c_str(), &link) == 0) return;
    AtomicFile probe(path, describe);
    probe.discard();
}
