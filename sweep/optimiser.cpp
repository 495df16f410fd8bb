#include "sweep/optimiser.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <mutex>
#include <numeric>
#include <thread>

#include <nlopt.hpp>

#include "analysis/trace_recorder.h"
#include "numeric/errors.h"
#include "numeric/translation.h"
#include "sweep/sweep_runner.h"

namespace {

constexpr double none = OptimiseEvaluation::nan;
constexpr int maxVariables = 6;

std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", v);
    return text;
}

// The shared record of a search: every evaluation, the best, the worst score
// (for the penalty of a failed one) and the stop of all searches.
class Record {
public:
    Record(const OptimiseProblem& p, const OptimiseOptions& o) : problem_(p), options_(o) {
        reachTolerance_ = std::isnan(o.targetTolerance) ? std::max(1e-3 * std::abs(o.target), 1e-12) : o.targetTolerance;
    }

    // The variables' values at u in [0, 1]^n.
    std::vector<double> valuesAt(const double* u) const {
        std::vector<double> x(problem_.low.size());
        for (std::size_t i = 0; i < x.size(); ++i) {
            const double ui = std::clamp(u[i], 0.0, 1.0);
            x[i] = problem_.low[i] + ui * (problem_.high[i] - problem_.low[i]);
            if (!problem_.whole.empty() && problem_.whole[i]) x[i] = std::round(x[i]);
            x[i] = std::clamp(x[i], problem_.low[i], problem_.high[i]);
        }
        return x;
    }

    // Evaluates u (scaled), records it and returns its score. Throws
    // nlopt::forced_stop once the search is to end.
    double evaluate(const double* u, int start) {
        if (finished()) throw nlopt::forced_stop();
        OptimiseEvaluation e;
        e.start = start;
        e.values = valuesAt(u);
        problem_.evaluate(e.values, e);
        std::lock_guard lock(mutex_);
        if (e.stopped) stopped_ = true;
        if (e.error.empty() && !e.stopped && std::isfinite(e.objective)) {
            const double f = e.objective;
            e.score = options_.goal == OptimiseGoal::minimise   ? f
                      : options_.goal == OptimiseGoal::maximise ? -f
                                                                : std::abs(f - options_.target);
            worst_ = std::isnan(worst_) ? e.score : std::max(worst_, e.score);
        } else if (e.error.empty() && !e.stopped) {
            e.error = coreText("ottimizza", "il calcolo non dà un valore dell'obiettivo");
        }
        e.index = result_.evaluations.size();
        result_.evaluations.push_back(e);
        if (!std::isnan(e.score) && (!result_.best || e.score < result_.evaluations[*result_.best].score))
            result_.best = e.index;
        if (options_.goal == OptimiseGoal::target && !std::isnan(e.score) &&
            std::abs(e.objective - options_.target) <= reachTolerance_)
            reached_ = true;
        if (options_.onEvaluation)
            options_.onEvaluation(result_.evaluations.back(),
                                  result_.best ? result_.evaluations[*result_.best] : result_.evaluations.back());
        if (e.stopped) throw nlopt::forced_stop();
        if (!std::isnan(e.score)) return e.score;
        // A failed evaluation: worse than every one so far.
        return std::isnan(worst_) ? 1e6 : worst_ + std::abs(worst_) + 1.0;
    }

    bool finished() {
        std::lock_guard lock(mutex_);
        if (options_.stopRequest && options_.stopRequest->load()) stopped_ = true;
        return stopped_ || reached_;
    }

    // Reserves one evaluation of the budget; false when it is spent.
    bool take() {
        std::lock_guard lock(mutex_);
        if (taken_ >= options_.maxEvaluations) return false;
        ++taken_;
        return true;
    }

    OptimiseResult finish() {
        std::lock_guard lock(mutex_);
        result_.stopped = stopped_ || (options_.stopRequest && options_.stopRequest->load());
        if (options_.goal == OptimiseGoal::target && result_.best)
            result_.targetReached = std::abs(result_.evaluations[*result_.best].objective - options_.target) <= reachTolerance_;
        return std::move(result_);
    }

    const OptimiseResult& result() const { return result_; }
    double reachTolerance() const { return reachTolerance_; }

private:
    const OptimiseProblem& problem_;
    const OptimiseOptions& options_;
    std::mutex mutex_;
    OptimiseResult result_;
    double worst_ = none;
    double reachTolerance_ = 0;
    bool stopped_ = false, reached_ = false;
    int taken_ = 0;
};

struct Search {
    Record* record;
    int start;
};

double objectiveOf(unsigned n, const double* u, double*, void* data) {
    (void)n;
    Search& s = *static_cast<Search*>(data);
    return s.record->evaluate(u, s.start);
}

