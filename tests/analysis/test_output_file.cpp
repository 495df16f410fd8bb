#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "analysis/output_file.h"
#include "tests/support/fixtures.h"

namespace fs = std::filesystem;

namespace {

void writeText(const std::string& path, const std::string& text) {
    OutputFile out(path);
    out.write(text.data(), text.size());
    out.commit();
}

std::string readAll(int fd) {
    std::string text(256, '\0');
    const ssize_t n = ::pread(fd, text.data(), text.size(), 0);
    text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return text;
}

} // namespace

// Two tables sent to this process's stream (as to /dev/stdout when the shell
// sent it to a file) both reach the file behind it, one after the other; a
// link to that stream stays a link.
TEST(OutputFile, AStreamOfTheProcessIsAppendedToAndNeverReplaced) {
    fixtures::TempDir dir;
    const fs::path behind = dir.path / "uscita.txt";
    const int fd = ::open(behind.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_APPEND, 0644);
    ASSERT_GE(fd, 0);
    const std::string stream = "/proc/self/fd/" + std::to_string(fd);
    writeText(stream, "tracce\n");
    writeText(stream, "profilo\n");
    EXPECT_EQ(readAll(fd), "tracce\nprofilo\n");

    const fs::path link = dir.path / "collegamento.csv";
    fs::create_symlink(stream, link);
    writeText(link.string(), "campo\n");
    writeText(link.string(), "campo\n");
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
    ::close(fd);
}
