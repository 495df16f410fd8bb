// The ring of record slots: records handed over from one thread are written
// on the ring's own with the same bytes as written directly, also when the
// ring runs full; the first error of the ring's thread (a value that cannot
// be written, a failed write) is kept with its record's step, raised by the
// next push, and leaves the records before it complete.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <string>

#include "duct/condotto.h"
#include "numeric/errors.h"
#include "run/record_ring.h"
#include "run/result_file.h"
#include "tests/support/fixtures.h"

namespace {

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The state of step k: every written value changes from step to step.
TimeLineValues stepState(Tcondotto& duct, int k) {
    for (int i = 1; i <= duct.nMesh; ++i) {
        duct.mesh[i].pLeft = 1.0 + 0.001 * ((k * 7 + i) % 997);
        duct.mesh[i].pRight = 1.0 + 0.0007 * ((k * 3 + i * 5) % 991);
        duct.mesh[i].waveTravel = 0.009 + 1e-6 * ((k + i) % 4001);  // [m]
    }
    duct.valveArea = 1e-6 * k;
    duct.bound[0].dMass = 1e-7 * std::sin(k);
    duct.bound[0].throatMach = 0.001 * k;
    return TimeLineValues{.time = k / 36000.0,
                          .step = k,
                          .plenumPressure = 2.0 - 1e-4 * k,
                          .plenumTemperature = 293.0 - 0.01 * k,
                          .sensor1 = duct.mesh[3].pLeft,
                          .sensor2 = duct.mesh[duct.nMesh].pLeft};
}

void writeDirectly(ResultFile& file, const TimeLineValues& t, const Tcondotto& duct) {
    writeTimeLine(file, t.time, t.step, t.plenumPressure, t.plenumTemperature, t.sensor1, t.sensor2);
    writeSnapshot(duct, file);
    file.endRecord();
}

// 1000 records of the longest duct, handed over far faster than they are
// written: the ring runs full and the pusher waits.
TEST(RecordRing, WritesTheBytesOfTheDirectWriteAlsoWhenFull) {
    fixtures::TempDir dir;
    auto duct = fixtures::straightDuct(18.0);
    ASSERT_EQ(duct->nMesh, 600);
    for (const bool fileThread : {false, true}) {
        SCOPED_TRACE(fileThread ? "file with its own writer" : "plain file");
        ResultFile direct(dir.file("direct.cnd"));
        ResultFile ringed(dir.file("ring.cnd"), fileThread);
        RecordRing ring(ringed, duct->nMesh);
        for (int k = 1; k <= 1000; ++k) {
            const TimeLineValues t = stepState(*duct, k);
            writeDirectly(direct, t, *duct);
            ring.push(t, *duct);
        }
        ring.finish();
        EXPECT_FALSE(ring.error());
        direct.close();
        ringed.close();
        EXPECT_TRUE(contents(dir.file("direct.cnd")) == contents(dir.file("ring.cnd")));
    }
}

// A value that cannot be written (NaN, infinity) in record 4: the same error
// as the direct write, kept with step 4, raised by every later push; the
// file then ends with record 3 once the partial record is dropped.
TEST(RecordRing, AValueThatCannotBeWrittenStopsTheRing) {
    struct Case {
        const char* what;
        double value;
        FloatFault fault;
    };
    const Case cases[] = {{"NaN", std::numeric_limits<double>::quiet_NaN(), FloatFault::invalidOperation},
                          {"infinity", std::numeric_limits<double>::infinity(), FloatFault::overflow}};
    fixtures::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto duct = fixtures::straightDuct(5.0);
        std::string expected;
        {
            ResultFile direct(dir.file("direct.cnd"));
            for (int k = 1; k <= 3; ++k) writeDirectly(direct, stepState(*duct, k), *duct);
            direct.close();
            ResultFile scratch(dir.file("scratch.cnd"));
            stepState(*duct, 4);
            duct->mesh[7].pRight = c.value;
            try {
                writeSnapshot(*duct, scratch);
            } catch (const FloatError& e) {
                expected = e.what();
                EXPECT_EQ(e.fault(), c.fault);
            }
            ASSERT_FALSE(expected.empty());
        }

        ResultFile file(dir.file("ring.cnd"), true);
        RecordRing ring(file, duct->nMesh);
        bool raisedByPush = false;
        for (int k = 1; k <= 400 && !raisedByPush; ++k) {
            const TimeLineValues t = stepState(*duct, k);
            if (k == 4) duct->mesh[7].pRight = c.value;
            try {
                ring.push(t, *duct);
            } catch (const FloatError& e) {
                raisedByPush = true;
                EXPECT_EQ(std::string(e.what()), expected);
            }
        }
        EXPECT_TRUE(raisedByPush);
        ring.finish();
        ASSERT_TRUE(ring.error());
        EXPECT_EQ(ring.errorStep(), 4);
        EXPECT_THROW(ring.push(stepState(*duct, 500), *duct), FloatError);
        EXPECT_FALSE(file.failed());
        file.dropPartialRecord();
        file.close();
        EXPECT_TRUE(contents(dir.file("ring.cnd")) == contents(dir.file("direct.cnd")));
    }
}

// A write that fails on the ring's thread is raised by a later push as the
// direct write raises it; the file is gone.
TEST(RecordRing, AFailedWriteStopsTheRing) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no full device";
    auto duct = fixtures::straightDuct(5.0);
    std::string expected;
    try {
        ResultFile direct("/dev/full");
        for (int k = 1; k <= 400; ++k) writeDirectly(direct, stepState(*duct, k), *duct);
        direct.close();
    } catch (const IoError& e) {
        expected = e.what();
    }
    ASSERT_FALSE(expected.empty());
    ResultFile file("/dev/full", true);
    RecordRing ring(file, duct->nMesh);
    std::string raised;
    for (int k = 1; k <= 2500 && raised.empty(); ++k) {
        try {
            ring.push(stepState(*duct, k), *duct);
        } catch (const IoError& e) {
            raised = e.what();
        }
    }
    EXPECT_EQ(raised, expected);
    ring.finish();
    EXPECT_TRUE(ring.error());
    EXPECT_TRUE(file.failed());
}

// A duct of more meshes than the ring has room for is refused before
// anything is copied.
TEST(RecordRing, ADuctLargerThanTheSlots) {
    fixtures::TempDir dir;
    ResultFile file(dir.file("ring.cnd"));
    RecordRing ring(file, 10);
    auto duct = fixtures::straightDuct(5.0);
    EXPECT_THROW(ring.push(stepState(*duct, 1), *duct), RangeError);
    ring.finish();
    EXPECT_FALSE(ring.error());
}

} // namespace
