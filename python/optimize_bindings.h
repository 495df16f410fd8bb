// condotto._condotto's goal-seeking and calibration: included by module.cpp
// after inputsOf. The searches run on a thread of their own while the
// calling thread, holding the GIL a moment every 100 ms, lets Python run its
// signal handlers: Ctrl-C (KeyboardInterrupt) ends the search after the runs
// under way and the best so far is returned with a RuntimeWarning.
#pragma once

#include <future>
#include <optional>

#include "analysis/measured_trace.h"
#include "analysis/objective_text.h"
#include "sweep/calibration.h"
#include "sweep/optimiser.h"

namespace {

// The variables [(key, (low, high)) or (key, (low, high, start))] in their
// keys' units, as the Python side passes a dict's items; name: the
// argument's name for the messages ("vary", "fit").
std::vector<OptimiseVariable> variablesOf(const py::handle& vary, const std::string& name) {
    const auto refuse = [&](const py::handle& what) {
        throw InputError(fillText(coreText("python", "%1: il valore %2 non è ammesso: scrivere un dizionario "
                                                     "{chiave: (minimo, massimo)} o {chiave: (minimo, massimo, "
                                                     "partenza)}, per esempio {\"length_mm\": (2000, 8000)}."),
                                  {name, reprOf(what)}),
                         name);
    };
    if (!py::isinstance<py::list>(vary)) refuse(vary);
    std::vector<OptimiseVariable> out;
    for (const py::handle item : vary) {
        if (!py::isinstance<py::tuple>(item) || py::len(item) != 2) refuse(item);
        const py::tuple pair = py::reinterpret_borrow<py::tuple>(item);
        const py::handle bounds = pair[1];
        if (!py::isinstance<py::str>(pair[0]) || !py::isinstance<py::sequence>(bounds) || py::isinstance<py::str>(bounds))
            refuse(item);
        const py::sequence b = py::reinterpret_borrow<py::sequence>(bounds);
        std::vector<double> values;
        for (const py::handle v : b) {
            const std::optional<double> x = numberOf(v);
            if (!x) refuse(item);
            values.push_back(*x);
        }
        if (values.size() != 2 && values.size() != 3) refuse(item);
        OptimiseVariable v;
        v.key = py::cast<std::string>(pair[0]);
        v.low = values[0];
        v.high = values[1];
        if (values.size() == 3) v.start = values[2];
        out.push_back(v);
    }
    return out;
}

// goal: "min", "max" or a number (the target).
void goalOf(const py::handle& goal, OptimiseOptions& o) {
    if (py::isinstance<py::str>(goal)) {
        const std::string g = py::cast<std::string>(goal);
        if (g == "min" || g == "max") {
            o.goal = g == "min" ? OptimiseGoal::minimise : OptimiseGoal::maximise;
            return;
        }
    } else if (const std::optional<double> target = numberOf(goal); target && std::isfinite(*target)) {
        o.goal = OptimiseGoal::target;
        o.target = *target;
        return;
    }
    throw InputError(fillText(coreText("python", "goal: il valore %1 non è ammesso: scrivere \"min\", \"max\" o il "
                                                 "valore da raggiungere."),
                              {reprOf(goal)}),
                     "goal");
}

OptimiseMethod methodOf(const std::string& name) {
    const std::optional<OptimiseMethod> m = optimiseMethodByName(name);
    if (!m)
        throw InputError(fillText(coreText("python", "method: \"%1\" non è ammesso: bobyqa, cobyla, direct o "
                                                     "multistart."),
                                  {name}),
                         "method");
    return *m;
}

// Runs search on a thread of its own, polling Python's signals; true when
// a KeyboardInterrupt came (stop was set), any other signal exception raised
// once the search has ended.
template <class Search>
bool runPolling(Search&& search, std::atomic<bool>& stop) {
    std::optional<py::error_already_set> signalError;
    std::future<void> done;
    {
        py::gil_scoped_release release;
        done = std::async(std::launch::async, std::forward<Search>(search));
    }
    for (;;) {
        std::future_status status;
        {
            py::gil_scoped_release release;
            status = done.wait_for(std::chrono::milliseconds(100));
        }
        if (status == std::future_status::ready) break;
        if (!signalError && PyErr_CheckSignals() != 0) {
            stop.store(true);
            signalError.emplace();
        }
    }
    {
        py::gil_scoped_release release;
        done.get();
    }
    if (!signalError) return false;
    if (!signalError->matches(PyExc_KeyboardInterrupt)) throw *signalError;
    return true;
}

void warnInterrupted(const char* what, std::size_t evaluations) {
    const std::string message = fillText(coreText("python", "%1 interrotto da Ctrl-C dopo %2 valutazioni: il "
                                                            "risultato è il migliore finora."),
                                         {what, std::to_string(evaluations)});
    if (PyErr_WarnEx(PyExc_RuntimeWarning, message.c_str(), 3) != 0) throw py::error_already_set();
}

// The evaluations as rows (index, start, values, objective, shift_ms, status, error).
py::list evaluationRows(const OptimiseResult& r) {
    py::list rows;
    for (const OptimiseEvaluation& e : r.evaluations) {
        py::list values;
        for (const double v : e.values) values.append(v);
        rows.append(py::make_tuple(e.index + 1, e.start < 0 ? 0 : e.start, values, valueOrNone(e.objective),
                                   valueOrNone(e.shift * 1e3),
                                   e.stopped ? "interrotto" : e.error.empty() ? "ok" : "errore",
                                   e.stopped ? std::string() : e.error));
    }
    return rows;
}

// A numeric goal that no evaluation reached: a RuntimeWarning naming the
// closest value, which the result holds.
void warnUnreached(const OptimiseOptions& o, const OptimiseResult& r) {
    if (o.goal != OptimiseGoal::target || r.targetReached || !r.best || r.stopped) return;
    char target[32], closest[32];
    std::snprintf(target, sizeof target, "%.6g", o.target);
    std::snprintf(closest, sizeof closest, "%.6g", r.evaluations[*r.best].objective);
    const std::string message = fillText(coreText("python", "condotto.optimize: il valore %1 non è raggiunto entro i "
                                                            "limiti; il più vicino è %2, quello del risultato."),
                                         {target, closest});
    if (PyErr_WarnEx(PyExc_RuntimeWarning, message.c_str(), 3) != 0) throw py::error_already_set();
}

py::dict resultDict(const OptimiseResult& r) {
    py::dict d;
    d["evaluations"] = evaluationRows(r);
    d["best"] = r.best ? py::object(py::int_(*r.best)) : py::object(py::none());
    d["target_reached"] = r.targetReached;
    d["stopped"] = r.stopped;
    return d;
}

OptimiseOptions searchOptions(const py::handle& goal, const std::string& method, int evaluations,
                              const py::handle& threads, int starts, const py::handle& tolerance) {
    OptimiseOptions o;
    goalOf(goal, o);
    o.method = methodOf(method);
    o.maxEvaluations = evaluations;
    o.threads = threadsOf(threads);
    o.starts = starts;
    if (!tolerance.is_none()) o.targetTolerance = py::cast<double>(tolerance);
    return o;
}

// The search over runs of inputs for a text objective.
py::dict optimizeRuns(const py::dict& inputsArg, const py::object& vary, const std::string& name,
                      const std::string& objectiveText,
                      const py::object& goal, const std::string& method, int evaluations, const py::object& threads,
                      int starts, const py::object& tolerance) {
    const RunInputs base = inputsOf(inputsArg, "");
    const std::vector<OptimiseVariable> variables = variablesOf(vary, name);
    const Objective objective = parseObjective(objectiveText);
    OptimiseOptions o = searchOptions(goal, method, evaluations, threads, starts, tolerance);
    if (o.goal == OptimiseGoal::target && tolerance.is_none())
        o.targetTolerance = defaultTargetTolerance(objective, base, o.target);
    checkVariables(base, variables);
    std::atomic<bool> stop{false};
    o.stopRequest = &stop;
    OptimiseResult r;
    const bool interrupted = runPolling([&] { r = optimiseInputs(base, objective, variables, o); }, stop);
    if (interrupted) warnInterrupted("condotto.optimize", r.evaluations.size());
    warnUnreached(o, r);
    py::dict d = resultDict(r);
    d["unit"] = objectiveUnit(objective.kind);
    return d;
}

// The search for a Python callable f(values) -> objective; the variables
// checked against base. An exception out of f ends the search and is raised
// again.
py::dict optimizeCallable(const py::dict& inputsArg, const py::object& vary, const std::string& name,
                          const py::function& f, const py::object& goal,
                          const std::string& method, int evaluations, const py::object& threads, int starts,
                          const py::object& tolerance) {
    const RunInputs base = inputsOf(inputsArg, "");
    const std::vector<OptimiseVariable> variables = variablesOf(vary, name);
    const std::vector<const InputKey*> keys = checkVariables(base, variables);
    OptimiseOptions o = searchOptions(goal, method, evaluations, threads, starts, tolerance);
    std::atomic<bool> stop{false};
    o.stopRequest = &stop;
    OptimiseProblem problem;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        problem.low.push_back(variables[i].low);
        problem.high.push_back(variables[i].high);
        const double own = inputValue(base, *keys[i]);
        problem.start.push_back(!std::isnan(variables[i].start)           ? variables[i].start
                                : own >= variables[i].low && own <= variables[i].high ? own
                                                                                        : (variables[i].low + variables[i].high) / 2);
        problem.whole.push_back(keys[i]->whole);
    }
    std::optional<py::error_already_set> failure;  // touched with the GIL only
    problem.evaluate = [&](const std::vector<double>& values, OptimiseEvaluation& out) {
        py::gil_scoped_acquire gil;
        if (failure) {
            out.stopped = true;
            return;
        }
        try {
            const py::object v = f(py::cast(values));
            out.objective = v.is_none() ? std::numeric_limits<double>::quiet_NaN() : py::cast<double>(v);
        } catch (py::error_already_set& e) {
            failure.emplace(std::move(e));
            stop.store(true);
            out.stopped = true;
        }
    };
    OptimiseResult r;
    const bool interrupted = runPolling([&] { r = optimise(problem, o); }, stop);
    if (failure) {
        py::error_already_set e = std::move(*failure);
        failure.reset();
        throw e;
    }
    if (interrupted) warnInterrupted("condotto.optimize", r.evaluations.size());
    warnUnreached(o, r);
    return resultDict(r);
}

