// The result files of tests/data/results, read with the fixed-layout mesh
// lines and with the token scanner only: the same records, statuses and
// errors, and what each file is known to hold.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "run/result_reader.h"
#include "tests/run/read_both.h"
#include "tests/support/fixtures.h"

namespace {

std::string corpusFile(const char* name) { return std::string(CONDOTTO_TEST_DATA_DIR) + "/results/" + name; }

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void store(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// good.cnd: records 1, 51, 100, 301 and 2500 of a run of 10 meshes; each
// record takes 14 lines.
constexpr int corpusMeshes = 10;
constexpr int linesPerRecord = corpusMeshes + 4;

} // namespace

TEST(ResultCorpus, EachFileReadsAsItIsKnownToRead) {
    struct Case {
        const char* file;
        std::size_t records;
        ReadStatus last;
        bool hasTimeLine;       // of the cut record
        std::size_t meshLines;  // of the cut record
        std::string error;      // the start of the IoError's message
    };
    const Case cases[] = {
        {"good.cnd", 5, ReadStatus::end, false, 0, ""},
        {"truncated-time.cnd", 2, ReadStatus::truncated, false, 0, ""},
        {"truncated-mesh.cnd", 2, ReadStatus::truncated, true, 5, ""},
        {"widened.cnd", 5, ReadStatus::end, false, 0, ""},
        {"overlong.cnd", 1, ReadStatus::end, false, 0, "Valore di oltre 64 caratteri alla riga 20 del file"},
        {"garbage.cnd", 0, ReadStatus::end, false, 0, "Valore non valido \"questo\" alla riga 1 del file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = corpusFile(c.file);
        ASSERT_TRUE(std::filesystem::is_regular_file(path));
        const readboth::Outcome o = readboth::readBoth(path, true);
        EXPECT_EQ(o.records.size(), c.records);
        if (!c.error.empty()) {
            EXPECT_EQ(o.error.rfind(c.error, 0), 0u) << o.error;
            continue;
        }
        ASSERT_EQ(o.error, "");
        EXPECT_EQ(o.last, c.last);
        if (c.last == ReadStatus::truncated) {
            EXPECT_EQ(o.lastRecord.hasTimeLine, c.hasTimeLine);
            EXPECT_EQ(o.lastRecord.meshes.size(), c.meshLines);
        }
        for (const ResultRecord& r : o.records) {
            ASSERT_EQ(r.nMesh, corpusMeshes);
            EXPECT_EQ(r.meshes.back().right, 300.0);
        }
    }

    // The widened fields read back whole.
    const readboth::Outcome widened = readboth::readBoth(corpusFile("widened.cnd"), true);
    ASSERT_EQ(widened.records.size(), 5u);
    EXPECT_EQ(widened.records[1].meshes[0].pLeft, 12.32);
    EXPECT_EQ(widened.records[1].meshes[0].right, 30.0);
    EXPECT_EQ(widened.records[1].meshes[6].waveTravel, 1234.5);
    EXPECT_EQ(widened.records[1].meshes[7].left, 210.0);
    EXPECT_EQ(widened.records[4].time, 6.94444444444444E-0002);
}

// Every cut of the good and the widened file reads the same both ways.
TEST(ResultCorpus, EveryCutReadsTheSameBothWays) {
    fixtures::TempDir dir;
    const std::string cut = dir.file("cut.cnd");
    for (const char* name : {"good.cnd", "widened.cnd"}) {
        const std::string text = contents(corpusFile(name));
        for (std::size_t length = 0; length <= text.size(); ++length) {
            SCOPED_TRACE(std::string(name) + " cut after " + std::to_string(length) + " characters");
            store(cut, text.substr(0, length));
            readboth::readBoth(cut);
            if (::testing::Test::HasFailure()) return;
        }
    }
}

// One mesh line of the good file in other forms: those of the writer's
// layout are read at their fixed places, all others by the scanner; both
// ways give the same values, statuses and errors.
TEST(ResultCorpus, MeshLinesOfOtherFormsReadTheSameBothWays) {
    const std::string text = contents(corpusFile("good.cnd"));
    // Mesh line 4 of record 2, with its CR LF.
    std::size_t start = 0;
    for (int i = 1; i < linesPerRecord + 3 + 4; ++i) start = text.find('\n', start) + 1;
    const std::size_t stop = text.find('\n', start) + 1;
    ASSERT_EQ(text.substr(start, stop - start), "     90.00 1.271     120.00 1.244  12.5\r\n");

    const char* const variants[] = {
        "     90.00 1.271     120.00 1.244  12.5\r\n",    // as written
        "    -90.00-1.271    -120.00-1.244 -12.5\r\n",    // negative, in width
        "     -0.00-0.000      -0.00-0.000  -0.0\r\n",    // negative zeros
        "    -90.00 -1.271    -120.00 1.244  12.5\r\n",   // a negative ratio widened
        "0000090.00 1.271 0000120.00 1.244 012.5\r\n",    // leading zeros
        "    +90.00 1.271     120.00 1.244  12.5\r\n",    // a plus sign
        "     90.00\t1.271     120.00 1.244  12.5\r\n",   // a tab
        "     90.00 1.271     120.00 1.244  12.5 \r\n",   // a trailing blank
        "     90.0  1.271     120.00 1.244  12.5\r\n",    // fewer decimals
        "       .90 1.271     120.00 1.244  12.5\r\n",    // no digit before the point
        "     90.00 1.27e0    120.00 1.244  12.5\r\n",    // an exponent
        "     90,00 1.271     120.00 1.244  12.5\r\n",    // a comma
        "     90.00 1.2x1     120.00 1.244  12.5\r\n",    // a letter
        "     9 .00 1.271     120.00 1.244  12.5\r\n",    // a blank inside
        "    - 9.00 1.271     120.00 1.244  12.5\r\n",    // a sign alone
        "           1.271     120.00 1.244  12.5\r\n",    // an empty field
        "     90.00 1.271     120.00 1.244  1\x7f.5\r\n", // DEL
        "\xe9    90.00 1.271     120.00 1.244  12.5\r\n", // a byte above 127
        "     90.00 1.271     120.00 1.244  12.5\n",      // LF alone
        "     90.00 1.271     120.00 1.244  12.5\r\r\n",  // CR CR LF
        "     90.00 1.271     120.00 1.244\r\n",          // no fifth value
        "     90.00 1.271     120.00 1.244  xx.x\r\n",    // a fifth value that does not convert
        "     90.00 1.271     120.00 1.244  12.5\r\n\r\n",  // an empty line after it
        "\r\n     90.00 1.271     120.00 1.244  12.5\r\n",  // an empty line before it
        "     90.00 1.271\r\n     120.00 1.244  12.5\r\n",  // broken in two
    };
    fixtures::TempDir dir;
    const std::string file = dir.file("variant.cnd");
    for (const char* v : variants) {
        SCOPED_TRACE(std::string("line \"") + v + "\"");
        store(file, text.substr(0, start) + v + text.substr(stop));
        readboth::readBoth(file);
    }
}
