// condotto._condotto: the core seen from Python. Inputs come as dicts keyed
// by the input-set keys; a run's history comes back as numpy arrays that
// take over the history's vectors (no copy); summaries as flat dicts. The GIL
// is released while the core computes or reads.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "numeric/errors.h"
#include "run/input_set.h"
#include "run/run_history.h"
#include "run/run_simulation.h"
#include "run/run_summary.h"
#include "sweep/sweep_runner.h"

namespace py = pybind11;

namespace {

// The vector moved into a capsule that the array keeps alive.
template <typename T>
py::array_t<T> toArray(std::vector<T>&& v, std::vector<py::ssize_t> shape) {
    auto* owner = new std::vector<T>(std::move(v));
    py::capsule free(owner, [](void* p) { delete static_cast<std::vector<T>*>(p); });
    return py::array_t<T>(shape, owner->data(), free);
}

// A dict of input-set keys (and "gas") on top of the defaults; no result file.
RunInputs inputsOf(const py::dict& d) {
    RunInputs in;
    in.resultFile.clear();
    for (const auto& [k, v] : d) {
        const std::string key = py::cast<std::string>(k);
        if (key == "gas") {
            const std::optional<int> flag =
                py::isinstance<py::str>(v) ? gasByName(py::cast<std::string>(v)) : std::nullopt;
            if (!flag)
                throw InputError("Il gas deve essere \"aria\" o \"scarico\" (letto " +
                                     py::cast<std::string>(py::repr(v)) + ").",
                                 "gas");
            in.gasFlag = *flag;
            continue;
        }
        const InputKey* ik = findInputKey(key);
        if (!ik) throw InputError("Ingresso sconosciuto: \"" + key + "\".", key);
        double value;
        try {
            if (py::isinstance<py::str>(v) || v.is_none()) throw py::cast_error();
            value = py::cast<double>(py::float_(py::reinterpret_borrow<py::object>(v)));
        } catch (const py::error_already_set&) {
            throw InputError("Il valore di \"" + key + "\" (" + ik->label + ") deve essere un numero in " + ik->unit +
                                 ".",
                             key);
        } catch (const py::cast_error&) {
            throw InputError("Il valore di \"" + key + "\" (" + ik->label + ") deve essere un numero in " + ik->unit +
                                 ".",
                             key);
        }
        setInputValue(in, *ik, value);
    }
    return in;
}

// An input the history does not know (a result file holds only the length)
// is None, the gas too.
py::dict inputsDict(const RunInputs& in) {
    py::dict d;
    d["gas"] = in.gasFlag == 0 || in.gasFlag == 1 ? py::object(py::str(gasName(in.gasFlag))) : py::none();
    for (const InputKey& key : inputKeys) {
        const double v = keyValue(in, key);
        d[key.key] = std::isnan(v) ? py::none() : py::object(py::float_(v));
    }
    return d;
}

constexpr const char* warningKeys[warningKindCount] = {"warnings_step_too_long", "warnings_sonic_flow",
                                                       "warnings_valve_inflow", "warnings_valve_outflow"};

// A value the run does not have (NaN: a refused case, a front that never
// came) is None, as the summary table leaves its field empty; None also
// keeps rows comparable with == (NaN != NaN).
py::object valueOrNone(double v) { return std::isnan(v) ? py::none() : py::object(py::float_(v)); }

// The summary as one flat dict: the inputs, then what the run gave, in SI
// units (times in s, masses in kg), pressures as ratios.
py::dict summaryDict(const RunSummary& s) {
    py::dict d = inputsDict(s.inputs);
    d["records"] = s.records;
    d["meshes"] = s.meshes;
    for (int k = 0; k < warningKindCount; ++k) d[warningKeys[k]] = s.warnings[static_cast<std::size_t>(k)];
    d["plenum_pressure"] = valueOrNone(s.plenumPressure);
    d["plenum_temperature"] = valueOrNone(s.plenumTemperature);
    d["plenum_mass"] = valueOrNone(s.plenumMass);
    d["plenum_purity"] = valueOrNone(s.plenumPurity);
    d["valve_mass"] = valueOrNone(s.valveMass);
    for (int i = 0; i < 2; ++i) {
        const SensorSummary& x = s.sensors[static_cast<std::size_t>(i)];
        const std::string p = "sensor" + std::to_string(i + 1) + "_";
        d[(p + "peak").c_str()] = valueOrNone(x.peak);
        d[(p + "peak_time").c_str()] = valueOrNone(x.peakTime);
        d[(p + "minimum").c_str()] = valueOrNone(x.minimum);
        d[(p + "minimum_time").c_str()] = valueOrNone(x.minimumTime);
        d[(p + "arrival_time").c_str()] = valueOrNone(x.arrivalTime);
    }
    d["stopped"] = s.stopped;
    d["error"] = s.error;
    return d;
}

// The history's arrays, taking over its vectors.
py::dict historyDict(RunHistory&& h) {
    py::dict d;
    const auto steps = static_cast<py::ssize_t>(h.steps);
    const auto meshes = static_cast<py::ssize_t>(h.nMesh);
    d["inputs"] = inputsDict(h.inputs);
    d["meshes"] = h.nMesh;
    d["dx"] = h.dx;
    d["steps"] = h.steps;
    d["truncated"] = h.truncated;
    d["time"] = toArray(std::move(h.time), {steps});
    d["plenum_pressure"] = toArray(std::move(h.plenumPressure), {steps});
    if (!h.plenumTemperature.empty())
        d["plenum_temperature"] = toArray(std::move(h.plenumTemperature), {steps});
    else
        d["plenum_temperature"] = py::none();
    d["sensor1"] = toArray(std::move(h.sensor1), {steps});
    d["sensor2"] = toArray(std::move(h.sensor2), {steps});
    d["x_left"] = toArray(std::move(h.left), {meshes});
    d["x_right"] = toArray(std::move(h.right), {meshes});
    py::dict fields, info;
    for (int q = 0; q < quantityCount; ++q) {
        const QuantityInfo& qi = quantityInfo(static_cast<Quantity>(q));
        info[qi.key] = py::make_tuple(qi.name, qi.unit);
        std::vector<float>& f = h.field[static_cast<std::size_t>(q)];
        if (!f.empty()) fields[qi.key] = toArray(std::move(f), {steps, meshes});
    }
    d["fields"] = fields;
    d["quantities"] = info;
    py::list warnings;
    for (const RecordedWarning& w : h.warnings) warnings.append(py::make_tuple(w.step, warningKindName(w.kind)));
    d["warnings"] = warnings;
    return d;
}

// One run: its summary and its arrays; the run's error as an exception.
py::tuple run(const py::dict& inputsArg, const std::string& file) {
    RunInputs inputs = inputsOf(inputsArg);
    inputs.resultFile = file;
    RunHistory history;
    SummaryRecorder summary;
    {
        py::gil_scoped_release release;
        HistoryRecorder recorder(history);
        RunObserver* observers[] = {&summary, &recorder};
        RunOptions options;
        options.observers = observers;
        // The inputs beside the result file under its name (r.json for
        // r.cnd), as condotto-run writes them: also after a failed
        // computation, whose file holds the records before the error; not
        // when the file itself failed (the previous one stays).
        const auto writeInputs = [&] {
            if (!file.empty() && std::filesystem::is_regular_file(file))
                writeInputSet(inputs, std::filesystem::path(file).replace_extension(".json").string());
        };
        try {
            runSimulation(inputs, options);
        } catch (const IoError&) {
            throw;
        } catch (const InputError&) {
            throw;
        } catch (...) {
            writeInputs();
            throw;
        }
        writeInputs();
    }
    summary.summary.inputs = inputs;
    summary.summary.inputs.resultFile.clear();
    py::dict h = historyDict(std::move(history));
    return py::make_tuple(summaryDict(summary.summary), h);
}

// A result file's history; its inputs from the input set beside it
// (r.json for r.cnd, written with it) when that set's duct length is the
// file's, else only the length the file holds.
py::dict readFile(const std::string& path) {
    RunHistory history;
    {
        py::gil_scoped_release release;
        history = readHistory(path);
        const std::filesystem::path beside = std::filesystem::path(path).replace_extension(".json");
        std::error_code ec;
        if (std::filesystem::is_regular_file(beside, ec)) {
            try {
                RunInputs set = readInputSet(beside.string());
                if (std::abs(set.length - history.inputs.length) <= 1e-6) {  // [m]
                    set.resultFile = history.inputs.resultFile;
                    history.inputs = set;
                }
            } catch (const CondottoError&) {
                // Not a readable set: the file's own inputs stay.
            }
        }
    }
    return historyDict(std::move(history));
}

// Many cases on the core's thread pool: for each, its summary and (arrays)
// its history or None. The rows of failed cases hold their error.
py::list sweep(const py::list& caseDicts, int threads, bool arrays) {
    std::vector<RunInputs> cases;
    cases.reserve(caseDicts.size());
    for (const py::handle& c : caseDicts) cases.push_back(inputsOf(py::cast<py::dict>(c)));
    std::vector<SweepRow> rows;
    std::vector<RunHistory> histories;
    {
        py::gil_scoped_release release;
        SweepOptions options;
        options.threads = threads;
        if (arrays) options.histories = &histories;
        rows = runSweep(cases, options);
    }
    py::list out;
    for (SweepRow& r : rows) {
        py::object h = py::none();
        if (arrays && r.summary.error.empty()) h = historyDict(std::move(histories[r.index]));
        out.append(py::make_tuple(summaryDict(r.summary), h));
    }
    return out;
}

} // namespace

