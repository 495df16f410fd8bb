// The run driver: checks the inputs, creates the result file, builds a duct
// of constant diameter, fills the plenum and runs 2500 steps of 1/36000 s.
// Each step sets the valve area from the schedule, steps the duct with the
// plenum upstream, takes what crossed the valve out of the plenum, writes one
// record (the time line, then the duct's snapshot) and shows the step to the
// observers. With the writer thread, the step's record is handed to it as a
// copy of its values (RecordRing), and it is formatted and written there.
#include "run/run_simulation.h"
#include "run/observer_sink.h"
#include "run/step_error.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "duct/condotto.h"
#include "duct/initial_sections.h"
#include "duct/time_step.h"
#include "duct/wall_exchange.h"
#include "numeric/cpu_count.h"
#include "numeric/errors.h"
#include "run/discharge_coefficient.h"
#include "run/mesh_positions.h"
#include "run/nc_writer.h"
#include "run/plenum.h"
#include "run/record_ring.h"
#include "run/result_file.h"
#include "run/system_run.h"
#include "run/valve_schedule.h"
#include "numeric/translation.h"

namespace {

// The runs in progress in this process (runs side by side, as a front end's
// own pool may start them, share no step).
std::atomic<int> runsInProgress{0};

struct RunInProgress {
    RunInProgress() { runsInProgress.fetch_add(1, std::memory_order_relaxed); }
    ~RunInProgress() { runsInProgress.fetch_sub(1, std::memory_order_relaxed); }
    RunInProgress(const RunInProgress&) = delete;
    RunInProgress& operator=(const RunInProgress&) = delete;
};

// The threads of a run's step (RunOptions::stepThreads): 0 chooses two or
// three for a duct of at least stepThreadsFromMeshes meshes when it is the
// process's only run, as many as the idle CPUs allow beside the writer
// thread.
int stepThreadsOf(const RunOptions& options, int meshes, bool writerThread) {
    if (options.stepThreads != 0) return options.stepThreads;
    if (meshes < stepThreadsFromMeshes || runsInProgress.load(std::memory_order_relaxed) > 1) return 1;
    const int threads = std::min(maxStepThreads, idleCpus() - (writerThread ? 1 : 0));
    return threads >= 2 ? threads : 1;
}


// A number as the messages show it: up to 6 significant digits.
std::string shortNumber(double v) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, v, std::chars_format::general, 6).ptr;
    return std::string(text, end);
}

// The input that most likely drove a floating-point fault in the middle of
// a run, appended to the message with the step ("" when none stands out).
// Scans over the accepted inputs show two causes: a duct much narrower than
// its meshes (mesh length dx over diameter D above 10), where the explicit
// wall friction of a step outgrows the flow it acts on; and a plenum far
// above the ambient (p above 10), whose waves grow too strong for the
// explicit wave method and its fixed step. (No run below the ambient was
// seen to fail so.) Failing else after steps too long for the mesh (a
// characteristic u + a crossing more than dx in dt: the gas of a hot plenum
// moves faster than the gas at rest the time step is checked against), the
// time step.
std::string withLikelyInput(const std::string& message, const RunInputs& inputs, bool stepTooLong) {
    std::string text = message;
    while (!text.empty() && (text.back() == '.' || text.back() == ' ')) text.pop_back();
    const double dx = inputs.length / meshCountOf(inputs.length, inputs.model.meshLength);  // [m]
    // With a shape, its narrowest diameter (the duct's own is not used).
    double d = inputs.diameter;
    if (!inputs.model.shape.empty()) {
        d = inputs.model.shape.front()[1];
        for (const TablePoint& p : inputs.model.shape) d = std::min(d, p[1]);
    }
    if (dx > 10.0 * d)
        return fillText(coreText("calcolo", "%1: probabilmente il diametro del condotto (%2 mm) è troppo piccolo "
                                            "rispetto alla lunghezza delle mesh (%3 mm)."),
                        {text, shortNumber(d * 1000.0), shortNumber(dx * 1000.0)});
    if (inputs.pressure > 10.0 * inputs.model.ambientPressure)
        return fillText(coreText("calcolo", "%1: probabilmente la pressione iniziale nel plenum (%2 atm) è troppo "
                                            "alta per il metodo di calcolo."),
                        {text, shortNumber(inputs.pressure)});
    if (stepTooLong)
        return fillText(coreText("calcolo", "%1: probabilmente il passo temporale (%2 µs) è troppo lungo per le "
                                            "velocità del gas nelle mesh di %3 mm (avvisi di passo troppo lungo prima "
                                            "dell'errore)."),
                        {text, shortNumber(inputs.model.dt * 1e6), shortNumber(dx * 1000.0)});
    return message;
}

