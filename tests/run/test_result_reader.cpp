#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "duct/condotto.h"
#include "numeric/system_reason.h"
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

void store(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Records of steps 1..count, each with its own values.
void writeRun(const std::string& path, Tcondotto& duct, int count) {
    ResultFile out(path);
    for (int k = 1; k <= count; ++k) {
        for (int i = 1; i <= duct.nMesh; ++i) {
            duct.mesh[i].pLeft = 1.0 + 0.001 * ((i * 7 + k * 13) % 500);
            duct.mesh[i].pRight = 1.0 + 0.001 * ((i * 11 + k * 3) % 500);
            duct.mesh[i].waveTravel = 0.012;
        }
        writeTimeLine(out, k / 36000.0, k, 2.0 - 1e-4 * k, 773.0, 1.0 + 1e-3 * k, 1.0);
        writeSnapshot(duct, out);
    }
    out.close();
}

// Every record up to the end of the file, and how the reading ended.
struct Reading {
    std::vector<ResultRecord> records;
    ReadStatus last;
    ResultRecord lastRecord;
};

// Read with the fixed-layout mesh lines and with the token scanner only:
// both must give the same, which the tests below then check. An IoError
// is raised again.
Reading readAll(const std::string& path) {
    readboth::Outcome o = readboth::readBoth(path);
    if (!o.error.empty()) throw IoError(o.error);
    return Reading{std::move(o.records), o.last, std::move(o.lastRecord)};
}

void expectSameMeshes(const std::vector<MeshSample>& got, const std::vector<MeshSample>& expected) {
    ASSERT_LE(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].left, expected[i].left);
        EXPECT_EQ(got[i].pLeft, expected[i].pLeft);
        EXPECT_EQ(got[i].right, expected[i].right);
        EXPECT_EQ(got[i].pRight, expected[i].pRight);
    }
}

// Each test in a temporary directory of its own.
class ResultReaderTest : public ::testing::Test {
protected:
    std::string path(const char* name) const { return dir_.file(name); }

    fixtures::TempDir dir_;
};

} // namespace

TEST_F(ResultReaderTest, AnEmptyFileEndsAtOnce) {
    const std::string file = path("empty.cnd");
    store(file, "");
    ResultReader reader(file);
    ResultRecord record;
    EXPECT_EQ(reader.next(record), ReadStatus::end);
    EXPECT_FALSE(record.hasTimeLine);
    EXPECT_EQ(reader.next(record), ReadStatus::end);
}

TEST_F(ResultReaderTest, AFileThatCannotBeOpenedIsAnIoError) {
    const std::string file = path("missing.cnd");
    try {
        ResultReader reader(file);
        FAIL() << "opened " << file;
    } catch (const IoError& e) {
        // The reason is our own Italian text: the machines have no Italian locale.
        EXPECT_EQ(std::string(e.what()), "Impossibile aprire il file \"" + file + "\": " + systemReason(ENOENT));
        EXPECT_EQ(std::string(e.what()).find("No such file"), std::string::npos);
    }
}

// A run that stopped inside a record: the file cut after every character
// of two records. The complete records read back whole; the cut one tells
// what it holds in full: the time and header lines, then whole mesh lines.
TEST_F(ResultReaderTest, AFileCutAnywhereReadsUpToTheCut) {
    auto duct = straightDuct(0.3);
    const std::size_t n = static_cast<std::size_t>(duct->nMesh);
    const std::string whole = path("whole.cnd");
    writeRun(whole, *duct, 2);
    const std::string text = contents(whole);
    const Reading full = readAll(whole);
    ASSERT_EQ(full.records.size(), 2u);
    ASSERT_EQ(full.last, ReadStatus::end);

    std::vector<std::size_t> lineEnds;  // offset after each line feed
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') lineEnds.push_back(i + 1);
    const std::size_t perRecord = n + 4;
    ASSERT_EQ(lineEnds.size(), 2 * perRecord);

    const std::string cut = path("cut.cnd");
    for (std::size_t length = 0; length <= text.size(); ++length) {
        SCOPED_TRACE("cut after " + std::to_string(length) + " characters");
        store(cut, text.substr(0, length));
        const Reading r = readAll(cut);

        std::size_t complete = 0;
        while (complete < 2 && lineEnds[complete * perRecord + perRecord - 1] <= length) ++complete;
        ASSERT_EQ(r.records.size(), complete);
        for (std::size_t k = 0; k < complete; ++k) {
            EXPECT_EQ(r.records[k].time, full.records[k].time);
            expectSameMeshes(r.records[k].meshes, full.records[k].meshes);
        }
        const std::size_t start = complete == 0 ? 0 : lineEnds[complete * perRecord - 1];
        const bool onlyBlanks = text.find_first_not_of(" \r\n", start) >= length;
        if (onlyBlanks) {
            EXPECT_EQ(r.last, ReadStatus::end);
            continue;
        }
        ASSERT_EQ(r.last, ReadStatus::truncated);
        const std::size_t base = complete * perRecord;
        const ResultRecord& partial = r.lastRecord;
        EXPECT_EQ(partial.hasTimeLine, lineEnds[base + 1] <= length);
        if (partial.hasTimeLine) {
            EXPECT_EQ(partial.time, full.records[complete].time);
            EXPECT_EQ(partial.plenumPressure, full.records[complete].plenumPressure);
        }
        EXPECT_EQ(partial.nMesh, lineEnds[base + 2] <= length ? static_cast<int>(n) : 0);
        std::size_t meshLines = 0;
        while (meshLines < n && lineEnds[base + 3 + meshLines] <= length) ++meshLines;
        EXPECT_EQ(partial.meshes.size(), meshLines);
        expectSameMeshes(partial.meshes, full.records[complete].meshes);
    }
}

