#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "duct/condotto.h"
#include "numeric/errors.h"
#include "run/number_format.h"
#include "run/number_syntax.h"
#include "run/result_file.h"
#include "run/result_reader.h"
#include "tests/run/read_both.h"
#include "tests/support/fixtures.h"

namespace {

using fixtures::straightDuct;

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The lines of text, each with its line end.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t lf = text.find('\n', start);
        const std::size_t end = lf == std::string::npos ? text.size() : lf + 1;
        lines.push_back(text.substr(start, end - start));
        start = end;
    }
    return lines;
}

// What the reader must give back for a value written in a form.
double asWritten(const std::string& text) { return parseNumber(text).value(); }

// Each test in a temporary directory of its own.
class ResultFileTest : public ::testing::Test {
protected:
    std::string path(const char* name) const { return dir_.file(name); }

    fixtures::TempDir dir_;
};

} // namespace

TEST_F(ResultFileTest, SnapshotOfTheDefaultDuct) {
    auto duct = straightDuct(5.0);
    ASSERT_EQ(duct->nMesh, 166);
    duct->valveArea = 0.0003413209518431419;
    duct->mesh[1].pLeft = 1.8;
    duct->bound[0].dMass = -1.5e-7;  // back-flow into the plenum
    duct->bound[0].throatMach = 0.5;
    const std::string file = path("condotto.cnd");
    {
        ResultFile out(file);
        writeSnapshot(*duct, out);
        out.close();
    }
    const std::string text = contents(file);
    const auto lines = linesOf(text);
    ASSERT_EQ(lines.size(), 1u + 1u + 166u + 1u);
    EXPECT_EQ(lines[0], " 3.41320951843142E-0004  1.80000000000000E+0000 -1.50000000000000E-0007  "
                        "5.00000000000000E-0001\r\n");
    EXPECT_EQ(lines[1], "166  = numero di mesh\r\n");
    EXPECT_EQ(lines[2], "      0.00 1.800      30.12 1.000   0.0\r\n");
    EXPECT_EQ(lines[167], "   4969.88 1.000    5000.00 1.000   0.0\r\n");
    EXPECT_EQ(lines[168], "\r\n");
    for (int i = 2; i <= 167; ++i) {
        SCOPED_TRACE("line " + std::to_string(i + 1));
        EXPECT_EQ(lines[i].size(), 41u);
        // The right end of one mesh is the left end of the next.
        if (i < 167) {
            EXPECT_EQ(lines[i].substr(17, 10), lines[i + 1].substr(0, 10));
        }
    }
    // Every line feed belongs to a CR LF.
    std::size_t lineFeeds = 0, crlf = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') ++lineFeeds, crlf += i > 0 && text[i - 1] == '\r';
    EXPECT_EQ(lineFeeds, crlf);
}

TEST_F(ResultFileTest, TimeLine) {
    const std::string file = path("condotto.cnd");
    {
        ResultFile out(file);
        writeTimeLine(out, 1.0 / 36000.0, 1, 2.0, 773.0, 1.0, 0.0);
        writeTimeLine(out, 2500.0 / 36000.0, 2500, 1.0000001, 300.5, 1.25, 1.0);
        out.close();
    }
    // Temperature and the two sensors touch: each begins with its blank sign.
    EXPECT_EQ(contents(file),
              " 2.77777777777778E-0005 1  2.00000000000000E+0000  7.73000000000000E+0002"
              " 1.00000000000000E+0000 0.00000000000000E+0000\r\n"
              " 6.94444444444444E-0002 2500  1.00000010000000E+0000  3.00500000000000E+0002"
              " 1.25000000000000E+0000 1.00000000000000E+0000\r\n");
}

