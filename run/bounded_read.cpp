// Whole-file reads with a size limit, through POSIX open/read: no iostream
// (whose filebuf throws std::ios_base::failure with an English text on a
// directory) and no unbounded growth of the string.
#include "run/bounded_read.h"

#include <cerrno>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "numeric/errors.h"
#include "numeric/system_reason.h"
#include "numeric/translation.h"

namespace {

// The streams a user may name to give an input through a pipe or a
// redirection; they may be terminals, which are character devices.
bool isProcessInput(std::string_view path) {
    return path == "/dev/stdin" || path.starts_with("/dev/fd/") || path.starts_with("/proc/self/fd/");
}

void checkStatus(const struct stat& st, const std::string& path) {
    if (S_ISDIR(st.st_mode))
        throw IoError(fillText(coreText("file", "\"%1\" è una cartella, non un file."), {path}));
    if (S_ISREG(st.st_mode) || S_ISFIFO(st.st_mode)) return;
    if (S_ISCHR(st.st_mode) && isProcessInput(path)) return;
    throw IoError(fillText(coreText("file", "\"%1\" è un dispositivo, non un file: si leggono soltanto file ordinari, "
                                            "pipe e l'ingresso standard."),
                           {path}));
}

// Closes the descriptor on every way out.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

} // namespace

void checkReadableFile(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) throw IoError(fileErrorText("aprire", path, errno));
    checkStatus(st, path);
}

std::string sizeText(std::size_t bytes) {
    constexpr std::size_t mib = std::size_t{1} << 20;
    if (bytes >= mib && bytes % mib == 0) return std::to_string(bytes / mib) + " MiB";
    return std::to_string(bytes) + " byte";
}

std::string readBoundedFile(const std::string& path, std::size_t limit) {
    checkReadableFile(path);
    Descriptor in;
    in.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (in.fd < 0) throw IoError(fileErrorText("aprire", path, errno));
    // The file may have been replaced between stat and open: look again.
    struct stat st {};
    if (::fstat(in.fd, &st) != 0) throw IoError(fileErrorText("leggere", path, errno));
    checkStatus(st, path);

    std::string text;
    const auto tooLarge = [&] {
        return IoError(fillText(coreText("file", "Il file \"%1\" supera la dimensione massima ammessa di %2."),
                                {path, sizeText(limit)}));
    };
    if (S_ISREG(st.st_mode)) {
        if (static_cast<unsigned long long>(st.st_size) > limit) throw tooLarge();
        text.reserve(static_cast<std::size_t>(st.st_size));
    }
    // One byte beyond the limit tells a file that is too large.
    char chunk[1 << 16];
    while (true) {
        const ssize_t got = ::read(in.fd, chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw IoError(fileErrorText("leggere", path, errno));
        }
        if (got == 0) break;
        if (static_cast<std::size_t>(got) > limit - text.size()) throw tooLarge();
        text.append(chunk, static_cast<std::size_t>(got));
    }
    return text;
}