// A token that does not convert names the file and its line; so does a
// mesh count that is negative or absurd, or a token beyond its length.
TEST_F(ResultReaderTest, BadTokensAreIoErrorsWithTheLine) {
    auto duct = straightDuct(0.3);
    const int n = duct->nMesh;
    const std::string good = path("good.cnd");
    writeRun(good, *duct, 2);
    const std::string text = contents(good);
    const std::string count = integerText(n) + "  = numero di mesh";

    struct Case { const char* what; int line; std::string from, to, message; };
    const Case cases[] = {
        {"a letter in the time", 1, "E-0005", "E-00x5", "riga 1 "},
        {"a letter in the header", 2, "E", "X", "riga 2 "},
        {"a real as mesh count", 3, count, "1.5  = numero di mesh", "\"1.5\" alla riga 3 "},
        {"a negative mesh count", 3, count, "-3  = numero di mesh", "Numero di mesh non valido (-3) alla riga 3 "},
        {"an absurd mesh count", 3, count, "20000000  = numero di mesh", "(20000000) alla riga 3 "},
        {"an integer of 33 digits", 3, count, std::string(31, '0') + "10  = numero", "oltre 32 caratteri alla riga 3 "},
        {"a decimal comma", 5, "1.0", "1,0", "riga 5 "},
        {"a real of 65 characters", 4, "0.00", "0." + std::string(63, '0'), "oltre 64 caratteri alla riga 4 "},
        {"second record, last mesh line", 2 * (n + 4) - 1, "1.0", "1.0.0", "riga " + std::to_string(2 * (n + 4) - 1) + " "},
    };
    const std::string bad = path("bad.cnd");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Replace the first occurrence of from on the given line (1-based).
        std::size_t lineStart = 0;
        for (int i = 1; i < c.line; ++i) lineStart = text.find('\n', lineStart) + 1;
        const std::size_t at = text.find(c.from, lineStart);
        ASSERT_LT(at, text.find('\n', lineStart));
        store(bad, text.substr(0, at) + c.to + text.substr(at + c.from.size()));
        try {
            readAll(bad);
            ADD_FAILURE() << "read without error";
        } catch (const IoError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
            EXPECT_NE(message.find("del file \"" + bad + "\""), std::string::npos) << message;
        }
    }

    // A large count in a file that ends there reads as a cut record.
    store(bad, text.substr(0, text.find('\n', text.find('\n') + 1) + 1) + "9999999  = numero di mesh\r\n");
    const Reading r = readAll(bad);
    EXPECT_EQ(r.last, ReadStatus::truncated);
    EXPECT_EQ(r.lastRecord.nMesh, 9999999);
    EXPECT_TRUE(r.lastRecord.meshes.empty());
}

// A file of a few MiB: tokens and lines that straddle the reader's buffer
// read back as written.
TEST_F(ResultReaderTest, ReadsAcrossBufferRefills) {
    auto duct = straightDuct(5.0);
    const std::string file = path("long.cnd");
    const int count = 500;
    writeRun(file, *duct, count);
    ASSERT_GT(std::filesystem::file_size(file), std::size_t{3} << 20);

    ResultReader reader(file);
    ResultRecord record;
    for (int k = 1; k <= count; ++k) {
        ASSERT_EQ(reader.next(record), ReadStatus::record) << "record " << k;
        ASSERT_EQ(record.time, parseNumber(scientificText(k / 36000.0)).value()) << "record " << k;
        ASSERT_EQ(record.meshes.size(), 166u);
        for (int i = 1; i <= 166; i += 55) {
            ASSERT_EQ(record.meshes[static_cast<std::size_t>(i - 1)].pLeft,
                      parseNumber(fixedText(1.0 + 0.001 * ((i * 7 + k * 13) % 500), 5, 3)).value())
                << "record " << k << " mesh " << i;
        }
        ASSERT_EQ(record.meshes[165].right, 5000.0);
    }
    EXPECT_EQ(reader.next(record), ReadStatus::end);
    EXPECT_EQ(readAll(file).records.size(), static_cast<std::size_t>(count));
}

