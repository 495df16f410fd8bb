// condotto-compare against measured traces: the reference pressure of gauge
// data, rows out of time order, the pairing of columns with sensors, the
// delay to a fraction of a step and the difference with it removed.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/fixtures.h"
#include "tests/support/tool_run.h"

namespace {

using fixtures::runProgram;
using fixtures::slurp;
using fixtures::TempDir;

bool holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The number after label in the table ("scarto quadratico medio (B - A)    0.0130767 atm").
double tableValue(const std::string& out, const std::string& label, std::size_t from = 0) {
    const std::size_t at = out.find(label, from);
    if (at == std::string::npos) return -1;
    return std::stod(out.substr(at + label.size()));
}

// A default run and, from its second sensor, the measured file a lab would
// write: ms and kPa relative to 100 kPa, semicolons and decimal commas, the
// rows from last to first.
struct MeasuredRun {
    TempDir dir;
    MeasuredRun() {
        EXPECT_EQ(runProgram(dir, "condotto-run", "").status, 0);
        EXPECT_EQ(runProgram(dir, "condotto-export", "condotto.cnd --tracce t.csv").status, 0);
        std::istringstream traces(slurp(dir.path / "t.csv"));
        std::string line;
        std::getline(traces, line);  // t [ms],p plenum [atm],T plenum [K],p sensore 1 [atm],p sensore 2 [atm]
        std::vector<std::string> rows;
        while (std::getline(traces, line)) {
            std::vector<std::string> cells;
            std::istringstream split(line);
            for (std::string cell; std::getline(split, cell, ',');) cells.push_back(cell);
            char kPa[40];
            std::snprintf(kPa, sizeof kPa, "%.17g", std::stod(cells.at(4)) * 101.325 - 100.0);
            std::string row = cells[0] + ";" + kPa;
            for (char& c : row)
                if (c == '.') c = ',';
            rows.push_back(row);
        }
        std::ofstream csv(dir.path / "rel.csv");
        csv << "t [ms];P2 [kPa]\r\n";
        for (auto r = rows.rbegin(); r != rows.rend(); ++r) csv << *r << "\r\n";
    }
};

const MeasuredRun& measuredRun() {
    static const MeasuredRun run;
    return run;
}

const std::string rms = "scarto quadratico medio (B - A)";

} // namespace

TEST(CondottoCompareMeasured, GaugeDataRelativeToTheirReference) {
    const MeasuredRun& m = measuredRun();
    // Relative to 100 kPa: the run's own second sensor, paired by the
    // column's name, the rows sorted with a note.
    fixtures::ToolOutcome o = runProgram(m.dir, "condotto-compare", "condotto.cnd rel.csv --relativa --riferimento 100kPa");
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(holds(o.out, "nota: Misure: le righe non erano in ordine di tempo e sono state ordinate.\n")) << o.out;
    EXPECT_TRUE(holds(o.out, "A: condotto.cnd, sensore 2\n")) << o.out;
    EXPECT_TRUE(holds(o.out, "abbinamento                        colonna \"P2\" con il sensore 2 (dal nome della "
                             "colonna)\n"))
        << o.out;
    EXPECT_LT(tableValue(o.out, rms), 1e-12) << o.out;
    EXPECT_TRUE(holds(o.out, "ritardo a frazione di passo        +0.000 passi = +0 ms")) << o.out;
    EXPECT_LT(tableValue(o.out, "scarto quadratico senza ritardo"), 1e-12) << o.out;

    // Against the ambient, as before the reference could be given, every
    // value stands 1.325 kPa too high: 1.325 / 101.325 atm.
    o = runProgram(m.dir, "condotto-compare", "condotto.cnd rel.csv --relativa");
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_NEAR(tableValue(o.out, rms), 1.325 / 101.325, 1e-6) << o.out;
    o = runProgram(m.dir, "condotto-compare", "condotto.cnd rel.csv --relativa --riferimento '1.01325 bar'");
    EXPECT_NEAR(tableValue(o.out, rms), 1.325 / 101.325, 1e-6) << o.out;

    // Told which sensor, the name does not choose.
    o = runProgram(m.dir, "condotto-compare", "condotto.cnd rel.csv --relativa --riferimento 100kPa --sensore 1");
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(holds(o.out, "A: condotto.cnd, sensore 1\n")) << o.out;
    EXPECT_TRUE(holds(o.out, "colonna \"P2\" con il sensore 1 (--sensore)")) << o.out;
    EXPECT_GT(tableValue(o.out, rms), 0.01) << o.out;
    o = runProgram(m.dir, "condotto-compare", "condotto.cnd rel.csv --relativa --riferimento 100kPa --posizione 2500");
    EXPECT_TRUE(holds(o.out, "colonna \"P2\" con la pressione a 2500 mm (--posizione)")) << o.out;
}

