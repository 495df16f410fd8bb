#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "numeric/errors.h"
#include "run/input_set.h"
#include "run/run_simulation.h"
#include "sweep/summary_csv.h"
#include "sweep/sweep_runner.h"
#include "tests/support/fixtures.h"
#include "tests/sweep/sweep_support.h"

namespace {

using sweeptest::sameSummary;
using sweeptest::shortCase;

// Six short cases, the third with a sensor beyond the duct (refused before
// the run), the fifth choked at a high pressure.
std::vector<RunInputs> mixedCases() {
    std::vector<RunInputs> cases = {shortCase(300), shortCase(450), shortCase(300), shortCase(600),
                                    shortCase(300, 6.0), shortCase(360)};
    cases[2].x2 = 0.5;
    cases[3].gasFlag = 0;
    return cases;
}

TEST(Sweep, EveryRowEqualsItsCaseRunAloneAtAnyThreadCount) {
    const std::vector<RunInputs> cases = mixedCases();
    std::vector<RunSummary> alone;
    for (const RunInputs& c : cases) alone.push_back(runCase(c));
    ASSERT_FALSE(alone[2].error.empty());
    for (std::size_t i : {0u, 1u, 3u, 4u, 5u}) ASSERT_EQ(alone[i].error, "") << i;

    for (int threads : {1, 3, 8}) {
        SweepOptions options;
        options.threads = threads;
        std::vector<SweepProgress> seen;
        options.progress = [&](const SweepProgress& p) { seen.push_back(p); };
        const std::vector<SweepRow> rows = runSweep(cases, options);
        ASSERT_EQ(rows.size(), cases.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].index, i);
            EXPECT_TRUE(sameSummary(rows[i].summary, alone[i])) << "case " << i << ", " << threads << " threads";
        }
        ASSERT_EQ(seen.size(), cases.size());
        EXPECT_EQ(seen.back().done, cases.size());
        EXPECT_EQ(seen.back().failed, 1u);
        EXPECT_EQ(seen.back().total, cases.size());
    }
}

TEST(Sweep, AStopRequestStartsNoFurtherCaseAndKeepsTheRowsDoneInOrder) {
    std::vector<RunInputs> cases(40, shortCase());
    for (std::size_t i = 0; i < cases.size(); ++i) cases[i].pressure = 1.5 + 0.01 * static_cast<double>(i);
    std::atomic<bool> stop{false};
    SweepOptions options;
    options.threads = 2;
    options.stopRequest = &stop;
    options.progress = [&](const SweepProgress& p) {
        if (p.done == 5) stop = true;
    };
    const std::vector<SweepRow> rows = runSweep(cases, options);
    EXPECT_GE(rows.size(), 5u);
    EXPECT_LE(rows.size(), 6u);  // the case the other thread had started
    for (std::size_t k = 0; k < rows.size(); ++k) {
        if (k > 0) {
            EXPECT_LT(rows[k - 1].index, rows[k].index);
        }
        EXPECT_TRUE(sameSummary(rows[k].summary, runCase(cases[rows[k].index])));
        EXPECT_FALSE(rows[k].summary.stopped);
    }
    stop = true;
    EXPECT_TRUE(runSweep(cases, options).empty());
}

TEST(Sweep, SavesEachCasesResultFileAndInputs) {
    fixtures::TempDir dir;
    const std::vector<RunInputs> cases = {shortCase(300), shortCase(330)};
    SweepOptions options;
    options.saveDir = dir.path.string();
    std::vector<RunHistory> histories;
    options.histories = &histories;
    const std::vector<SweepRow> rows = runSweep(cases, options);
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_EQ(histories.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const std::string stem = (dir.path / caseFileStem(i)).string();
        EXPECT_EQ(readInputSet(stem + ".json", RunInputs{.resultFile = ""}), cases[i]);
        const RunHistory fromFile = readHistory(stem + ".cnd");
        EXPECT_EQ(fromFile.steps, 2500);
        EXPECT_EQ(histories[i].steps, 2500);
        EXPECT_EQ(histories[i].nMesh, rows[i].summary.meshes);
        EXPECT_EQ(rows[i].summary.inputs, cases[i]);  // the case as given, not the file chosen
    }
    EXPECT_EQ(caseFileStem(0), "caso_00001");
}

// A sweep writes each saved result file on a writer thread when every case
// has a second CPU for it, on the case's own thread otherwise; either way
// the bytes of the case run alone on one thread, and no temporary file is
// left.
TEST(Sweep, SavedFilesAreTheBytesOfTheCaseRunAloneWithOrWithoutTheWriterThread) {
    const struct {
        int threads, cpus;
        bool writerThread;
    } policy[] = {{1, 1, false}, {1, 2, true}, {2, 3, false}, {2, 4, true}, {4, 15, true}, {15, 15, false}};
    for (const auto& p : policy) {
        SCOPED_TRACE(std::to_string(p.threads) + " thread, " + std::to_string(p.cpus) + " CPU");
        EXPECT_EQ(sweepWriterThread(p.threads, p.cpus), p.writerThread);
    }
    const auto bytesOf = [](const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    fixtures::TempDir dir;
    const std::vector<RunInputs> cases = {shortCase(300), shortCase(330, 3.0), shortCase(360)};
    for (const int threads : {1, 3}) {
        SCOPED_TRACE(threads);
        SweepOptions options;
        options.threads = threads;
        options.saveDir = (dir.path / std::to_string(threads)).string();
        std::filesystem::create_directory(options.saveDir);
        for (const SweepRow& row : runSweep(cases, options)) EXPECT_EQ(row.summary.error, "");
        for (std::size_t i = 0; i < cases.size(); ++i) {
            RunInputs alone = cases[i];
            alone.resultFile = dir.file("alone.cnd");
            ASSERT_TRUE(runSimulation(alone));
            const std::string saved = bytesOf(std::filesystem::path(options.saveDir) / (caseFileStem(i) + ".cnd"));
            EXPECT_GT(saved.size(), 0u);
            EXPECT_TRUE(saved == bytesOf(alone.resultFile)) << caseFileStem(i);
        }
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(options.saveDir),
                                std::filesystem::directory_iterator()),
                  2 * static_cast<long>(cases.size()));
    }
}

