#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "analysis/csv_export.h"
#include "numeric/errors.h"
#include "tests/analysis/run_fixture.h"

namespace fs = std::filesystem;

namespace {

using fixtures::TempDir;

struct Table {
    std::vector<std::string> header;
    std::vector<std::vector<double>> rows;
};

// Reads an export back: CR LF lines, comma-separated, numbers with a point.
Table readCsv(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    Table t;
    std::string line;
    bool first = true;
    while (std::getline(in, line)) {
        EXPECT_TRUE(!line.empty() && line.back() == '\r') << "line without CR LF";
        line.pop_back();
        std::vector<std::string> cells(1);
        for (char c : line) {
            if (c == ',')
                cells.emplace_back();
            else
                cells.back().push_back(c);
        }
        if (first) {
            t.header = cells;
            first = false;
            continue;
        }
        std::vector<double> row;
        for (const std::string& cell : cells) {
            double v = 0;
            const auto [end, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), v);
            EXPECT_TRUE(ec == std::errc() && end == cell.data() + cell.size()) << cell;
            row.push_back(v);
        }
        t.rows.push_back(std::move(row));
    }
    return t;
}

std::size_t filesIn(const fs::path& dir) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

} // namespace

TEST(CsvExport, TracesOfAResultFileAreTheValuesReadFromIt) {
    const RunHistory& h = defaultRun().read;
    TempDir dir;
    const double probes[] = {1500.0};
    writeTracesCsv(h, dir.file("tracce.csv"), probes);
    const Table t = readCsv(dir.file("tracce.csv"));
    const std::vector<std::string> header = {"t [ms]",         "p plenum [atm]",    "T plenum [K]",
                                             "p sensore 1 [atm]", "p sensore 2 [atm]", "p x=1500 mm [atm]"};
    EXPECT_EQ(t.header, header);
    ASSERT_EQ(t.rows.size(), static_cast<std::size_t>(stepCount));
    std::vector<double> probe;
    h.traceAt(Quantity::pLeft, 1500.0, probe);
    // The file holds 15 significant digits; so does the export.
    const double digits15 = 1e-14;
    for (int k = 0; k < h.steps; ++k) {
        const std::vector<double>& r = t.rows[k];
        ASSERT_EQ(r.size(), header.size());
        EXPECT_NEAR(r[0], h.time[k] * 1000.0, digits15 * r[0]);
        EXPECT_NEAR(r[1], h.plenumPressure[k], digits15 * r[1]);
        EXPECT_NEAR(r[2], h.plenumTemperature[k], digits15 * r[2]);
        EXPECT_NEAR(r[3], h.sensor1[k], digits15);
        EXPECT_NEAR(r[4], h.sensor2[k], digits15);
        EXPECT_NEAR(r[5], probe[k], digits15);
    }
    EXPECT_EQ(t.rows.back()[0], 69.4444444444444);  // step 2500: 2500/36 ms
}

TEST(CsvExport, ProfileOfAResultFileIsTheRecordReadFromIt) {
    const RunHistory& h = defaultRun().read;
    TempDir dir;
    const int k = h.recordNearest(0.030);
    writeProfileCsv(h, k, dir.file("profilo.csv"));
    const Table t = readCsv(dir.file("profilo.csv"));
    ASSERT_EQ(t.rows.size(), static_cast<std::size_t>(h.nMesh));
    ASSERT_EQ(t.header.size(), 7u);  // mesh, three positions, pL pR wave: what the file holds
    EXPECT_EQ(t.header[4], "pL [atm]");
    for (int i = 0; i < h.nMesh; ++i) {
        const std::vector<double>& r = t.rows[i];
        EXPECT_EQ(r[0], i + 1);
        EXPECT_NEAR(r[2], h.left[i], 1e-9);
        EXPECT_NEAR(r[3], h.right[i], 1e-9);
        // Floats written in their shortest form read back exactly.
        EXPECT_EQ(static_cast<float>(r[4]), h.profile(Quantity::pLeft, k)[i]);
        EXPECT_EQ(static_cast<float>(r[5]), h.profile(Quantity::pRight, k)[i]);
        EXPECT_EQ(static_cast<float>(r[6]), h.profile(Quantity::waveTravel, k)[i]);
    }
    EXPECT_EQ(t.rows.back()[3], 5000.0);
    EXPECT_THROW(writeProfileCsv(h, h.steps, dir.file("oltre.csv")), RangeError);
    EXPECT_FALSE(fs::exists(dir.file("oltre.csv")));
}