PYBIND11_MODULE(_condotto, m) {
    m.doc() = "Il nucleo di condotto: un calcolo, la lettura di un file dei risultati, molti calcoli in parallelo.";

    // Most specific last: pybind11 tries the translators newest first.
    static py::exception<CondottoError> condottoError(m, "CondottoError", PyExc_RuntimeError);
    static py::exception<InputError> inputError(m, "InputError", PyExc_ValueError);
    static py::exception<IoError> ioError(m, "IoError", PyExc_OSError);
    py::register_exception_translator([](std::exception_ptr p) {
        try {
            if (p) std::rethrow_exception(p);
        } catch (const InputError& e) {
            inputError(e.what());
        } catch (const IoError& e) {
            ioError(e.what());
        } catch (const CondottoError& e) {
            condottoError(e.what());
        }
    });

    m.def("run", &run, py::arg("inputs"), py::arg("file") = "",
          "Un calcolo: (riepilogo, storia) per gli ingressi dati.");
    m.def("read", &readFile, py::arg("path"), "La storia di un file dei risultati.");
    m.def("sweep", &sweep, py::arg("cases"), py::arg("threads") = 0, py::arg("arrays") = false,
          "Molti calcoli sui core: [(riepilogo, storia o None)] nell'ordine dei casi.");
    m.def("input_set_json", [](const py::dict& d) { return inputSetJson(inputsOf(d)); });
    m.def("default_threads", &defaultThreads);
    m.attr("input_keys") = [] {
        py::list keys;
        for (const InputKey& k : inputKeys) keys.append(k.key);
        return keys;
    }();
}
