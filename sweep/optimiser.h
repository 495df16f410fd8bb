// Goal-seeking over a run's inputs: vary 1 to 6 input keys within bounds to
// minimise or maximise an objective (analysis/objectives.h) or to bring it
// to a target, with the bounded derivative-free methods of NLopt:
//   bobyqa      local: quadratic models in a trust region (Powell's BOBYQA)
//   cobyla      local: linear models, more robust to a rough objective
//   direct      global: DIRECT-L, dividing the box, one run after another
//   multistart  global and parallel: a first sample of the box (a Latin
//               hypercube of fixed seed) run in parallel, then a BOBYQA
//               search from each of the best few points, the searches in
//               parallel on the threads
// The methods work on the box scaled to [0, 1] per variable. What each
// method minimises, the score:
//   minimise  s = f;   maximise  s = -f;   target  s = |f - f_target|
// (the distance, not its square: a target beyond reach is then the same
// search as the minimum or maximum nearest to it, and the search ends as
// soon as the distance is within the tolerance).
// A run that fails, or an objective the run has no value of (NaN), scores
// the worst score so far plus its size plus 1, so the search turns away
// from it. Every evaluation is recorded with its inputs, objective and
// status; a stop request (Ctrl-C) ends the search after the runs under way
// and keeps the best so far.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/objectives.h"
#include "run/run_inputs.h"

enum class OptimiseGoal { minimise, maximise, target };
enum class OptimiseMethod { bobyqa, cobyla, direct, multistart };

// "bobyqa", "cobyla", "direct", "multistart"; nothing else.
std::optional<OptimiseMethod> optimiseMethodByName(std::string_view name);
const char* optimiseMethodName(OptimiseMethod method);

struct OptimiseVariable {
    std::string key;  // an input key ("length_mm"); the calibration also takes "shift_ms"
    double low = 0, high = 0;  // bounds in the key's unit
    double start = std::numeric_limits<double>::quiet_NaN();  // NaN: the base input's value, or the middle
};

struct OptimiseEvaluation {
    static constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    std::size_t index = 0;       // in the order the evaluations finished, from 0
    int start = 0;               // multistart: -1 the first sample, else the search 1..starts; else 0
    std::vector<double> values;  // the variables, in their keys' units
    double objective = nan;      // the objective, in its unit
    double score = nan;          // what the method minimised
    double shift = nan;          // a fitted time shift of measured traces [s]
    std::string error;           // why the evaluation has no objective; empty when it has one
    bool stopped = false;        // the run was cut short by a stop request
};

struct OptimiseOptions {
    OptimiseGoal goal = OptimiseGoal::minimise;
    double target = 0;           // target: the objective's wanted value
    double targetTolerance = std::numeric_limits<double>::quiet_NaN();  // |f - target| that counts as reached;
                                                                        // NaN: 1e-3 |target| (1e-12 at 0)
    OptimiseMethod method = OptimiseMethod::bobyqa;
    int maxEvaluations = 40;
    double tolerance = 1e-4;     // a local search ends when a step moves less than this part of a bound's span
    int starts = 4;              // multistart: searches after the first sample
    int threads = 0;             // multistart: 0 one per CPU this process may use
    const std::atomic<bool>* stopRequest = nullptr;
    // After each evaluation, one call at a time, with the best so far.
    std::function<void(const OptimiseEvaluation& done, const OptimiseEvaluation& best)> onEvaluation;
};

struct OptimiseResult {
    std::vector<OptimiseEvaluation> evaluations;  // all of them, in the order they finished
    std::optional<std::size_t> best;              // the evaluation of the lowest score, if any has one
    bool stopped = false;                         // ended by a stop request
    bool targetReached = false;                   // target: |f - target| within the tolerance
};

// A problem in its variables' own units: bounds and start per variable, and
// the evaluation of a point (called from several threads at once by
// multistart), which fills objective, shift, error and stopped.
struct OptimiseProblem {
    std::vector<double> low, high, start;
    std::vector<bool> whole;  // a variable taken as a whole number; empty: none
    std::function<void(const std::vector<double>& values, OptimiseEvaluation& out)> evaluate;
};

// InputError for a problem of no variable or more than 6, bounds not
// finite or not low < high, a start outside them, fewer than 2 evaluations.
OptimiseResult optimise(const OptimiseProblem& problem, const OptimiseOptions& options);

// The input keys of variables, checked against base: each a scalar input
// key, at most once, low < high, and both bounds accepted by checkInputs
// with the other inputs as in base (so a bound outside the input's range
// is refused with the input's own message). InputError naming the variable.
std::vector<const InputKey*> checkVariables(const RunInputs& base, const std::vector<OptimiseVariable>& variables);

// base with the variables' values (whole keys rounded) and no result file.
RunInputs inputsWith(const RunInputs& base, const std::vector<const InputKey*>& keys, const std::vector<double>& values);

// InputError when a measured trace of objective cannot overlap the run of
// base in time for any shift the objective allows (the run spans dt to
// steps dt).
void checkMeasuredOverlap(const Objective& objective, const RunInputs& base);

// The tolerance of a target for objective over runs like base: 0.1 % of
// the target, and for a time (arrival, suction: values on the run's records)
// at least half a time step, which no input can split [the objective's unit].
double defaultTargetTolerance(const Objective& objective, const RunInputs& base, double target);

// Runs base with values and evaluates objective on it (error: the run's or
// the objective's message).
void evaluateRun(const RunInputs& base, const std::vector<const InputKey*>& keys, const Objective& objective,
                 const std::vector<double>& values, const std::atomic<bool>* stopRequest, OptimiseEvaluation& out);

// The optimisation over runs: the variables checked, then optimise with
// evaluateRun. The start of a variable without one is base's value when it
// lies within the bounds, else the middle.
OptimiseResult optimiseInputs(const RunInputs& base, const Objective& objective,
                              const std::vector<OptimiseVariable>& variables, const OptimiseOptions& options);

// Calls body(i) for i = 0..count-1 on up to threads threads (the calling
// one among them); the first exception out of a body is raised again after
// every thread has ended.
void parallelFor(std::size_t count, int threads, const std::function<void(std::size_t)>& body);
