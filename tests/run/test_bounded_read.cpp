#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <sys/stat.h>

#include "numeric/errors.h"
#include "run/bounded_read.h"
#include "tests/support/fixtures.h"

namespace {

std::string refusal(const std::string& path, std::size_t limit) {
    try {
        readBoundedFile(path, limit);
    } catch (const IoError& e) {
        return e.what();
    }
    return "(read)";
}

TEST(BoundedRead, ReadsAFileUpToItsLimitAndRefusesOneByteMore) {
    fixtures::TempDir dir;
    const std::string path = dir.file("set.json");
    std::ofstream(path, std::ios::binary) << std::string(100, 'x');
    EXPECT_EQ(readBoundedFile(path, 100), std::string(100, 'x'));
    const std::string message = refusal(path, 99);
    EXPECT_NE(message.find(path), std::string::npos) << message;
    EXPECT_NE(message.find("99 byte"), std::string::npos) << message;
    EXPECT_EQ(readBoundedFile(path, 1 << 20).size(), 100u);
}

// What is no file: refused with its own message, at once (/dev/zero never
// ends; a directory reads as an error of the system).
TEST(BoundedRead, RefusesDirectoriesDevicesAndMissingFiles) {
    fixtures::TempDir dir;
    const std::string fifo = dir.file("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path, expected;
    } cases[] = {
        {dir.file(""), "è una cartella"},
        {"/dev/zero", "è un dispositivo"},
        {"/dev/null", "è un dispositivo"},
        {dir.file("missing.json"), "Impossibile aprire il file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string message = refusal(c.path, inputSetFileLimit);
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
        EXPECT_NE(message.find(c.path), std::string::npos) << message;
    }
    EXPECT_NO_THROW(checkReadableFile(fifo));  // a pipe ends when its writer closes it
}

TEST(BoundedRead, SizesInMessages) {
    EXPECT_EQ(sizeText(std::size_t{1} << 20), "1 MiB");
    EXPECT_EQ(sizeText(std::size_t{64} << 20), "64 MiB");
    EXPECT_EQ(sizeText(1500), "1500 byte");
}

} // namespace