// The calibration against measured traces given as CSV text (a file's, or a
// DataFrame's as pandas writes it), read as the comparison reads them.
py::dict calibrateRuns(const py::dict& inputsArg, const std::string& csv, const std::string& name, bool gauge,
                       double referenceKpa, const py::object& fit, const std::string& method, int evaluations, const py::object& threads,
                       int starts) {
    const RunInputs base = inputsOf(inputsArg, "");
    MeasuredOptions read;
    read.gauge = gauge;
    read.referencePa = referenceKpa * 1e3;
    const std::vector<MeasuredMatch> measured = matchBySensorName(parseMeasuredTraces(csv, read));
    CalibrationOptions c;
    c.fit = variablesOf(fit, name);
    c.method = methodOf(method);
    c.maxEvaluations = evaluations;
    c.threads = threadsOf(threads);
    c.starts = starts;
    std::atomic<bool> stop{false};
    c.stopRequest = &stop;
    CalibrationResult r;
    const bool interrupted = runPolling([&] { r = calibrate(base, measured, c); }, stop);
    if (interrupted) warnInterrupted("condotto.calibrate", r.search.evaluations.size());
    py::dict d = resultDict(r.search);
    py::dict values, uncertainty;
    for (const FittedValue& v : r.fitted) {
        values[py::str(v.key)] = v.value;
        uncertainty[py::str(v.key)] = valueOrNone(v.uncertainty);
    }
    d["values"] = values;
    d["uncertainty"] = uncertainty;
    d["rms"] = valueOrNone(r.residualRms);
    d["samples"] = r.samples;
    return d;
}

void addOptimiseBindings(py::module_& m) {
    m.def("optimize", &optimizeRuns);
    m.def("optimize_callable", &optimizeCallable);
    m.def("calibrate", &calibrateRuns);
}

} // namespace