// Writer then reader on a small duct: every kept value comes back as
// written, also a pressure ratio of 10 or more that widens its field.
TEST_F(ResultFileTest, RoundTripOfASmallDuct) {
    auto duct = straightDuct(0.3);
    const int n = duct->nMesh;
    ASSERT_GE(n, 9);
    const std::string file = path("condotto.cnd");
    const int records = 3;
    auto setStep = [&](int k) {
        for (int i = 1; i <= n; ++i) {
            duct->mesh[i].pLeft = 1.0 + 0.0137 * i + 0.1 * k;
            duct->mesh[i].pRight = 1.0 + 0.0141 * i + 0.1 * k;
            duct->mesh[i].waveTravel = 0.0123 + 0.0001 * i;
        }
        if (k == 2) duct->mesh[4].pRight = 12.3456;  // F5.3 takes 6 characters
        duct->valveArea = 1e-5 * k;
        duct->bound[0].dMass = -2e-7 * k;
    };
    {
        ResultFile out(file);
        for (int k = 1; k <= records; ++k) {
            setStep(k);
            writeTimeLine(out, k / 36000.0, k, 2.0 - 0.01 * k, 773.0 - k, 1.0 + 0.001 * k, 0.0);
            writeSnapshot(*duct, out);
        }
        out.close();
    }

    const auto lines = linesOf(contents(file));
    const std::size_t perRecord = static_cast<std::size_t>(n) + 4;
    ASSERT_EQ(lines.size(), records * perRecord);
    for (std::size_t j = 0; j < lines.size(); ++j) {
        ASSERT_GE(lines[j].size(), 2u);
        EXPECT_EQ(lines[j].substr(lines[j].size() - 2), "\r\n") << "line " << j + 1;
        const std::size_t inRecord = j % perRecord;
        if (inRecord >= 3 && inRecord < perRecord - 1) {
            const bool wide = j / perRecord == 1 && inRecord == 3 + 3;  // mesh 4 of step 2
            EXPECT_EQ(lines[j].size(), wide ? 42u : 41u) << "line " << j + 1;
        }
    }

    // The widened line is read by the token scanner, the others at their
    // fixed places: the same values as with the scanner alone.
    EXPECT_EQ(readboth::readBoth(file).records.size(), static_cast<std::size_t>(records));

    ResultReader reader(file);
    ResultRecord record;
    const MeshSample* storage = nullptr;
    for (int k = 1; k <= records; ++k) {
        SCOPED_TRACE("record " + std::to_string(k));
        setStep(k);
        ASSERT_EQ(reader.next(record), ReadStatus::record);
        EXPECT_TRUE(record.hasTimeLine);
        EXPECT_EQ(record.time, asWritten(scientificText(k / 36000.0)));
        EXPECT_EQ(record.plenumPressure, asWritten(scientificText(2.0 - 0.01 * k)));
        EXPECT_EQ(record.sensor1, asWritten(scientificText(1.0 + 0.001 * k)));
        EXPECT_EQ(record.sensor2, 0.0);
        ASSERT_EQ(record.nMesh, n);
        ASSERT_EQ(record.meshes.size(), static_cast<std::size_t>(n));
        double s = 0.0;
        for (int i = 1; i <= n; ++i, s += duct->dx) {
            const MeshSample& m = record.meshes[static_cast<std::size_t>(i - 1)];
            EXPECT_EQ(m.left, asWritten(fixedText(s * 1000.0, 10, 2)));
            EXPECT_EQ(m.pLeft, asWritten(fixedText(duct->mesh[i].pLeft, 5, 3)));
            EXPECT_EQ(m.right, asWritten(fixedText((s + duct->dx) * 1000.0, 10, 2)));
            EXPECT_EQ(m.pRight, asWritten(fixedText(duct->mesh[i].pRight, 5, 3)));
        }
        if (k == 2) {
            EXPECT_EQ(record.meshes[3].pRight, 12.346);
        }
        // The record's vector is reused, not allocated anew.
        if (storage != nullptr) {
            EXPECT_EQ(record.meshes.data(), storage);
        }
        storage = record.meshes.data();
    }
    EXPECT_EQ(reader.next(record), ReadStatus::end);
    EXPECT_EQ(reader.next(record), ReadStatus::end);
}

