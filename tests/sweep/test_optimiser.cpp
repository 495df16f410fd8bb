// The optimiser: known optima of synthetic objectives with every method, the
// target that cannot be reached, the stop that keeps the best, the refusal
// of bad variables; and a physical optimum against a dense sweep.
#include <atomic>
#include <cmath>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "analysis/trace_recorder.h"
#include "numeric/errors.h"
#include "sweep/optimiser.h"
#include "sweep/sweep_runner.h"

namespace {

// f(x, y) = (x - 0.3)^2 + 10 (y + 1.2)^2 + 5 on [-2, 2] x [-3, 3]: minimum 5
// at (0.3, -1.2), away from the box's centre and edges.
OptimiseProblem bowl() {
    OptimiseProblem p;
    p.low = {-2, -3};
    p.high = {2, 3};
    p.start = {1.5, 2.0};
    p.evaluate = [](const std::vector<double>& v, OptimiseEvaluation& out) {
        out.objective = (v[0] - 0.3) * (v[0] - 0.3) + 10 * (v[1] + 1.2) * (v[1] + 1.2) + 5;
    };
    return p;
}

TEST(Optimiser, FindsTheMinimumOfABowlWithEveryMethod) {
    struct Case {
        OptimiseMethod method;
        int evaluations;
        double tol;  // on x and y
    };
    const Case cases[] = {
        {OptimiseMethod::bobyqa, 60, 1e-3},
        {OptimiseMethod::cobyla, 120, 1e-2},
        {OptimiseMethod::direct, 300, 2e-2},
        {OptimiseMethod::multistart, 80, 1e-3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(optimiseMethodName(c.method));
        OptimiseOptions o;
        o.method = c.method;
        o.maxEvaluations = c.evaluations;
        o.threads = 3;
        int calls = 0;
        o.onEvaluation = [&](const OptimiseEvaluation& done, const OptimiseEvaluation& best) {
            ++calls;
            EXPECT_LE(best.score, done.score);
        };
        const OptimiseResult r = optimise(bowl(), o);
        ASSERT_TRUE(r.best);
        const OptimiseEvaluation& b = r.evaluations[*r.best];
        EXPECT_NEAR(b.values[0], 0.3, c.tol);
        EXPECT_NEAR(b.values[1], -1.2, c.tol);
        EXPECT_NEAR(b.objective, 5.0, 10 * c.tol * c.tol + 1e-9);
        EXPECT_LE(static_cast<int>(r.evaluations.size()), c.evaluations);
        EXPECT_EQ(calls, static_cast<int>(r.evaluations.size()));
        for (std::size_t i = 0; i < r.evaluations.size(); ++i) EXPECT_EQ(r.evaluations[i].index, i);
    }
}

// A function with two peaks: a local search from the start climbs the lower
// one; the global methods find the higher.
TEST(Optimiser, GlobalMethodsFindTheHigherOfTwoPeaks) {
    OptimiseProblem p;
    p.low = {0};
    p.high = {10};
    p.start = {1.5};
    p.evaluate = [](const std::vector<double>& v, OptimiseEvaluation& out) {
        const double x = v[0];
        out.objective = std::exp(-(x - 2) * (x - 2)) + 2 * std::exp(-(x - 7.5) * (x - 7.5) / 0.5);
    };
    for (const OptimiseMethod m : {OptimiseMethod::bobyqa, OptimiseMethod::direct, OptimiseMethod::multistart}) {
        SCOPED_TRACE(optimiseMethodName(m));
        OptimiseOptions o;
        o.goal = OptimiseGoal::maximise;
        o.method = m;
        o.maxEvaluations = 60;
        const OptimiseResult r = optimise(p, o);
        ASSERT_TRUE(r.best);
        const double x = r.evaluations[*r.best].values[0];
        EXPECT_NEAR(x, m == OptimiseMethod::bobyqa ? 2.0 : 7.5, 0.02);
    }
}

// Parallel starts evaluate the same points whatever the threads: only their
// order of finishing differs.
TEST(Optimiser, MultistartEvaluatesTheSamePointsOnOneThreadAndOnFour) {
    std::multiset<std::vector<double>> points[2];
    double best[2];
    for (int k = 0; k < 2; ++k) {
        OptimiseOptions o;
        o.method = OptimiseMethod::multistart;
        o.maxEvaluations = 40;
        o.threads = k == 0 ? 1 : 4;
        const OptimiseResult r = optimise(bowl(), o);
        for (const OptimiseEvaluation& e : r.evaluations) points[k].insert(e.values);
        best[k] = r.evaluations[*r.best].objective;
    }
    EXPECT_EQ(points[0], points[1]);
    EXPECT_EQ(best[0], best[1]);
}

TEST(Optimiser, TargetBeyondReachGivesTheClosestAndSaysSo) {
    OptimiseOptions o;
    o.goal = OptimiseGoal::target;
    o.target = 4.0;  // below the bowl's minimum 5
    o.maxEvaluations = 60;
    const OptimiseResult r = optimise(bowl(), o);
    ASSERT_TRUE(r.best);
    EXPECT_FALSE(r.targetReached);
    EXPECT_NEAR(r.evaluations[*r.best].objective, 5.0, 1e-3);

    o.target = 7.5;  // on a ring of the bowl: reached, and the search ends there
    const OptimiseResult reached = optimise(bowl(), o);
    EXPECT_TRUE(reached.targetReached);
    EXPECT_NEAR(reached.evaluations[*reached.best].objective, 7.5, 1e-3 * 7.5);
    EXPECT_LT(reached.evaluations.size(), 60u);
}

// A stop request ends the search after the evaluation under way, with every
// evaluation and the best so far kept; failed evaluations are kept with
// their error and do not become the best.
TEST(Optimiser, StopKeepsTheBestSoFarAndFailuresAreRecorded) {
    std::atomic<bool> stop{false};
    OptimiseProblem p = bowl();
    const auto inner = p.evaluate;
    int calls = 0;
    p.evaluate = [&](const std::vector<double>& v, OptimiseEvaluation& out) {
        if (++calls % 3 == 0) {
            out.error = "fallito";
            return;
        }
        inner(v, out);
        if (calls == 10) stop = true;
    };
    OptimiseOptions o;
    o.stopRequest = &stop;
    o.maxEvaluations = 60;
    const OptimiseResult r = optimise(p, o);
    EXPECT_TRUE(r.stopped);
    EXPECT_EQ(r.evaluations.size(), 10u);
    ASSERT_TRUE(r.best);
    EXPECT_TRUE(r.evaluations[*r.best].error.empty());
    int failed = 0;
    for (const OptimiseEvaluation& e : r.evaluations) {
        if (!e.error.empty()) {
            ++failed;
            EXPECT_TRUE(std::isnan(e.score));
        } else {
            EXPECT_LE(r.evaluations[*r.best].score, e.score);
        }
    }
    EXPECT_EQ(failed, 3);
}

TEST(Optimiser, RefusesVariablesBeforeAnyRun) {
    struct Case {
        const char* what;
        std::vector<OptimiseVariable> vars;
        const char* key;   // the error's key ("" none)
        const char* says;
    };
    const Case cases[] = {
        {"not an input key", {{"lunghezza", 2000, 8000}}, "", "non è una chiave degli ingressi"},
        {"reversed", {{"length_mm", 8000, 2000}}, "length_mm", "il primo deve essere minore"},
        {"equal", {{"length_mm", 3000, 3000}}, "length_mm", "il primo deve essere minore"},
        {"beyond the range", {{"length_mm", 4000, 400000}}, "length_mm", "400000"},
        {"below the range", {{"friction", -0.01, 0.01}}, "friction", "-0.01"},
        {"twice", {{"friction", 0.001, 0.01}, {"friction", 0.002, 0.01}}, "", "due volte"},
        {"none", {}, "", "ammesse da 1 a 6"},
        {"seven",
         {{"friction", 0.001, 0.01}, {"cd_in", 0.5, 1}, {"cd_out", 0.5, 1}, {"volume_l", 0.5, 2}, {"diameter_mm", 20, 30},
          {"pressure_atm", 1.5, 3}, {"length_mm", 2000, 3000}},
         "", "ammesse da 1 a 6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            checkVariables(RunInputs{}, c.vars);
            ADD_FAILURE() << "accepted";
        } catch (const InputError& e) {
            EXPECT_EQ(e.key(), c.key) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
    // A sensor beyond the shortest duct of the bounds is refused at that bound.
    RunInputs in;
    in.x2 = 3.0;
    EXPECT_THROW(checkVariables(in, {{"length_mm", 2000, 8000}}), InputError);
    in.x2 = 1.5;
    EXPECT_NO_THROW(checkVariables(in, {{"length_mm", 2000, 8000}}));
}

// The length from 1000 to 4000 mm that gives the highest pressure at the
// valve (x = 0) at 20 ms, a run of 800 steps (22 ms): the reflections make
// peaks near 870 mm and 1600 mm and a trough near 2950 mm. The
// multistart's best against the best of a sweep of 200 lengths: within the
// sweep's spacing or as high as the sweep's best.
TEST(Optimiser, LengthOfHighestValvePressureAgreesWithADenseSweep) {
    RunInputs base;
    base.resultFile.clear();
    base.x1 = 0.1;
    base.x2 = 0.5;
    base.model.steps = 800;
    Objective valveAt20;
    valveAt20.kind = ObjectiveKind::value;
    valveAt20.place = {0, 0.0, {}};
    valveAt20.time = 0.020;

    const InputKey* length = findInputKey("length_mm");
    const int points = 200;
    const double spacing = 3000.0 / (points - 1);
    std::vector<double> values(points);
    parallelFor(points, 4, [&](std::size_t i) {
        OptimiseEvaluation e;
        evaluateRun(base, {length}, valveAt20, {1000.0 + spacing * static_cast<double>(i)}, nullptr, e);
        values[i] = e.objective;
    });
    std::size_t top = 0;
    for (std::size_t i = 1; i < values.size(); ++i)
        if (values[i] > values[top]) top = i;
    const double sweepBest = 1000.0 + spacing * static_cast<double>(top);

    OptimiseOptions o;
    o.goal = OptimiseGoal::maximise;
    o.method = OptimiseMethod::multistart;
    o.maxEvaluations = 40;
    o.threads = 4;
    const OptimiseResult r = optimiseInputs(base, valveAt20, {{"length_mm", 1000, 4000}}, o);
    ASSERT_TRUE(r.best);
    const OptimiseEvaluation& b = r.evaluations[*r.best];
    EXPECT_TRUE(std::abs(b.values[0] - sweepBest) <= spacing || b.objective >= values[top])
        << b.values[0] << " mm against " << sweepBest << " mm";
}

} // namespace