TEST(CsvExport, FieldHasOneRowPerMeshAndStep) {
    const RunHistory& h = defaultRun().recorded;
    TempDir dir;
    writeFieldCsv(h, dir.file("campo.csv"));
    const Table t = readCsv(dir.file("campo.csv"));
    ASSERT_EQ(t.header.size(), 2u + quantityCount);  // the run's own history holds every quantity
    ASSERT_EQ(t.rows.size(), static_cast<std::size_t>(stepCount) * h.nMesh);
    // Steps outer, meshes inner; every value is the history's.
    for (const int k : {0, 1234, stepCount - 1}) {
        for (const int i : {0, 80, h.nMesh - 1}) {
            const std::vector<double>& r = t.rows[static_cast<std::size_t>(k) * h.nMesh + i];
            EXPECT_NEAR(r[0], h.time[k] * 1000.0, 1e-14 * r[0]);
            EXPECT_NEAR(r[1], (h.left[i] + h.right[i]) / 2.0, 1e-9);
            for (int q = 0; q < quantityCount; ++q)
                EXPECT_EQ(static_cast<float>(r[2 + q]), h.profile(static_cast<Quantity>(q), k)[i]);
        }
    }
}

TEST(CsvExport, AFailedWriteLeavesNothingUnderTheFinalName) {
    const RunHistory& h = defaultRun().read;
    TempDir dir;
    // A directory that does not exist, and a directory in place of the file.
    EXPECT_THROW(writeTracesCsv(h, dir.file("manca/tracce.csv")), IoError);
    fs::create_directory(dir.path / "cartella");
    EXPECT_THROW(writeTracesCsv(h, dir.file("cartella")), IoError);
    EXPECT_EQ(filesIn(dir.path), 1u);

    // The disk fills up in the middle of the field (a file size limit of
    // 1 MB): the export fails, the previous file of that name stays as it
    // was and no temporary file is left.
    std::ofstream(dir.path / "campo.csv") << "vecchio";
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    const auto previousHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 1 << 20;
    setrlimit(RLIMIT_FSIZE, &small);
    EXPECT_THROW(writeFieldCsv(h, dir.file("campo.csv")), IoError);
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, previousHandler);
    std::ifstream in(dir.path / "campo.csv");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "vecchio");
    EXPECT_EQ(filesIn(dir.path), 2u);
}

TEST(CsvExport, ALinkIsFollowed) {
    const RunHistory& h = defaultRun().read;
    TempDir dir;
    std::ofstream(dir.path / "vero.csv") << "vecchio";
    fs::create_symlink("vero.csv", dir.path / "collegamento.csv");
    writeTracesCsv(h, dir.file("collegamento.csv"));
    EXPECT_TRUE(fs::is_symlink(dir.path / "collegamento.csv"));
    EXPECT_EQ(readCsv(dir.file("vero.csv")).rows.size(), static_cast<std::size_t>(stepCount));
    EXPECT_EQ(filesIn(dir.path), 2u);
}

TEST(CsvExport, HeaderCellsAreQuotedWhereNeeded) {
    EXPECT_EQ(csvField("p [atm]"), "p [atm]");
    EXPECT_EQ(csvField("a,b"), "\"a,b\"");
    EXPECT_EQ(csvField("il \"sensore\""), "\"il \"\"sensore\"\"\"");
}

// The spreadsheet dialect is the same table with semicolons between the
// fields and decimal commas, header included ("p x=1,5 mm"): swapping the
// two characters back gives the RFC 4180 file byte for byte.
TEST(CsvExport, TheSpreadsheetDialectIsTheSameTableWithSemicolonsAndDecimalCommas) {
    const RunHistory& h = defaultRun().read;
    TempDir dir;
    static constexpr double probes[] = {1.5, 2500};
    using Writer = void (*)(const RunHistory&, const std::string&, CsvDialect);
    const struct {
        const char* what;
        Writer write;
    } writers[] = {
        {"traces", [](const RunHistory& r, const std::string& p, CsvDialect d) { writeTracesCsv(r, p, probes, d); }},
        {"profile", [](const RunHistory& r, const std::string& p, CsvDialect d) { writeProfileCsv(r, 7, p, d); }},
        {"field", [](const RunHistory& r, const std::string& p, CsvDialect d) { writeFieldCsv(r, p, d); }},
    };
    for (const auto& w : writers) {
        SCOPED_TRACE(w.what);
        w.write(h, dir.file("rfc.csv"), rfcCsv);
        w.write(h, dir.file("it.csv"), italianCsv);
        std::ifstream rfcIn(dir.path / "rfc.csv", std::ios::binary), itIn(dir.path / "it.csv", std::ios::binary);
        const std::string rfc(std::istreambuf_iterator<char>(rfcIn), {});
        std::string it(std::istreambuf_iterator<char>(itIn), {});
        ASSERT_EQ(it.find('.'), std::string::npos);
        ASSERT_NE(it.find(';'), std::string::npos);
        for (char& c : it) c = c == ',' ? '.' : c == ';' ? ',' : c;
        EXPECT_EQ(it, rfc);
    }
    EXPECT_EQ(csvQuoted("a;b", italianCsv), "\"a;b\"");
    EXPECT_EQ(csvQuoted("1,5", italianCsv), "1,5");
}