// The records go to a temporary file beside the result file; close()
// renames it over the older file, a file never closed leaves the older one
// and no temporary file.
TEST_F(ResultFileTest, TheOlderFileStaysUntilClose) {
    namespace fs = std::filesystem;
    const std::string file = path("condotto.cnd");
    std::ofstream(file) << "an older run";
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const auto entries = [&] { return std::distance(fs::directory_iterator(path("")), fs::directory_iterator()); };
    {
        ResultFile out(file);
        out.write("new\r\n", 5);
        EXPECT_EQ(fs::path(out.writtenPath()).parent_path(), fs::path(file).parent_path());
        EXPECT_NE(out.writtenPath(), file);
        EXPECT_EQ(entries(), 2);
        EXPECT_EQ(contents(file), "an older run");
    }
    EXPECT_EQ(contents(file), "an older run");
    EXPECT_EQ(entries(), 1);
    {
        ResultFile out(file);
        out.write("new\r\n", 5);
        out.close();
        EXPECT_NO_THROW(out.close());  // a second close does nothing
    }
    EXPECT_EQ(contents(file), "new\r\n");
    EXPECT_EQ(entries(), 1);
    // The new file keeps the older one's permissions.
    EXPECT_EQ(fs::status(file).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    // Through a link, the file it points to is replaced and the link stays.
    const std::string link = path("link.cnd");
    fs::create_symlink(file, link);
    {
        ResultFile out(link);
        out.write("linked", 6);
        out.close();
    }
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(contents(file), "linked");
}

// A stream of this process (/dev/stdout sent to a file by the shell) is
// written in place and appended to; a link that leads to no file is written
// through. Neither is replaced by a file of its own.
TEST_F(ResultFileTest, AStreamOrADanglingLinkIsWrittenInPlace) {
    namespace fs = std::filesystem;
    const std::string behind = path("uscita.cnd");
    const int fd = ::open(behind.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_APPEND, 0644);
    ASSERT_GE(fd, 0);
    const std::string stream = "/proc/self/fd/" + std::to_string(fd);
    for (const char* text : {"first\r\n", "second\r\n"}) {
        ResultFile out(stream);
        out.write(text, std::strlen(text));
        out.close();
    }
    ::close(fd);
    EXPECT_EQ(contents(behind), "first\r\nsecond\r\n");

    const std::string link = path("link.cnd");
    fs::create_symlink(path("later.cnd"), link);
    {
        ResultFile out(link);
        out.write("through", 7);
        out.close();
    }
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
    EXPECT_EQ(contents(path("later.cnd")), "through");
}

// After an error inside a record the file keeps the complete records only,
// whether the partial one is still in the buffer or reached the file.
TEST_F(ResultFileTest, APartialRecordIsDropped) {
    const std::string file = path("condotto.cnd");
    for (const std::size_t partial : {std::size_t{7}, std::size_t{3} << 20}) {
        SCOPED_TRACE(partial);
        ResultFile out(file);
        out.write("record\r\n", 8);
        out.endRecord();
        const std::string part(partial, 'x');
        out.write(part.data(), part.size());
        out.dropPartialRecord();
        out.close();
        EXPECT_EQ(contents(file), "record\r\n");
    }
}

// Two files of one name at once: each writes its own temporary file, and
// the one closed last is the result.
TEST_F(ResultFileTest, TwoWritersOfOneFile) {
    const std::string file = path("condotto.cnd");
    ResultFile first(file), second(file);
    EXPECT_NE(first.writtenPath(), second.writtenPath());
    first.write("first", 5);
    second.write("second", 6);
    second.close();
    EXPECT_EQ(contents(file), "second");
    first.close();
    EXPECT_EQ(contents(file), "first");
}

TEST_F(ResultFileTest, AFileThatCannotBeCreatedIsAnIoError) {
    struct Case { const char* what; std::string file; const char* reason; };
    std::ofstream(path("plain")) << "x";
    const Case cases[] = {{"missing directory", path("missing/condotto.cnd"), "file o cartella inesistente"},
                          {"a directory", path(""), "è una cartella"},
                          {"below a file", path("plain/condotto.cnd"), "un elemento del percorso non è una cartella"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            ResultFile out(c.file);
            ADD_FAILURE() << "created " << c.file;
        } catch (const IoError& e) {
            EXPECT_EQ(std::string(e.what()), "Impossibile creare il file \"" + c.file + "\": " + c.reason);
        }
    }
}

// A full device, written in place: the write that flushes the buffer, or
// close(), raises; the destructor does not.
TEST_F(ResultFileTest, AFailedWriteIsAnIoError) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no full device";
    {
        ResultFile out("/dev/full");
        out.write("x\r\n", 3);
        try {
            out.close();
            FAIL() << "close succeeded on a full device";
        } catch (const IoError& e) {
            EXPECT_EQ(std::string(e.what()), "Impossibile scrivere il file \"/dev/full\": spazio esaurito sul dispositivo");
        }
    }
    {
        ResultFile out("/dev/full");
        const std::string block(4096, 'x');
        EXPECT_THROW(
            for (int i = 0; i < 1024; ++i) out.write(block.data(), block.size()), IoError);  // 4 MiB
    }
    EXPECT_NO_THROW({
        ResultFile out("/dev/full");
        writeSnapshot(*straightDuct(0.3), out);
    });
}