// Rethrows the exception being handled with the step named in its message,
// as the same class (and fault); a floating-point fault also names the
// likely input.
[[noreturn]] void rethrowAtStep(int k, const RunInputs& inputs, bool stepTooLong) {
    ::rethrowAtStep(k, inputs.model.dt,
                    [&](const std::string& text) { return withLikelyInput(text, inputs, stepTooLong); });
}

// The message of the exception being handled.
std::string currentMessage() {
    try {
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return coreText("sistema", "errore sconosciuto");
    }
}

// Every observer's onError with the error about to be raised at step; their
// own errors are dropped so that the run's error is the one that reaches the
// caller.
void tellError(std::span<RunObserver* const> observers, int step, const std::exception_ptr& error) {
    std::string message;
    try {
        std::rethrow_exception(error);
    } catch (...) {
        message = currentMessage();
    }
    for (RunObserver* o : observers) {
        try {
            o->onError(step, message);
        } catch (...) {
        }
    }
}

// Ends a run that the exception being handled stops at step (0: before the
// first step), after records complete steps: the complete records written
// before it replace the result file (with none, the previous file stays as
// it was), and the error is raised with its step.
// A failure of the file itself (the previous result file stays) ends the run
// as it is.
[[noreturn]] void endFailedRun(std::optional<ResultFile>& file, std::span<RunObserver* const> observers,
                               int records, bool started, int step, const RunInputs& inputs, bool stepTooLong) {
    // A write that the file's writer thread had failed before this error
    // ends the run as it would have ended it without the thread.
    std::exception_ptr writeError;
    if (file && !file->failed()) {
        try {
            file->checkWritten();
        } catch (const IoError&) {
            writeError = std::current_exception();
        }
    }
    if (writeError) {
        if (started) {
            tellError(observers, step, writeError);
            endObservers(observers, records, true);
        }
        std::rethrow_exception(writeError);
    }
    const bool fileFailed = file && file->failed();
    if (file && !fileFailed && !file->hasRecord()) {
        // No record complete in the file: the previous result file stays as it was.
        file->abandon();
    } else if (file && !fileFailed) {
        const std::string computation = currentMessage();
        // The complete records written before the error replace the
        // result file.
        try {
            file->dropPartialRecord();
            file->close();
        } catch (const IoError& io) {
            const std::exception_ptr both = std::make_exception_ptr(IoError(
                fillText(coreText("calcolo", "%1 (dopo l'errore del calcolo: %2)"), {io.what(), computation})));
            if (started) {
                tellError(observers, step, both);
                endObservers(observers, records, true);
            }
            std::rethrow_exception(both);
        }
    }
    // A failure of the temporary file (gone now; the previous result
    // file stays) passes as it is, as does an error before the first step.
    std::exception_ptr error = std::current_exception();
    if (!fileFailed && step != 0) {
        try {
            rethrowAtStep(step, inputs, stepTooLong);
        } catch (...) {
            error = std::current_exception();
        }
    }
    if (started) {
        tellError(observers, step, error);
        endObservers(observers, records, true);
    }
    std::rethrow_exception(error);
}

} // namespace