// One NLopt search from u0 with at most budget evaluations; ends quietly on
// a forced stop, a round-off limit or the library's own failure.
void search(nlopt::algorithm algorithm, Record& record, std::vector<double> u0, double step, int budget, int start,
            const OptimiseOptions& options) {
    if (budget <= 0) return;
    const unsigned n = static_cast<unsigned>(u0.size());
    nlopt::opt opt(algorithm, n);
    opt.set_lower_bounds(std::vector<double>(n, 0.0));
    opt.set_upper_bounds(std::vector<double>(n, 1.0));
    Search s{&record, start};
    opt.set_min_objective(objectiveOf, &s);
    opt.set_maxeval(budget);
    if (algorithm != nlopt::GN_DIRECT_L) {
        opt.set_xtol_abs(options.tolerance);
        opt.set_initial_step(std::vector<double>(n, step));
    }
    if (options.goal == OptimiseGoal::target) opt.set_stopval(record.reachTolerance());
    double f = 0;
    try {
        opt.optimize(u0, f);
    } catch (const nlopt::forced_stop&) {
    } catch (const nlopt::roundoff_limited&) {
    } catch (const std::invalid_argument&) {
        throw;
    } catch (const std::runtime_error&) {
        // NLopt's generic failure: the search ends with what it found.
    }
}

// A Latin hypercube of count points in [0, 1]^n: in each dimension the
// centres (i + 1/2)/count, the first in order, the others shuffled by a
// fixed seed, so the sample is the same on every machine.
std::vector<std::vector<double>> latinHypercube(std::size_t count, std::size_t n) {
    std::vector<std::vector<double>> points(count, std::vector<double>(n));
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    const auto next = [&state] {  // splitmix64
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    };
    for (std::size_t d = 0; d < n; ++d) {
        std::vector<std::size_t> order(count);
        std::iota(order.begin(), order.end(), 0);
        if (d > 0)
            for (std::size_t i = count; i > 1; --i) std::swap(order[i - 1], order[next() % i]);
        for (std::size_t i = 0; i < count; ++i) points[i][d] = (static_cast<double>(order[i]) + 0.5) / count;
    }
    return points;
}

void multistart(Record& record, const OptimiseProblem& problem, const OptimiseOptions& options) {
    const std::size_t n = problem.low.size();
    const int threads = options.threads > 0 ? options.threads : defaultThreads();
    const int starts = std::clamp(options.starts, 1, std::max(1, options.maxEvaluations / 2));
    // The first sample: a third of the budget, at least one point a search
    // and 2n + 1 (what one quadratic model needs), rounded up to a multiple
    // of the searches (rounds of whole threads when they are as many),
    // leaving each search room. It depends on the budget and the searches,
    // not on the threads: any -j evaluates the same points.
    int sample = std::max({options.maxEvaluations / 3, starts, static_cast<int>(2 * n + 1)});
    sample = (sample + starts - 1) / starts * starts;
    sample = std::clamp(sample, 1, std::max(1, options.maxEvaluations - starts));
    const std::vector<std::vector<double>> points = latinHypercube(static_cast<std::size_t>(sample), n);
    std::vector<double> scores(points.size(), none);
    parallelFor(points.size(), threads, [&](std::size_t i) {
        try {
            if (record.take()) scores[i] = record.evaluate(points[i].data(), -1);
        } catch (const nlopt::forced_stop&) {
        }
    });
    if (record.finished()) return;
    // The best points of the sample, each at least a stratum from the ones
    // chosen before, start the searches.
    std::vector<std::size_t> order(points.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const double sa = std::isnan(scores[a]) ? INFINITY : scores[a], sb = std::isnan(scores[b]) ? INFINITY : scores[b];
        return sa < sb;
    });
    const double stratum = 1.0 / sample;
    std::vector<std::size_t> chosen;
    for (const std::size_t i : order) {
        if (static_cast<int>(chosen.size()) == starts || std::isnan(scores[i])) break;
        bool apart = true;
        for (const std::size_t c : chosen) {
            double far = 0;
            for (std::size_t d = 0; d < n; ++d) far = std::max(far, std::abs(points[i][d] - points[c][d]));
            apart = apart && far > 1.5 * stratum;
        }
        if (apart) chosen.push_back(i);
    }
    const int left = options.maxEvaluations - sample;
    const int each = chosen.empty() ? 0 : left / static_cast<int>(chosen.size());
    const int extra = chosen.empty() ? 0 : left % static_cast<int>(chosen.size());
    // Each search's first step: half a stratum of the sample.
    const double step = std::max(0.5 * std::pow(stratum, 1.0 / static_cast<double>(n)), 4 * options.tolerance);
    parallelFor(chosen.size(), threads, [&](std::size_t k) {
        const int budget = each + (static_cast<int>(k) < extra ? 1 : 0);
        search(nlopt::LN_BOBYQA, record, points[chosen[k]], step, budget, static_cast<int>(k) + 1, options);
    });
}

} // namespace