TEST(CondottoCompareMeasured, EachColumnMeetsTheSensorItsNameSays) {
    const MeasuredRun& m = measuredRun();
    std::ofstream(m.dir.path / "tre.csv") << "t [ms],sensore 1 [atm],p2 [atm],pressione [atm],p1-p2 [atm]\n"
                                             "0,1,1,1,1\n30,1.2,1.3,1.4,1.5\n60,1,1,1,1\n";
    const fixtures::ToolOutcome o = runProgram(m.dir, "condotto-compare", "condotto.cnd tre.csv");
    ASSERT_EQ(o.status, 0) << o.err;
    const char* expected[] = {
        "A: condotto.cnd, sensore 1\nB: tre.csv, colonna sensore 1\nabbinamento                        colonna "
        "\"sensore 1\" con il sensore 1 (dal nome della colonna)\n",
        "A: condotto.cnd, sensore 2\nB: tre.csv, colonna p2\nabbinamento                        colonna \"p2\" con "
        "il sensore 2 (dal nome della colonna)\n",
        "A: condotto.cnd, sensore 1\nB: tre.csv, colonna pressione\nabbinamento                        colonna "
        "\"pressione\" con il sensore 1 (il nome non indica un sensore)\n",
        "A: condotto.cnd, sensore 1\nB: tre.csv, colonna p1-p2\nabbinamento                        colonna "
        "\"p1-p2\" con il sensore 1 (il nome non indica un sensore)\n",
    };
    std::size_t at = 0;
    for (const char* part : expected) {
        at = o.out.find(part, at);
        EXPECT_NE(at, std::string::npos) << part << "\n---\n" << o.out;
        if (at == std::string::npos) break;
    }
}

TEST(CondottoCompareMeasured, RefusesWhatCannotBeRead) {
    const MeasuredRun& m = measuredRun();
    std::ofstream(m.dir.path / "doppio.csv") << "t [s],p [atm]\n0,1\n0.01,1.2\n0.005,1.1\n0.01,1.3\n";
    std::ofstream(m.dir.path / "alto.csv") << "t [s],p [bar]\n0,1\n0.01,1e305\n";
    std::ofstream(m.dir.path / "segno.csv") << "t [s],p [atm]\n0,1\n0.01,+-5\n";
    struct Case {
        const char* what;
        const char* args;
        const char* message;
    };
    const Case cases[] = {
        {"reference without a unit", "condotto.cnd rel.csv --relativa --riferimento 100", "--riferimento: la pressione \"100\" non è ammessa"},
        {"reference not above zero", "condotto.cnd rel.csv --relativa --riferimento -5kPa", "\"-5kPa\" non è ammessa"},
        {"reference with an unknown unit", "condotto.cnd rel.csv --relativa --riferimento 1psi", "\"1psi\" non è ammessa"},
        {"reference without gauge data", "condotto.cnd rel.csv --riferimento 100kPa", "vale solo per pressioni relative"},
        {"reference with a run as B", "condotto.cnd condotto.cnd --relativa --riferimento 100kPa", "valgono solo per un file di misure"},
        {"the same time, other values", "condotto.cnd doppio.csv", "le righe 3 e 5 hanno lo stesso tempo 0.01 ma valori diversi"},
        {"beyond every pressure in atm", "condotto.cnd alto.csv", "\"1e305\" alla riga 3, colonna \"p\" in bar supera"},
        {"two signs", "condotto.cnd segno.csv", "\"+-5\" alla riga 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fixtures::ToolOutcome o = runProgram(m.dir, "condotto-compare", c.args);
        EXPECT_EQ(o.status, 2);
        EXPECT_TRUE(holds(o.err, c.message)) << o.err;
    }
}
