// Calibration: the model inputs (friction, discharge coefficients, plenum
// temperature, ...) that make a run match one or more measured traces, with
// an uncertainty for each.
//
// The fit minimises the RMS of the residuals r_j = B(t_j) - A(t_j - d) over
// the samples t_j of every measured trace B pooled, A the run's trace at the
// place B is matched with (analysis/objectives.h). The time shift d
// ("shift_ms": the delay of the rig's clock against the run's, one for all
// traces) is not an input: for every run it is fitted on the run's traces
// without a rerun, within its bounds. The inputs are searched by the
// optimiser (sweep/optimiser.h).
//
// Uncertainty: with m residuals and p fitted values theta (the inputs and
// the shift), near the optimum r(theta) ~ r* + J (theta - theta*), J_jk =
// dr_j/dtheta_k by central differences (two runs per input at theta* +- h_k,
// h_k 1 % of the bound's span; the shift's column from the model's trace
// alone). With independent residuals of equal variance
//   s^2 = sum r_j^2 / (m - p)                   (the residual variance)
//   Cov(theta) = s^2 (J^T J)^-1                 (the Gauss-Newton estimate of
//                                                the inverse Hessian of sum r^2 / 2, times s^2)
//   sigma_k = sqrt(Cov_kk)                       (one standard deviation)
// Residuals that are correlated in time (a model that misses a wave rather
// than noise) make this an underestimate; it says how sharply the data fix
// each value, not how right the model is.
#pragma once

#include <string>
#include <vector>

#include "analysis/objectives.h"
#include "sweep/optimiser.h"

struct CalibrationOptions {
    // The inputs to fit with their bounds (input keys), and "shift_ms" for
    // the time shift [ms]; without it the traces are compared as they are.
    std::vector<OptimiseVariable> fit;
    OptimiseMethod method = OptimiseMethod::bobyqa;
    int maxEvaluations = 60;
    double tolerance = 1e-4;
    int starts = 4;
    int threads = 0;
    const std::atomic<bool>* stopRequest = nullptr;
    std::function<void(const OptimiseEvaluation&, const OptimiseEvaluation&)> onEvaluation;
};

struct FittedValue {
    std::string key;          // the input key, or "shift_ms"
    double value = 0;         // in the key's unit
    double uncertainty = OptimiseEvaluation::nan;  // one standard deviation, same unit; NaN when not known
};

struct CalibrationResult {
    OptimiseResult search;            // every evaluation, the objective the residual RMS [atm]
    std::vector<FittedValue> fitted;  // in the order of options.fit
    RunInputs inputs;                 // base with the fitted inputs
    double shift = 0;                 // the fitted (or zero) time shift [s]
    double residualRms = OptimiseEvaluation::nan;  // [atm]
    int samples = 0;                  // residuals in the RMS
};

// InputError for no input to fit, a shift's bounds reversed, variables as
// checkVariables refuses them, and measured traces that cannot overlap the
// run. With no evaluation that has a value (every run failed, a stop before
// the first), fitted holds the start values without uncertainty.
CalibrationResult calibrate(const RunInputs& base, const std::vector<MeasuredMatch>& measured,
                            const CalibrationOptions& options);

// The matches of measured traces: each trace with the sensor its name
// points to (p1, "sensore 2"), else sensor 1.
std::vector<MeasuredMatch> matchBySensorName(const std::vector<Trace>& traces);