std::optional<OptimiseMethod> optimiseMethodByName(std::string_view name) {
    if (name == "bobyqa") return OptimiseMethod::bobyqa;
    if (name == "cobyla") return OptimiseMethod::cobyla;
    if (name == "direct") return OptimiseMethod::direct;
    if (name == "multistart") return OptimiseMethod::multistart;
    return std::nullopt;
}

const char* optimiseMethodName(OptimiseMethod method) {
    switch (method) {
    case OptimiseMethod::bobyqa: return "bobyqa";
    case OptimiseMethod::cobyla: return "cobyla";
    case OptimiseMethod::direct: return "direct";
    case OptimiseMethod::multistart: return "multistart";
    }
    return "";
}

void parallelFor(std::size_t count, int threads, const std::function<void(std::size_t)>& body) {
    std::atomic<std::size_t> next{0};
    std::mutex failure;
    std::exception_ptr first;
    const auto work = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < count;) {
            try {
                body(i);
            } catch (...) {
                std::lock_guard lock(failure);
                if (!first) first = std::current_exception();
                next.store(count);
            }
        }
    };
    const std::size_t helpers = std::min<std::size_t>(count, static_cast<std::size_t>(std::max(threads, 1))) - (count > 0);
    {
        std::vector<std::jthread> pool;
        for (std::size_t t = 0; t < helpers; ++t) {
            try {
                pool.emplace_back(work);
            } catch (const std::system_error&) {
                break;  // fewer threads than asked: the ones started and this one do the work
            }
        }
        work();
    }
    if (first) std::rethrow_exception(first);
}

OptimiseResult optimise(const OptimiseProblem& problem, const OptimiseOptions& options) {
    const std::size_t n = problem.low.size();
    if (n == 0 || n > maxVariables || problem.high.size() != n || problem.start.size() != n)
        throw InputError(fillText(coreText("ottimizza", "Le variabili sono %1: ammesse da 1 a %2."),
                                  {std::to_string(n), std::to_string(maxVariables)}));
    for (std::size_t i = 0; i < n; ++i) {
        if (!(std::isfinite(problem.low[i]) && std::isfinite(problem.high[i]) && problem.low[i] < problem.high[i]))
            throw InputError(fillText(coreText("ottimizza", "Variabile %1: i limiti da %2 a %3 non vanno bene; il "
                                                            "primo deve essere minore del secondo."),
                                      {std::to_string(i + 1), number(problem.low[i]), number(problem.high[i])}));
        if (!(problem.start[i] >= problem.low[i] && problem.start[i] <= problem.high[i]))
            throw InputError(fillText(coreText("ottimizza", "Variabile %1: il punto di partenza %2 è fuori dai limiti "
                                                            "da %3 a %4."),
                                      {std::to_string(i + 1), number(problem.start[i]), number(problem.low[i]),
                                       number(problem.high[i])}));
    }
    if (options.maxEvaluations < 2)
        throw InputError(fillText(coreText("ottimizza", "Valutazioni massime %1: ammesse almeno 2."),
                                  {std::to_string(options.maxEvaluations)}));
    Record record(problem, options);
    std::vector<double> u0(n);
    for (std::size_t i = 0; i < n; ++i) u0[i] = (problem.start[i] - problem.low[i]) / (problem.high[i] - problem.low[i]);
    switch (options.method) {
    case OptimiseMethod::bobyqa:
        search(nlopt::LN_BOBYQA, record, u0, 0.25, options.maxEvaluations, 0, options);
        break;
    case OptimiseMethod::cobyla:
        search(nlopt::LN_COBYLA, record, u0, 0.25, options.maxEvaluations, 0, options);
        break;
    case OptimiseMethod::direct:
        search(nlopt::GN_DIRECT_L, record, u0, 0.25, options.maxEvaluations, 0, options);
        break;
    case OptimiseMethod::multistart:
        multistart(record, problem, options);
        break;
    }
    return record.finish();
}