TEST(SummaryCsv, OneRowPerCaseFailedOnesWithTheirError) {
    fixtures::TempDir dir;
    const std::vector<RunInputs> cases = mixedCases();
    const std::vector<SweepRow> rows = runSweep(cases);
    const std::string path = dir.file("riepilogo.csv");
    writeSummaryCsv(rows, path);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(text, line)) lines.push_back(line);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0] + "\n", summaryCsvHeader());
    EXPECT_EQ(lines[1].rfind("1,aria,0.912,300,25,2,50,200,2500,10,", 0), 0u) << lines[1];
    EXPECT_EQ(lines[4].rfind("4,scarico,", 0), 0u) << lines[4];
    // The refused case: its inputs, no records, its message last.
    // No plenum state, valve mass, peak, minimum or arrival: empty fields, not zeros.
    EXPECT_EQ(lines[3].rfind("3,aria,0.912,300,25,2,50,500,0,0,0,0,0,0" + std::string(16, ',') + "Posizione", 0), 0u)
        << lines[3];
    EXPECT_NE(lines[3].find(rows[2].summary.error.substr(0, 20)), std::string::npos) << lines[3];
    EXPECT_THROW(writeSummaryCsv(rows, dir.file("no/such/dir/r.csv")), IoError);
}

} // namespace

// The summary sent to this process's stream (--riepilogo /dev/stdout while
// the shell sends it to a file) is written there, appended, and the stream
// is not replaced by a file renamed over it.
TEST(Sweep, TheSummaryToAStreamOfTheProcessIsAppended) {
    fixtures::TempDir dir;
    const std::string behind = (dir.path / "riepilogo.csv").string();
    const int fd = ::open(behind.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_APPEND, 0644);
    ASSERT_GE(fd, 0);
    const std::string stream = "/proc/self/fd/" + std::to_string(fd);
    const std::vector<SweepRow> rows = {SweepRow{0, RunSummary{}}};
    writeSummaryCsv(rows, stream);
    writeSummaryCsv(rows, stream);
    ::close(fd);
    std::ifstream in(behind, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, summaryCsvHeader() + summaryCsvRow(rows[0]) + summaryCsvHeader() + summaryCsvRow(rows[0]));
}

namespace {

// A case refused before it runs (a negative volume): thousands of them in
// a fraction of a second, with one real case among them now and then so
// that the threads finish out of order.
RunInputs streamedCase(std::size_t i) {
    RunInputs c = shortCase(300);
    if (i % 500 != 7) c.volume = -1.0 - static_cast<double>(i);
    return c;
}

} // namespace

// Streamed cases are made when they start and their rows handed on in case
// order; a case starts only while fewer than the window of rows wait for
// an earlier one, so the rows held at once are bounded whatever the count.
TEST(Sweep, StreamedCasesComeInOrderWithBoundedBookkeeping) {
    constexpr std::size_t count = 5000;
    constexpr int threads = 4;
    std::mutex mutex;
    std::size_t handedOn = 0, furthestAhead = 0;
    CaseSource source{count, [&](std::size_t i) {
                          std::lock_guard lock(mutex);
                          furthestAhead = std::max(furthestAhead, i - handedOn);
                          return streamedCase(i);
                      }};
    SweepOptions options;
    options.threads = threads;
    std::size_t next = 0;
    const std::size_t done = runSweepStreaming(source, options, [&](SweepRow&& row) {
        EXPECT_EQ(row.index, next);
        EXPECT_EQ(row.summary.inputs.volume, streamedCase(next).volume);
        ++next;
        std::lock_guard lock(mutex);  // the sink runs under the runner's lock; caseAt takes this one only
        handedOn = next;
    });
    EXPECT_EQ(done, count);
    EXPECT_EQ(next, count);
    EXPECT_LE(furthestAhead, sweepRowWindow * threads);

    // An exception of the sink stops the sweep and comes out of it.
    EXPECT_THROW(runSweepStreaming(source, options, [](SweepRow&&) { throw IoError("disco pieno"); }), IoError);
}

// A thread the system refuses to create: the sweep runs with those it got,
// down to the calling thread alone, and says so once.
TEST(Sweep, RunsWithFewerThreadsWhenTheSystemRefusesMore) {
    const std::vector<RunInputs> cases = mixedCases();
    for (int granted : {0, 2}) {
        SCOPED_TRACE(std::to_string(granted) + " threads granted");
        SweepOptions options;
        options.threads = 6;
        int started = 0;
        options.startThread = [&](std::function<void()> work) {
            if (started == granted) throw std::system_error(EAGAIN, std::generic_category(), "thread");
            ++started;
            return std::jthread(std::move(work));
        };
        std::vector<std::string> notes;
        options.note = [&](const std::string& n) { notes.push_back(n); };
        const std::vector<SweepRow> rows = runSweep(cases, options);
        ASSERT_EQ(rows.size(), cases.size());
        for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].index, i);
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_NE(notes[0].find(std::to_string(granted + 1) + " thread invece di 6"), std::string::npos) << notes[0];
    }
}
