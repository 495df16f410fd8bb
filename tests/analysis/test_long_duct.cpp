// A duct of 2000 meshes (20 m at a target of 10 mm): a weak pulse travels it at the
// speed of sound, the whole system keeps its mass and energy without
// friction, and its result file reads back record by record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "analysis/physics_checks.h"
#include "run/result_reader.h"
#include "run/run_history.h"
#include "run/run_simulation.h"
#include "tests/support/fixtures.h"

namespace {

// The time [s] at which trace p (one value per step k = 1.., at t = k dt)
// first rises through level, linear between the two steps around it; NaN
// when it never does.
double crossing(const std::vector<double>& p, double level, double dt) {
    for (std::size_t k = 1; k < p.size(); ++k) {
        if (p[k - 1] < level && p[k] >= level) {
            const double f = (level - p[k - 1]) / (p[k] - p[k - 1]);
            return (static_cast<double>(k) + f) * dt;
        }
    }
    return std::nan("");
}

} // namespace

TEST(LongDuct, AWeakPulseCrosses2000MeshesAtTheSpeedOfSound) {
    fixtures::TempDir dir;
    RunInputs in;
    in.resultFile = dir.file("condotto.cnd");
    in.length = 20.005;           // [m]: 2000 meshes of 10.0025 mm
    in.model.meshLength = 0.01;   // [m]
    in.model.dt = 1.0 / 108000.0; // [s], the default's Courant number at a third of its mesh
    in.model.steps = 600;
    in.model.friction = 0.0;
    in.pressure = 1.05;           // a weak pulse
    in.x1 = 0.3;                  // [m]
    in.x2 = 1.3;                  // [m]

    RunHistory h;
    HistoryRecorder recorder(h);
    PhysicsChecker checker;
    RunObserver* const observers[] = {&recorder, &checker};
    ASSERT_TRUE(runSimulation(in, RunOptions{.observers = observers, .writerThread = true}));
    ASSERT_EQ(h.nMesh, 2000);
    ASSERT_EQ(h.steps, 600);

    // Without friction the whole system keeps its mass and energy.
    const std::vector<CheckResult> checks = checker.results();
    EXPECT_TRUE(checks[0].passed) << checks[0].value;  // mass, 1e-12
    EXPECT_TRUE(checks[3].passed) << checks[3].value;  // energy, 1e-12
    EXPECT_EQ(checks[0].samples, 600);

    // The front's half-height passes the two sensors 1 m apart at the speed
    // of a simple wave's characteristic in air at 293 K: with X = p^(1/7),
    // a = a0 X and u = 5 a0 (X - 1), so u + a = a0 (6 X - 5), where
    // a0 = sqrt(1.4 287 293) = 343.11 m/s.
    const double peak1 = *std::max_element(h.sensor1.begin(), h.sensor1.end());
    const double peak2 = *std::max_element(h.sensor2.begin(), h.sensor2.end());
    ASSERT_GT(peak1, 1.005);
    EXPECT_NEAR(peak2, peak1, 0.005 * peak1);  // no friction, a plane wave: the pulse keeps its height
    const double half = 1.0 + (peak1 - 1.0) / 2.0;
    const double t1 = crossing(h.sensor1, half, in.model.dt), t2 = crossing(h.sensor2, half, in.model.dt);
    ASSERT_TRUE(std::isfinite(t1) && std::isfinite(t2));
    const double a0 = std::sqrt(1.4 * 287.0 * 293.0);
    const double expected = a0 * (6.0 * std::pow(half, 1.0 / 7.0) - 5.0);  // [m/s]
    const double speed = 1.0 / (t2 - t1);                                  // [m/s]
    EXPECT_NEAR(speed, expected, 0.005 * expected);  // a0 alone lies 1.7 % below

    // The file holds every record of the 2000 meshes, with the values the
    // run had: sensors in 15 digits, positions to the hundredth of a mm.
    {
        ResultReader reader(in.resultFile);
        ResultRecord record, last;
        int records = 0;
        while (reader.next(record) == ReadStatus::record) {
            last = record;
            ASSERT_EQ(record.nMesh, 2000) << "record " << records;
            ASSERT_EQ(record.meshes.size(), 2000u);
            EXPECT_NEAR(record.sensor2, h.sensor2[static_cast<std::size_t>(records)], 1e-13);
            ++records;
        }
        EXPECT_EQ(records, 600);
        EXPECT_EQ(last.meshes.front().left, 0.0);
        EXPECT_EQ(last.meshes.back().right, 20005.0);
        EXPECT_NEAR(last.meshes[1000].left, 10002.5, 0.005);
    }
    const RunHistory read = readHistory(in.resultFile);
    EXPECT_EQ(read.nMesh, 2000);
    EXPECT_EQ(read.steps, 600);
    EXPECT_FALSE(read.truncated);
    EXPECT_NEAR(read.dx, 20.005 / 2000, 1e-12);
    EXPECT_NEAR(read.profile(Quantity::pLeft, 599)[200], h.profile(Quantity::pLeft, 599)[200], 5e-4);
}