bool runSimulation(const RunInputs& inputs, const RunOptions& options) {
    const RunInProgress inProgress;
    checkInputs(inputs);
    if (inputs.system.given()) return runSystem(inputs, options);
    const RunModel& model = inputs.model;

    // The file is created before the duct; an error anywhere releases the
    // duct and then closes the file.
    std::optional<ResultFile> file;
    if (!inputs.resultFile.empty()) file.emplace(inputs.resultFile, options.writerThread, options.syncFolder);
    // The full result file, an observer before the caller's.
    std::optional<NcWriter> nc;
    if (!options.ncFile.empty())
        nc.emplace(options.ncFile, NcWriteOptions{.compress = options.compressNc,
                                                  .writerThread = options.writerThread,
                                                  .syncFolder = options.syncFolder});
    std::vector<RunObserver*> allObservers;
    if (nc) {
        allObservers.reserve(options.observers.size() + 1);
        allObservers.push_back(&*nc);
        allObservers.insert(allObservers.end(), options.observers.begin(), options.observers.end());
    }
    std::unique_ptr<Tcondotto> duct;
    // With the writer thread, the records are formatted and written there
    // from copies of their values.
    std::optional<RecordRing> ring;
    MeshPositions meshPositions;  // without the ring: the mesh lines' position texts, formed at the first record

    const std::span<RunObserver* const> observers =
        nc ? std::span<RunObserver* const>(allObservers) : options.observers;
    ObserverSink sink(observers);
    const Tcondotto* ductOfSink = nullptr;  // the run's duct, once built
    sink.ducts = std::span<const Tcondotto* const>(&ductOfSink, 1);
    const WarningScope warningScope(&sink);

    int records = 0;       // complete steps written and shown
    bool started = false;  // the observers had onStart
    bool stopped = false;
    try {
        GeometryTable diameters, positions;
        int points = 2;
        if (model.shape.empty()) {
            diameters[1] = inputs.diameter;
            diameters[2] = inputs.diameter;
            positions[1] = 0.0;
            positions[2] = inputs.length;
        } else {
            points = static_cast<int>(model.shape.size());
            for (int j = 1; j <= points; ++j) {
                positions[j] = model.shape[j - 1][0];
                diameters[j] = model.shape[j - 1][1];
            }
        }
        duct = std::make_unique<Tcondotto>(diameters, positions, points, model.friction, model.meshLength,
                                           model.ambientPressure, model.ambientTemperature);
        setInitialSections(*duct, model.sections);
        setWallExchange(*duct, wallExchangeOf(model), model.wallTemperature, model.sections);
        setSchemeForms(*duct, model);
        ductOfSink = duct.get();
        setStepThreads(*duct, stepThreadsOf(options, duct->nMesh, file && options.writerThread));

        Plenum plenum = startPlenum(inputs.gasFlag, inputs.volume, inputs.pressure, model.plenumTemperature);
        double area = 0.0;  // [m2]
        const ValveSchedule schedule(model, valveEndDiameter(inputs));
        const int steps = stepCountOf(inputs);
        const double dt = model.dt;  // [s]
        const OpenEnd atmosphere{model.ambientPressure, model.ambientTemperature};
        const bool withCd = givesDischargeCoefficients(model);

        // The meshes whose left end the sensors read (checked: 1..nMesh).
        const int i1 = sensorMesh(inputs.x1, duct->dx);
        const int i2 = sensorMesh(inputs.x2, duct->dx);

        if (file && options.writerThread) ring.emplace(*file, duct->nMesh);
        else if (file) meshPositions.reserve(duct->nMesh);

        started = true;
        for (RunObserver* o : observers) o->onStart(inputs, *duct);
        for (int k = 1; k <= steps; ++k) {
            sink.step = k;
            area = schedule.areaOfStep(k, area);
            const DischargeCoefficients cd =
                withCd ? dischargeCoefficients(model, schedule.openFraction(area)) : DischargeCoefficients{};
            const EndTransfer valve =
                timeStep(*duct, ValveToPlenum{plenum.pressure, plenum.temperature, plenum.purity, area, cd.in, cd.out,
                                       model.ambientPressure},
                         atmosphere, dt)
                    .left;
            const double dM = valve.mass, dMa = valve.airMass, dE = valve.energy;
            plenumBalance(plenum, dM, dMa, dE);

            const double s1 = duct->mesh[i1].pLeft;
            const double s2 = duct->mesh[i2].pLeft;
            if (ring) {
                ring->push(TimeLineValues{.time = k * dt,
                                          .step = k,
                                          .plenumPressure = plenum.pressure,
                                          .plenumTemperature = plenum.temperature,
                                          .sensor1 = s1,
                                          .sensor2 = s2},
                           *duct);
            } else if (file) {
                writeTimeLine(*file, k * dt, k, plenum.pressure, plenum.temperature, s1, s2);
                writeSnapshot(*duct, meshPositions, *file);
                file->endRecord();
            }

            const StepView view{.step = k,
                                .time = k * dt,
                                .plenum = &plenum,
                                .sensor1 = s1,
                                .sensor2 = s2,
                                .sensorMesh1 = i1,
                                .sensorMesh2 = i2,
                                .valveArea = area,
                                .valveCdIn = cd.in,
                                .valveCdOut = cd.out,
                                .valveMass = dM,
                                .valveAirMass = dMa,
                                .valveEnergy = dE,
                                .duct = duct.get()};
            for (RunObserver* o : observers) o->onStep(view);
            records = k;
            if (options.stopRequest && options.stopRequest->load(std::memory_order_relaxed)) {
                stopped = true;
                break;
            }
        }
        // Every record handed over written; an error met there ends the run.
        if (ring) {
            ring->finish();
            if (ring->error()) std::rethrow_exception(ring->error());
        }
        sink.step = 0;
    } catch (...) {
        int step = sink.step;
        duct.reset();
        // The records handed to the writer thread are written first: an error
        // met there came before this one (or is this one) and ends the run in
        // its place, at the step of its record, as it does without the thread.
        if (ring) {
            ring->finish();
            if (const std::exception_ptr earlier = ring->error()) {
                step = ring->errorStep();
                records = std::min(records, step - 1);
                try {
                    std::rethrow_exception(earlier);
                } catch (...) {
                    endFailedRun(file, observers, records, started, step, inputs, sink.stepTooLong);
                }
            }
        }
        endFailedRun(file, observers, records, started, step, inputs, sink.stepTooLong);
    }

    duct.reset();
    if (file) {
        try {
            file->close();
        } catch (...) {
            tellError(observers, 0, std::current_exception());
            endObservers(observers, records, true);
            throw;
        }
    }
    endObservers(observers, records, false);
    return !stopped;
}

namespace {

RunInputs positionalInputs(const std::string& fileName, int gasFlag, double V, double D, double L, double p,
                           double x1, double x2) {
    return RunInputs{.gasFlag = gasFlag,
                     .volume = V,
                     .diameter = D,
                     .length = L,
                     .pressure = p,
                     .x1 = x1,
                     .x2 = x2,
                     .resultFile = fileName,
                     .model = {},
                     .system = {}};
}

} // namespace

void runSimulation(const std::string& fileName, int gasFlag, double V, double D, double L, double p, double x1,
                   double x2, RunSummary& summary) {
    const RunInputs inputs = positionalInputs(fileName, gasFlag, V, D, L, p, x1, x2);
    SummaryRecorder recorder;
    recorder.summary.inputs = inputs;
    RunObserver* const observers[] = {&recorder};
    try {
        runSimulation(inputs, RunOptions{.observers = observers});
    } catch (const std::exception& e) {
        summary = recorder.summary;
        summary.error = e.what();
        throw;
    }
    summary = recorder.summary;
}

void runSimulation(const std::string& fileName, int gasFlag, double V, double D, double L, double p, double x1,
                   double x2) {
    runSimulation(positionalInputs(fileName, gasFlag, V, D, L, p, x1, x2));
}