// An over-long token is an error wherever it lies against the reader's
// blocks, also where it starts just before the end of the buffered data or
// runs past it: never taken for a file cut there.
TEST_F(ResultReaderTest, AnOverLongTokenAtTheEndOfABlockIsAnError) {
    auto duct = straightDuct(5.0);
    const std::string good = path("good.cnd");
    writeRun(good, *duct, 150);
    // The records up to a little beyond the first block are enough: the
    // error comes before the reader gets further.
    const std::string text = contents(good).substr(0, resultReaderBlock + 4096);
    const std::string longToken = "0." + std::string(63, '0');  // 65 characters

    const std::string bad = path("bad.cnd");
    for (std::size_t at = resultReaderBlock - 70; at <= resultReaderBlock + 2; ++at) {
        SCOPED_TRACE("token at " + std::to_string(at));
        // A mesh line (41 characters) that starts 100 to 300 characters
        // before the place: blanks up to it, then the long token in place of
        // the line's first value.
        std::size_t line = text.rfind('\n', at - 100) + 1;
        while (text.find('\n', line) - line != 40) line = text.rfind('\n', line - 2) + 1;
        ASSERT_GE(line + 300, at);
        const std::size_t value = text.find_first_not_of(' ', line);
        const std::size_t valueEnd = text.find(' ', value);
        store(bad, text.substr(0, line) + std::string(at - line, ' ') + longToken + text.substr(valueEnd));
        const long long lineNumber = std::count(text.begin(), text.begin() + static_cast<long>(line), '\n') + 1;
        try {
            readAll(bad);
            ADD_FAILURE() << "read without error";
        } catch (const IoError& e) {
            EXPECT_NE(std::string(e.what()).find("oltre 64 caratteri alla riga " + std::to_string(lineNumber) + " "),
                      std::string::npos)
                << e.what();
        }
    }

    // At the very end of a file too: the 65 characters are there.
    store(bad, contents(good) + longToken);
    EXPECT_THROW(readAll(bad), IoError);
}

// A fifth value that does not convert ("9..5", whose start the fast scanner
// reads as 9) is NaN wherever it lies against the reader's blocks: read in
// the fast scanner's reach or, within 64 characters of the buffered data's
// end, by the token reader.
TEST_F(ResultReaderTest, AFifthValueThatDoesNotConvertIsNaNWhereverItLies) {
    auto duct = straightDuct(5.0);
    const std::string good = path("good.cnd");
    writeRun(good, *duct, 160);
    // The records up to the first that ends beyond the first block.
    const std::string whole = contents(good);
    const std::string text = whole.substr(0, whole.find("\r\n\r\n", resultReaderBlock + 4096) + 4);

    const std::string bad = path("bad.cnd");
    for (std::size_t at = resultReaderBlock - 70; at <= resultReaderBlock + 2; ++at) {
        SCOPED_TRACE("token at " + std::to_string(at));
        // A mesh line starting 100 to 300 characters before: its four
        // values, blanks up to the place, the token, the line's end.
        std::size_t line = text.rfind('\n', at - 100) + 1;
        while (text.find('\n', line) - line != 40) line = text.rfind('\n', line - 2) + 1;
        store(bad, text.substr(0, line + 33) + std::string(at - line - 33, ' ') + "9..5" + text.substr(line + 39));
        const readboth::Outcome o = readboth::readBoth(bad, true);
        ASSERT_EQ(o.error, "");
        int nans = 0;
        for (const ResultRecord& r : o.records)
            for (const MeshSample& m : r.meshes) {
                EXPECT_NE(m.waveTravel, 9.0);
                nans += std::isnan(m.waveTravel);
            }
        EXPECT_EQ(nans, 1);
    }
}

// NUL bytes are refused where they stand, not skipped as blanks: a binary
// file, and /dev/zero, which would be scanned for ever. A directory or a
// device is refused when the reader opens it.
TEST_F(ResultReaderTest, NulBytesDirectoriesAndDevicesAreRefused) {
    auto duct = straightDuct(0.3);
    const std::string good = path("good.cnd");
    writeRun(good, *duct, 2);
    const std::string text = contents(good);
    const std::string bad = path("bad.cnd");
    struct Case {
        const char* what;
        std::size_t at;  // where the NULs go in place of the text
        std::size_t count;
    } cases[] = {
        {"at the start", 0, 1},
        {"among blanks of a mesh line", text.find("\r\n", text.find("numero")) + 3, 1},
        {"in the rest of the time line", text.find("\r\n") - 1, 1},
        {"a run of NULs after the first record", text.find("\r\n\r\n") + 4, 4096},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store(bad, text.substr(0, c.at) + std::string(c.count, '\0') + text.substr(c.at + 1));
        const readboth::Outcome o = readboth::readBoth(bad);
        EXPECT_NE(o.error.find("byte nullo"), std::string::npos) << o.error;
    }
    for (const std::string& file : {dir_.file(""), std::string("/dev/zero")}) {
        SCOPED_TRACE(file);
        EXPECT_THROW(ResultReader reader(file), IoError);
    }
}