std::vector<const InputKey*> checkVariables(const RunInputs& base, const std::vector<OptimiseVariable>& variables) {
    if (variables.empty() || variables.size() > static_cast<std::size_t>(maxVariables))
        throw InputError(fillText(coreText("ottimizza", "Le variabili sono %1: ammesse da 1 a %2."),
                                  {std::to_string(variables.size()), std::to_string(maxVariables)}));
    std::vector<const InputKey*> keys;
    for (const OptimiseVariable& v : variables) {
        const InputKey* key = findInputKey(v.key);
        if (!key)
            throw InputError(fillText(coreText("ottimizza", "La variabile \"%1\" non è una chiave degli ingressi (per "
                                                            "esempio length_mm, diameter_mm, friction, cd_in)."),
                                      {v.key}));
        for (const InputKey* k : keys)
            if (k == key)
                throw InputError(fillText(coreText("ottimizza", "La variabile \"%1\" è indicata due volte."), {v.key}));
        if (!(std::isfinite(v.low) && std::isfinite(v.high) && v.low < v.high))
            throw InputError(fillText(coreText("ottimizza", "Variabile %1: i limiti da %2 a %3 %4 non vanno bene; il "
                                                            "primo deve essere minore del secondo."),
                                      {v.key, number(v.low), number(v.high), key->unit}),
                             v.key);
        for (const double bound : {v.low, v.high}) {
            RunInputs probe = base;
            setInputValue(probe, *key, bound);
            try {
                checkInputs(probe);
            } catch (const InputError& e) {
                throw InputError(fillText(coreText("ottimizza", "Variabile %1: il limite %2 %3 non è ammesso. %4"),
                                          {v.key, number(bound), key->unit, e.what()}),
                                 v.key);
            }
        }
        keys.push_back(key);
    }
    return keys;
}

RunInputs inputsWith(const RunInputs& base, const std::vector<const InputKey*>& keys, const std::vector<double>& values) {
    RunInputs in = base;
    in.resultFile.clear();
    for (std::size_t i = 0; i < keys.size(); ++i)
        setInputValue(in, *keys[i], keys[i]->whole ? std::round(values[i]) : values[i]);
    return in;
}

void checkMeasuredOverlap(const Objective& o, const RunInputs& base) {
    for (const WeightedObjective& w : o.terms)
        for (const Objective& t : w.term) checkMeasuredOverlap(t, base);
    if (o.measured.empty()) return;
    const double first = base.model.dt, last = stepCountOf(base) * base.model.dt;  // the run's records [s]
    const double lo = o.shift == ShiftMode::fitted ? o.shiftLow : o.shift == ShiftMode::given ? o.shiftGiven : 0.0;
    const double hi = o.shift == ShiftMode::fitted ? o.shiftHigh : lo;
    for (const MeasuredMatch& m : o.measured) {
        const Trace& b = m.trace;
        if (!b.time.empty() && b.time.back() - lo > first && b.time.front() - hi < last) continue;
        throw InputError(fillText(
            coreText("ottimizza", "La traccia misurata \"%1\" (da %2 a %3 ms) non si sovrappone al calcolo (da %4 a "
                                  "%5 ms) con i ritardi ammessi: controllare l'unità del tempo, il ritardo e i passi."),
            {b.name, number(b.time.empty() ? none : b.time.front() * 1e3), number(b.time.empty() ? none : b.time.back() * 1e3),
             number(first * 1e3), number(last * 1e3)}));
    }
}

double defaultTargetTolerance(const Objective& objective, const RunInputs& base, double target) {
    const double relative = std::max(1e-3 * std::abs(target), 1e-12);
    if (std::string_view(objectiveUnit(objective.kind)) != "ms") return relative;
    return std::max(relative, 0.5 * base.model.dt * 1e3);  // [ms]
}

void evaluateRun(const RunInputs& base, const std::vector<const InputKey*>& keys, const Objective& objective,
                 const std::vector<double>& values, const std::atomic<bool>* stopRequest, OptimiseEvaluation& out) {
    const RunInputs inputs = inputsWith(base, keys, values);
    RunHistory history;
    TraceRecorder recorder(history, needsMeshPressures(objective));
    RunObserver* const observers[] = {&recorder};
    const RunSummary summary = runCase(inputs, observers, stopRequest);
    if (!summary.error.empty()) {
        out.error = summary.error;
        return;
    }
    if (summary.stopped) {
        out.stopped = true;
        out.error = coreText("ottimizza", "interrotto");
        return;
    }
    try {
        const ObjectiveResult r = objectiveValue(objective, history, summary);
        out.objective = r.value;
        if (r.samples > 0) out.shift = r.shift;
    } catch (const CondottoError& e) {
        out.error = e.what();
    }
}

OptimiseResult optimiseInputs(const RunInputs& base, const Objective& objective,
                              const std::vector<OptimiseVariable>& variables, const OptimiseOptions& options) {
    const std::vector<const InputKey*> keys = checkVariables(base, variables);
    checkMeasuredOverlap(objective, base);
    OptimiseProblem problem;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const OptimiseVariable& v = variables[i];
        problem.low.push_back(v.low);
        problem.high.push_back(v.high);
        const double own = inputValue(base, *keys[i]);
        problem.start.push_back(!std::isnan(v.start) ? v.start
                                : own >= v.low && own <= v.high ? own
                                                                : (v.low + v.high) / 2.0);
        problem.whole.push_back(keys[i]->whole);
    }
    problem.evaluate = [&](const std::vector<double>& values, OptimiseEvaluation& out) {
        evaluateRun(base, keys, objective, values, options.stopRequest, out);
    };
    return optimise(problem, options);
}
