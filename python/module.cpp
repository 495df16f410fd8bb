// condotto._condotto: the core seen from Python. Inputs come as dicts keyed
// by the input-set keys; a run's history comes back as numpy arrays that
// take over the history's vectors (no copy); summaries as flat dicts. The GIL
// is released while the core computes or reads. The core's errors become the
// exceptions of condotto._errors, their messages in the language of the
// environment (English under an English locale), as in the command-line tools.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <atomic>
#include <charconv>
#include <cstdio>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <future>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "i18n/language.h"
#include "numeric/cpu_count.h"
#include "numeric/errors.h"
#include "numeric/translation.h"
#include "run/duct_history.h"
#include "run/input_set.h"
#include "run/result_file_name.h"
#include "run/run_history.h"
#include "run/run_simulation.h"
#include "run/run_summary.h"
#include "sweep/sweep_runner.h"

namespace py = pybind11;

namespace {

// A key that is no input: raised in Python as condotto.UnknownInputError,
// an InputError that is also the TypeError of an unexpected keyword.
class UnknownInput : public InputError {
public:
    using InputError::InputError;
};

// The gas by its Italian name ("aria", "scarico", as the input sets write
// it) or its English one ("air", "exhaust").
std::optional<int> gasOf(const std::string& name) {
    if (name == "air") return gasByName("aria");
    if (name == "exhaust") return gasByName("scarico");
    return gasByName(name);
}

// The vector moved into a capsule that the array keeps alive.
template <typename T>
py::array_t<T> toArray(std::vector<T>&& v, std::vector<py::ssize_t> shape) {
    auto* owner = new std::vector<T>(std::move(v));
    py::capsule free(owner, [](void* p) { delete static_cast<std::vector<T>*>(p); });
    return py::array_t<T>(shape, owner->data(), free);
}

// The text a user typed, as Python shows it: True, b'2', 'abc'.
std::string reprOf(const py::handle& v) { return py::cast<std::string>(py::repr(v)); }

// The keys a dict may hold: "gas, volume_l, ..., steps, ..., valve.open_ms,
// ..., shape, valve".
std::string knownKeys() {
    std::string keys = "gas";
    for (const InputKey& k : allInputKeys) keys += std::string(", ") + k.key;
    return keys + ", shape, valve";
}

// v as a number, or nothing. Python's bool is an int and bytes convert
// with float() (b"2" is 2.0): neither is a number a user means, nor is a
// string, None or numpy's bool; any other value that float() takes is
// (int, float, numpy's numbers, Fraction, Decimal).
std::optional<double> numberOf(const py::handle& v) {
    if (v.is_none() || PyBool_Check(v.ptr()) || PyUnicode_Check(v.ptr()) || PyBytes_Check(v.ptr()) ||
        PyByteArray_Check(v.ptr()) || PyMemoryView_Check(v.ptr()))
        return std::nullopt;
    const std::string type = py::cast<std::string>(py::type::of(v).attr("__name__"));
    if (type == "bool_" || type == "bool") return std::nullopt;
    const double value = PyFloat_AsDouble(v.ptr());
    if (value == -1.0 && PyErr_Occurred()) {
        PyErr_Clear();
        return std::nullopt;
    }
    return value;
}

// "cases[0]: " before a message, or nothing.
std::string prefixOf(const std::string& where) { return where.empty() ? std::string() : where + ": "; }

// A value given for a table or an object of the input set (a shape, the
// valve's dict, a lift curve) as JSON text, to be read as an input set
// reads it: lists and tuples (numpy arrays through tolist()) as arrays,
// dicts with text keys as objects, texts, numbers as the shortest decimal
// of their double, bools as true/false (which the set then refuses as no
// number). Refused here, naming the key: None, a number that is not finite
// (JSON has none), anything else.
void appendJson(std::string& out, const py::handle& v, const std::string& key, const std::string& where, int depth) {
    const auto refuse = [&](const std::string& why) {
        throw InputError(fillText(coreText("python", "%1%2: il valore %3 non è ammesso: %4."),
                                  {prefixOf(where), key, reprOf(v), why}),
                         key);
    };
    if (depth > maxInputSetDepth) refuse(coreText("python", "troppi livelli annidati"));
    if (py::hasattr(v, "tolist") && !py::isinstance<py::str>(v)) {
        appendJson(out, v.attr("tolist")(), key, where, depth);
        return;
    }
    if (PyBool_Check(v.ptr())) {
        out += v.ptr() == Py_True ? "true" : "false";
    } else if (py::isinstance<py::str>(v)) {
        const std::string text = py::cast<std::string>(v);
        out += '"';
        for (const char c : text) {
            if (c == '"' || c == '\\') out += '\\';
            if (static_cast<unsigned char>(c) < 0x20) {
                char code[8];
                std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
                out += code;
                continue;
            }
            out += c;
        }
        out += '"';
    } else if (py::isinstance<py::dict>(v)) {
        out += '{';
        bool first = true;
        for (const auto& [k, inner] : py::reinterpret_borrow<py::dict>(v)) {
            if (!py::isinstance<py::str>(k)) refuse(coreText("python", "le chiavi di un dizionario sono testi"));
            if (!first) out += ',';
            first = false;
            appendJson(out, k, key, where, depth + 1);
            out += ':';
            appendJson(out, inner, key + "." + py::cast<std::string>(k), where, depth + 1);
        }
        out += '}';
    } else if (py::isinstance<py::list>(v) || py::isinstance<py::tuple>(v)) {
        out += '[';
        bool first = true;
        for (const py::handle item : py::reinterpret_borrow<py::sequence>(v)) {
            if (!first) out += ',';
            first = false;
            appendJson(out, item, key, where, depth + 1);
        }
        out += ']';
    } else if (const std::optional<double> number = numberOf(v)) {
        if (!std::isfinite(*number)) refuse(coreText("python", "scrivere un numero finito"));
        char text[32];
        out.append(text, std::to_chars(text, text + sizeof text, *number).ptr);
    } else {
        refuse(coreText("python", "scrivere numeri, elenchi di coppie [a, b] o un dizionario come nell'insieme di "
                                  "ingressi"));
    }
}

// A system of ducts (a dict with "ducts"): the whole dict read as its input
// set is, on top of the defaults; no result file.
RunInputs systemInputsOf(const py::dict& d, const std::string& where) {
    std::string json = "{";
    for (const auto& [k, v] : d) {
        const std::string key = py::isinstance<py::str>(k) ? py::cast<std::string>(k) : reprOf(k);
        if (json.size() > 1) json += ',';
        appendJson(json, py::str(key), key, where, 0);
        json += ':';
        appendJson(json, v, key, where, 1);
    }
    json += '}';
    RunInputs base;
    base.resultFile.clear();
    try {
        return parseInputSet(json, base);
    } catch (const InputError& e) {
        throw InputError(prefixOf(where) + e.what(), e.key());
    }
}

// A dict of input keys (and "gas") on top of the defaults; no result file.
// The scalar keys of the table take a number each, the valve's also by
// their dotted key ("valve.open_ms", as the case files and the summary
// write them); "shape", "valve" and any other key of the input set take
// what the set holds there (a list of pairs, a dict), read as the set
// reads it.
RunInputs inputsOf(const py::handle& d, const std::string& where) {
    if (!py::isinstance<py::dict>(d))
        throw InputError(fillText(coreText("python", "%1: il valore %2 non è un dizionario di ingressi: scrivere "
                                                     "per esempio {\"length_mm\": 3000}."),
                                  {where, reprOf(d)}));
    if (py::reinterpret_borrow<py::dict>(d).contains("ducts")) return systemInputsOf(py::reinterpret_borrow<py::dict>(d), where);
    RunInputs in;
    in.resultFile.clear();
    for (const auto& [k, v] : py::reinterpret_borrow<py::dict>(d)) {
        const std::string key = py::isinstance<py::str>(k) ? py::cast<std::string>(k) : reprOf(k);
        if (key == "gas") {
            const std::optional<int> flag =
                py::isinstance<py::str>(v) ? gasOf(py::cast<std::string>(v)) : std::nullopt;
            if (!flag)
                throw InputError(fillText(coreText("python", "%1gas: il valore %2 non è ammesso: scrivere \"aria\" "
                                                             "(\"air\") oppure \"scarico\" (\"exhaust\")."),
                                          {prefixOf(where), reprOf(v)}),
                                 "gas");
            in.gasFlag = *flag;
            continue;
        }
        const InputKey* ik = py::isinstance<py::str>(k) ? findInputKey(key) : nullptr;
        const bool text = py::isinstance<py::str>(k);
        // None for a table: none given (as inputsDict gives it back).
        if (!ik && text && v.is_none() && (key == "shape" || key == "valve.lift")) {
            if (key == "shape") {
                in.model.shape.clear();
            } else {
                in.model.valve.lift.clear();
                in.model.valve.liftFile.clear();
            }
            continue;
        }
        const bool table = py::isinstance<py::dict>(v) || py::isinstance<py::list>(v) || py::isinstance<py::tuple>(v) ||
                           (py::hasattr(v, "tolist") && !numberOf(v));
        if (text && (table || (!ik && (key.find('.') != std::string::npos || key == "shape" || key == "valve")))) {
            // A table or an object, read as the input set reads it (a
            // dotted key "valve.lift" as {"valve": {"lift": ...}}), a
            // lift_file from the working folder; a list for a key of the
            // table whose set also takes a table in its place.
            const std::size_t dot = key.find('.');
            std::string json = "{";
            appendJson(json, py::str(key.substr(0, dot)), key, where, 0);
            json += ':';
            if (dot != std::string::npos) {
                json += '{';
                appendJson(json, py::str(key.substr(dot + 1)), key, where, 0);
                json += ':';
            }
            appendJson(json, v, key, where, 1);
            json += dot != std::string::npos ? "}}" : "}";
            try {
                in = parseInputSet(json, in);
            } catch (const InputError& e) {
                throw InputError(prefixOf(where) + e.what(), e.key());
            }
            continue;
        }
        if (!ik)
            throw UnknownInput(fillText(coreText("python", "%1l'ingresso %2 non esiste: le chiavi ammesse sono %3."),
                                      {prefixOf(where), py::isinstance<py::str>(k) ? "\"" + key + "\"" : key,
                                       knownKeys()}),
                             key);
        const std::optional<double> value = numberOf(v);
        if (!value) {
            char example[32];
            *std::to_chars(example, example + sizeof example - 1, keyValue(RunInputs{}, *ik)).ptr = '\0';
            throw InputError(fillText(coreText("python", "%1%2 (%3): il valore %4 non è un numero: scrivere un "
                                                         "numero in %5, per esempio %6."),
                                      {prefixOf(where), key, inputLabel(*ik), reprOf(v), *ik->unit ? ik->unit : "-",
                                       example}),
                             key);
        }
        setInputValue(in, *ik, *value);
    }
    return in;
}

// The cases of a sweep: a list or tuple of dicts (the Python side has
// already turned a DataFrame into one), each refused with its position.
std::vector<RunInputs> casesOf(const py::handle& caseList) {
    if (!py::isinstance<py::list>(caseList) && !py::isinstance<py::tuple>(caseList))
        throw InputError(fillText(coreText("python", "cases: il valore %1 non è un elenco di casi: scrivere un "
                                                     "elenco di dizionari di ingressi, come [{\"length_mm\": 1000}, "
                                                     "{\"length_mm\": 2000}], o un DataFrame di pandas."),
                                  {reprOf(caseList)}));
    const py::sequence seq = py::reinterpret_borrow<py::sequence>(caseList);
    std::vector<RunInputs> cases;
    cases.reserve(seq.size());
    for (std::size_t i = 0; i < seq.size(); ++i)
        cases.push_back(inputsOf(seq[i], "cases[" + std::to_string(i) + "]"));
    return cases;
}

// The threads of a sweep: an int from 0 (one per CPU this process may use)
// to maxWorkerThreads.
int threadsOf(const py::handle& v) {
    // An int or what stands for one (numpy's integers), not a bool.
    const std::string type = py::cast<std::string>(py::type::of(v).attr("__name__"));
    if (PyIndex_Check(v.ptr()) && !PyBool_Check(v.ptr()) && type != "bool_") {
        const py::int_ index = py::reinterpret_steal<py::int_>(PyNumber_Index(v.ptr()));
        int overflow = 0;
        const long long n = index ? PyLong_AsLongLongAndOverflow(index.ptr(), &overflow) : -1;
        if (!index) PyErr_Clear();
        if (overflow == 0 && n >= 0 && n <= maxWorkerThreads) return static_cast<int>(n);
    }
    throw InputError(fillText(coreText("python", "threads: il valore %1 non è ammesso: scrivere un intero da 0 (uno "
                                                 "per CPU disponibile) a %2."),
                              {reprOf(v), std::to_string(maxWorkerThreads)}),
                     "threads");
}

// A table in the units of its key: [(a, b), ...].
py::list tableList(const std::vector<TablePoint>& table, double firstToKey, double secondToKey) {
    py::list points;
    for (const TablePoint& p : table) points.append(py::make_tuple(p[0] * firstToKey, p[1] * secondToKey));
    return points;
}

// Every input by key: the scalar keys of the table (the valve's dotted, as
// the sweep table writes them), "shape" [(x_mm, d_mm), ...] and
// "valve.lift" [(t_ms, fraction), ...] (None when not given). An input the
// history does not know (a result file holds only the length) is None, the
// gas too, and so is every model input of such a history.
py::dict inputsDict(const RunInputs& in) {
    py::dict d;
    d["gas"] = in.gasFlag == 0 || in.gasFlag == 1 ? py::object(py::str(gasName(in.gasFlag))) : py::none();
    const bool modelKnown = std::isfinite(in.volume);
    for (const InputKey& key : allInputKeys) {
        const double v = keyValue(in, key);
        const bool known = !std::isnan(v) && (modelKnown || key.field != nullptr);
        d[key.key] = known ? py::object(py::float_(v)) : py::none();
    }
    d["shape"] = modelKnown && !in.model.shape.empty() ? py::object(tableList(in.model.shape, 1000.0, 1000.0))
                                                       : py::none();
    d["valve.lift"] = modelKnown && !in.model.valve.lift.empty()
                          ? py::object(tableList(in.model.valve.lift, 1000.0, 1.0))
                          : py::none();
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
    // Each cycle's peak at each sensor for a repeated valve: [[sensor 1's],
    // [sensor 2's]], empty lists for a single pulse.
    py::list cycles;
    for (const std::vector<double>& peaks : s.cyclePeaks) cycles.append(py::cast(peaks));
    d["cycle_peaks"] = cycles;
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

// One run: its summary and its arrays. A refused input and a failure of
// the result file raise; an error of the computation (a floating-point
// fault, an index out of range) returns the summary with its error and the
// history of the steps completed before it, for the Python side to raise
// with that partial result attached.
py::tuple run(const py::dict& inputsArg, const std::optional<std::string>& fileArg) {
    RunInputs inputs = inputsOf(inputsArg, "");
    // None writes no file; an empty name is refused as condotto-run refuses it.
    if (fileArg && fileArg->empty())
        throw InputError(std::string("file: ") + coreText("python", "il nome del file dei risultati è vuoto."),
                         "file");
    const std::string file = fileArg.value_or("");
    // The same refusal as condotto-run --file: a result file named *.json
    // would be replaced by the input set written beside it.
    try {
        if (!file.empty()) checkResultFileName(file);
    } catch (const InputError& e) {
        throw InputError(std::string("file: ") + e.what(), "file");
    }
    inputs.resultFile = file;
    // A refused input names its key before the check's message:
    // "friction: Coefficiente d'attrito alla parete: valore letto -1; ...".
    try {
        checkInputs(inputs);
    } catch (const InputError& e) {
        throw InputError(e.key().empty() ? std::string(e.what()) : e.key() + ": " + e.what(), e.key());
    }
    RunHistory history;
    SummaryRecorder summary;
    {
        py::gil_scoped_release release;
        HistoryRecorder recorder(history);
        RunObserver* observers[] = {&summary, &recorder};
        RunOptions options;
        options.observers = observers;
        // The file formatted and written on a thread of its own, as
        // condotto-run writes it, when the process has a second CPU for it.
        options.writerThread = !file.empty() && availableCpus() > 1;
        // A long duct's step shared among threads where the machine has
        // idle CPUs for them, as condotto-run does (the same results).
        options.stepThreads = 0;
        // The inputs beside the result file under its name (r.json for
        // r.cnd), as condotto-run writes them: also after a failed
        // computation, whose file holds the records before the error; not
        // when the file itself failed (the previous one stays).
        const auto writeInputs = [&] {
            if (!file.empty() && std::filesystem::is_regular_file(file))
                writeInputSet(inputs, inputSetBeside(file));
        };
        try {
            runSimulation(inputs, options);
        } catch (const IoError&) {
            throw;
        } catch (const InputError&) {
            throw;
        } catch (const CondottoError& e) {
            summary.summary.error = e.what();
            writeInputs();
        } catch (...) {
            writeInputs();
            throw;
        }
        if (summary.summary.error.empty()) writeInputs();
    }
    summary.summary.inputs = inputs;
    summary.summary.inputs.resultFile.clear();
    py::dict h = historyDict(std::move(history));
    return py::make_tuple(summaryDict(summary.summary), h);
}

// A result file's history; its inputs from the input set beside it
// (r.json for r.cnd, written with it) when that set's duct length is the
// file's, else only the length the file holds.
py::dict readFile(const std::string& path, const std::string& duct) {
    RunHistory history;
    {
        py::gil_scoped_release release;
        history = readDuctHistory(path, duct);
        const std::filesystem::path beside = inputSetBeside(path);
        std::error_code ec;
        // A full result file (.nc) holds its inputs itself (gasFlag known).
        if (history.inputs.gasFlag < 0 && std::filesystem::is_regular_file(beside, ec)) {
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
//
// Ctrl-C: the pool runs on a thread of its own while this one, holding the
// GIL a moment every 100 ms, lets Python run its signal handlers. On
// KeyboardInterrupt no further case starts; the cases already running end,
// and the rows of the cases done (the first ones, in case order) are
// returned with a RuntimeWarning that says the sweep was interrupted, as
// condotto-sweep writes the rows done. Any other exception of a signal
// handler is raised once the running cases have ended.
py::list sweep(const py::object& caseList, const py::object& threadsArg, bool arrays, const py::object& progress) {
    const std::vector<RunInputs> cases = casesOf(caseList);
    const int threads = threadsOf(threadsArg);
    std::vector<SweepRow> rows;
    std::vector<RunHistory> histories;
    std::atomic<bool> stop{false};
    // The pool's count of cases done and failed, shown to progress(done,
    // total, failed) from this thread (the one that holds the GIL) at each
    // poll where it changed.
    std::atomic<std::size_t> done{0}, failed{0};
    std::size_t shown = static_cast<std::size_t>(-1);
    const auto report = [&] {
        const std::size_t d = done.load();
        if (progress.is_none() || d == shown) return;
        shown = d;
        progress(d, cases.size(), failed.load());
    };
    std::optional<py::error_already_set> signalError;
    {
        SweepOptions options;
        options.threads = threads;
        options.stopRequest = &stop;
        if (arrays) options.histories = &histories;
        options.progress = [&](const SweepProgress& p) {
            failed.store(p.failed);
            done.store(p.done);
        };
        std::future<std::vector<SweepRow>> pool;
        {
            py::gil_scoped_release release;
            pool = std::async(std::launch::async, [&] { return runSweep(cases, options); });
        }
        for (;;) {
            std::future_status status;
            {
                py::gil_scoped_release release;
                status = pool.wait_for(std::chrono::milliseconds(100));
            }
            if (status == std::future_status::ready) break;
            if (signalError) continue;
            if (PyErr_CheckSignals() != 0) {
                stop.store(true);
                signalError.emplace();  // takes the pending exception
                continue;
            }
            // An exception of the callback stops the sweep as Ctrl-C does
            // and is raised once the running cases have ended.
            try {
                report();
            } catch (py::error_already_set& e) {
                stop.store(true);
                signalError.emplace(std::move(e));
            }
        }
        py::gil_scoped_release release;
        rows = pool.get();
    }
    if (signalError) {
        if (!signalError->matches(PyExc_KeyboardInterrupt)) throw *signalError;
        const std::string message =
            fillText(rows.size() == 1
                         ? coreText("python", "condotto.sweep interrotto da Ctrl-C: %1 caso su %2 calcolato; la riga "
                                              "restituita è quella del primo caso.")
                         : coreText("python", "condotto.sweep interrotto da Ctrl-C: %1 casi su %2 calcolati; le righe "
                                              "restituite sono quelle dei primi %1 casi."),
                     {std::to_string(rows.size()), std::to_string(cases.size())});
        if (PyErr_WarnEx(PyExc_RuntimeWarning, message.c_str(), 2) != 0) throw py::error_already_set();
    } else {
        report();  // the last count, once every case has ended
    }
    // With arrays, every row has its history: a failed case the steps it
    // completed (none for a case refused before it started).
    py::list out;
    for (SweepRow& r : rows) {
        py::object h = py::none();
        if (arrays) h = historyDict(std::move(histories[r.index]));
        out.append(py::make_tuple(summaryDict(r.summary), h));
    }
    return out;
}

} // namespace

#include "python/optimize_bindings.h"

PYBIND11_MODULE(_condotto, m) {
    m.doc() = "The core of condotto: one run, the reading of a result file, many runs in parallel.";

    // The texts of the core in the language of the environment, as the
    // command-line tools choose it: English under an English LC_ALL,
    // LC_MESSAGES or LANG, Italian otherwise.
    installLanguage(languageFromEnvironment());
    m.attr("__version__") = CONDOTTO_VERSION;

    // The core's errors as the exceptions of condotto._errors, each also the
    // Python exception it stands for (ValueError, TypeError, OSError,
    // RuntimeError). Most specific first.
    py::register_exception_translator([](std::exception_ptr p) {
        const auto raise = [](const char* name, const py::tuple& args) {
            const py::object type = py::module_::import("condotto._errors").attr(name);
            const py::object error = type(*args);
            PyErr_SetObject(type.ptr(), error.ptr());
        };
        try {
            if (p) std::rethrow_exception(p);
        } catch (const UnknownInput& e) {
            raise("UnknownInputError", py::make_tuple(e.what(), e.key()));
        } catch (const InputError& e) {
            raise("InputError", py::make_tuple(e.what(), e.key()));
        } catch (const IoError& e) {
            raise("IoError", py::make_tuple(e.what()));
        } catch (const CondottoError& e) {
            raise("CondottoError", py::make_tuple(e.what()));
        }
    });

    m.def("run", &run, py::arg("inputs"), py::arg("file") = py::none(),
          "One run: (summary, history) of the inputs given.");
    m.def("read", &readFile, py::arg("path"), py::arg("duct") = std::string(),
          "The history of a result file; duct: a duct of a system's results (\"\": the file's first).");
    m.def("sweep", &sweep, py::arg("cases"), py::arg("threads") = py::int_(0), py::arg("arrays") = false,
          py::arg("progress") = py::none(),
          "Many runs on this machine's cores: [(summary, history or None)] in case order.");
    m.def("input_set_json", [](const py::dict& d) { return inputSetJson(inputsOf(d, "")); });
    m.def("check_cases", [](const py::object& cases, const py::object& threads) {
        casesOf(cases);
        threadsOf(threads);
    }, "Refuses, with sweep's message, cases or threads that sweep refuses.");
    m.def("default_threads", &defaultThreads);
    addOptimiseBindings(m);
    m.attr("input_keys") = [] {
        py::list keys;
        for (const InputKey& k : allInputKeys) keys.append(k.key);
        return keys;
    }();
    // The key table as Python sees it: key -> (caption, unit, default in the
    // key's unit, command-line option); a 0 default of a "by the model" key
    // is None.
    m.def("input_table", [] {
        py::dict table;
        const RunInputs defaults;
        for (const InputKey& k : allInputKeys) {
            const double v = keyValue(defaults, k);
            table[k.key] = py::make_tuple(inputLabel(k), k.unit, k.zeroDefault && v == 0.0 ? py::object(py::none())
                                                                                           : py::object(py::float_(v)),
                                          k.option ? py::object(py::str(k.option)) : py::object(py::none()));
        }
        return table;
    });
}
