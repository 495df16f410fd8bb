// The run driver of a system of ducts. Before the first step: the result
// files (one a duct), then the network: each duct from its diameter or shape
// with its friction and mesh length, set to its initial sections and given
// its wall; each end's condition; the junctions; the plenums. Each step k:
//   1. every valve end takes its area of step k from its schedule and its
//      discharge coefficients, and sees its plenum as the step starts;
//   2. the network steps every duct with dt (networkStep);
//   3. each plenum balances what crossed all its valve ends, summed:
//        dM = sum of the ends' masses into the ducts, likewise dMa and dE
//      (run/plenum.h, with R and cv of the plenum before the step);
//   4. every duct's file gets the step's record, then the observers the step.
#include "run/system_run.h"
#include "run/observer_sink.h"
#include "run/step_error.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "duct/initial_sections.h"
#include "duct/junction.h"
#include "duct/network.h"
#include "duct/wall_exchange.h"
#include "numeric/errors.h"
#include "numeric/translation.h"
#include "run/discharge_coefficient.h"
#include "run/input_set.h"
#include "run/mesh_positions.h"
#include "run/nc_writer.h"
#include "run/plenum.h"
#include "run/result_file.h"
#include "run/result_file_name.h"
#include "run/stream_path.h"
#include "run/valve_schedule.h"

namespace {

DuctSide sideOf(EndSide side) { return side == EndSide::left ? DuctSide::left : DuctSide::right; }

int ductIndex(const SystemInput& system, const std::string& name) {
    for (std::size_t i = 0; i < system.ducts.size(); ++i)
        if (system.ducts[i].name == name) return static_cast<int>(i);
    return -1;
}

std::unique_ptr<Tcondotto> buildDuct(const RunInputs& inputs, const DuctInput& d) {
    GeometryTable diameters, positions;
    int points = 2;
    if (d.shape.empty()) {
        diameters[1] = diameters[2] = d.diameter;
        positions[1] = 0.0;
        positions[2] = d.length;
    } else {
        points = static_cast<int>(d.shape.size());
        for (int j = 1; j <= points; ++j) {
            positions[j] = d.shape[j - 1][0];
            diameters[j] = d.shape[j - 1][1];
        }
    }
    const RunModel& model = inputs.model;
    auto duct = std::make_unique<Tcondotto>(diameters, positions, points, d.friction.value_or(model.friction),
                                            d.meshLength.value_or(model.meshLength), model.ambientPressure,
                                            model.ambientTemperature);
    setInitialSections(*duct, d.sections);
    // The scheme's corrected forms hold for every duct of the system.
    setSchemeForms(*duct, model);
    if (d.wall)
        setWallExchange(*duct,
                        WallExchange{.model = d.wall->colburn ? WallModel::colburn : WallModel::given,
                                     .h = d.wall->colburn ? 0.0 : d.wall->h,
                                     .prandtl = model.wallPrandtl},
                        d.wall->temperature, d.sections);
    return duct;
}

// The condition of an end that is neither a valve (set each step) nor a
// junction port (set by addJunction).
EndCondition fixedEnd(const RunInputs& inputs, const EndInput& e) {
    const RunModel& m = inputs.model;
    switch (e.kind) {
    case EndKind::open:
        return OpenEnd{e.pressure.value_or(m.ambientPressure), e.temperature.value_or(m.ambientTemperature),
                       e.inflowLoss};
    case EndKind::closed:
        return ClosedEnd{};
    case EndKind::reservoir:
        return Reservoir{*e.pressure, *e.temperature, e.gasFlag.value_or(inputs.gasFlag) == 0 ? 0.0 : 1.0};
    case EndKind::anechoic:
        return Anechoic{e.pressure.value_or(m.ambientPressure), e.temperature.value_or(m.ambientTemperature)};
    case EndKind::valve:
    case EndKind::junction:
        break;
    }
    return ClosedEnd{};
}

// A valve end of the run: where it is, its plenum, its own model (the
// system's with the end's valve and discharge coefficients: the schedule
// keeps a reference to it) and its schedule.
struct ValveEnd {
    int duct = 0;
    DuctSide side = DuctSide::left;
    int plenum = 0;
    std::unique_ptr<RunModel> model;
    std::unique_ptr<ValveSchedule> schedule;
    bool withCd = false;
    double area = 0;  // [m2]
    DischargeCoefficients cd;
};

// The duct's diameter at one end [m].
double endDiameter(const DuctInput& d, EndSide side) {
    if (d.shape.empty()) return d.diameter;
    return side == EndSide::left ? d.shape.front()[1] : d.shape.back()[1];
}

// The inputs that the observers take for the single duct of a run: the
// first duct, the first plenum, the first two sensors.
RunInputs shownInputs(const RunInputs& inputs) {
    RunInputs shown = inputs;
    const SystemInput& s = inputs.system;
    const DuctInput& d = s.ducts.front();
    shown.length = d.length;
    shown.diameter = endDiameter(d, EndSide::left);
    shown.model.shape = d.shape;
    shown.model.meshLength = d.meshLength.value_or(inputs.model.meshLength);
    shown.model.friction = d.friction.value_or(inputs.model.friction);
    if (!s.plenums.empty()) {
        const PlenumInput& p = s.plenums.front();
        shown.volume = p.volume;
        shown.pressure = p.pressure;
        shown.model.plenumTemperature = p.temperature;
        shown.gasFlag = p.gasFlag.value_or(inputs.gasFlag);
    } else {
        shown.pressure = inputs.model.ambientPressure;
    }
    const auto sensorX = [&](std::size_t i) {
        return i < s.sensors.size() && s.sensors[i].duct == d.name ? s.sensors[i].x : d.length;
    };
    shown.x1 = sensorX(0);
    shown.x2 = sensorX(1);
    return shown;
}

// The plenum columns of the time line without a plenum: the gas of the
// first duct's mesh 1.
Plenum meshAsPlenum(const Tmesh& m) {
    return Plenum{m.pressure, m.temperature, m.mass, m.purity, m.gasR, m.cv, m.volume};
}

struct SensorPlace {
    int duct = 0;
    int mesh = 1;
};

} // namespace

std::vector<std::string> systemResultFiles(const std::string& resultFile, const SystemInput& system) {
    std::vector<std::string> files(system.ducts.size());
    if (resultFile.empty() || files.empty()) return files;
    files[0] = resultFile;
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(resultFile, ec);
    if (isProcessStream(resultFile) || (fs::exists(status) && !fs::is_regular_file(status))) return files;
    const fs::path path(resultFile);
    for (std::size_t i = 1; i < files.size(); ++i) {
        fs::path other = path;
        other.replace_filename(path.stem().string() + "." + system.ducts[i].name + path.extension().string());
        files[i] = other.string();
    }
    return files;
}

std::vector<std::string> resultFilesOf(const std::string& resultFile) {
    try {
        const RunInputs inputs = readInputSet(inputSetBeside(resultFile));
        if (inputs.system.given()) return systemResultFiles(resultFile, inputs.system);
    } catch (const CondottoError&) {
    }
    return {resultFile};
}

bool runSystem(const RunInputs& inputs, const RunOptions& options) {
    const SystemInput& system = inputs.system;
    const RunModel& model = inputs.model;
    const std::size_t n = system.ducts.size();

    // The files are created before the ducts; an error anywhere releases
    // the ducts and then ends the files.
    std::vector<std::unique_ptr<ResultFile>> files(n);
    const std::vector<std::string> names = systemResultFiles(inputs.resultFile, system);
    for (std::size_t i = 0; i < n; ++i)
        if (!names[i].empty()) files[i] = std::make_unique<ResultFile>(names[i], false, options.syncFolder);
    // The full result file of every duct, an observer before the caller's.
    std::optional<NcWriter> nc;
    std::vector<RunObserver*> allObservers;
    if (!options.ncFile.empty()) {
        NcWriteOptions ncOptions{.compress = options.compressNc, .writerThread = false, .syncFolder = options.syncFolder};
        for (const DuctInput& d : system.ducts) ncOptions.ductNames.push_back(d.name);
        nc.emplace(options.ncFile, std::move(ncOptions));
        allObservers.reserve(options.observers.size() + 1);
        allObservers.push_back(&*nc);
        allObservers.insert(allObservers.end(), options.observers.begin(), options.observers.end());
    }
    const std::span<RunObserver* const> observers =
        nc ? std::span<RunObserver* const>(allObservers) : options.observers;
    Network network;
    std::vector<MeshPositions> positions(n);

    ObserverSink sink(observers);
    const WarningScope warningScope(&sink);
    std::vector<const Tcondotto*> ducts(n, nullptr);
    sink.ducts = ducts;

    int records = 0;
    bool started = false, stopped = false;
    const double dt = model.dt;  // [s]
    try {
        // The ducts and their ends.
        std::vector<EndKind> kinds(2 * n, EndKind::junction);
        for (std::size_t i = 0; i < n; ++i) {
            const DuctInput& d = system.ducts[i];
            NetworkDuct nd;
            nd.duct = buildDuct(inputs, d);
            for (EndSide side : {EndSide::left, EndSide::right}) {
                const EndInput* e = findEnd(system, EndRef{d.name, side});
                EndCondition& end = side == EndSide::left ? nd.left : nd.right;
                if (e) {
                    end = fixedEnd(inputs, *e);
                    kinds[2 * i + (side == EndSide::left ? 0 : 1)] = e->kind;
                }
            }
            network.ducts.push_back(std::move(nd));
            ducts[i] = network.ducts.back().duct.get();
            positions[i].reserve(ducts[i]->nMesh);
        }
        for (const JunctionInput& j : system.junctions) {
            std::vector<DuctEnd> ports;
            for (const EndRef& p : j.ports) ports.push_back(DuctEnd{ductIndex(system, p.duct), sideOf(p.side)});
            const JunctionModel junctionModel =
                *junctionModelOf(j.model.empty() ? junctionModels().front() : j.model);
            addJunction(network, junctionModel, std::move(ports), j.losses);
        }
        checkNetwork(network);

        // The plenums and the valve ends.
        std::vector<Plenum> plenums;
        for (const PlenumInput& p : system.plenums)
            plenums.push_back(startPlenum(p.gasFlag.value_or(inputs.gasFlag), p.volume, p.pressure, p.temperature));
        std::vector<ValveEnd> valves;
        for (const EndInput& e : system.ends) {
            if (e.kind != EndKind::valve) continue;
            ValveEnd v;
            v.duct = ductIndex(system, e.end.duct);
            v.side = sideOf(e.end.side);
            v.plenum = static_cast<int>(std::find_if(system.plenums.begin(), system.plenums.end(),
                                                     [&](const PlenumInput& p) { return p.name == e.plenum; }) -
                                        system.plenums.begin());
            v.model = std::make_unique<RunModel>(model);
            v.model->valve = e.valve;
            v.model->cdIn = e.cdIn;
            v.model->cdOut = e.cdOut;
            v.model->cdInTable = e.cdInTable;
            v.model->cdOutTable = e.cdOutTable;
            v.schedule = std::make_unique<ValveSchedule>(*v.model, endDiameter(system.ducts[v.duct], e.end.side));
            v.withCd = givesDischargeCoefficients(*v.model);
            valves.push_back(std::move(v));
        }
        // What crossed the valve ends into the ducts in a step, by plenum.
        std::vector<EndTransfer> intoDucts(plenums.size());

        // The sensors of the time line.
        SensorPlace sensors[2];
        for (std::size_t s = 0; s < 2 && s < system.sensors.size(); ++s) {
            const int d = ductIndex(system, system.sensors[s].duct);
            sensors[s] = {d, sensorMesh(system.sensors[s].x, ducts[d]->dx)};
        }

        const int steps = stepCountOf(inputs);
        const RunInputs shown = shownInputs(inputs);
        Plenum shownPlenum = plenums.empty() ? meshAsPlenum(ducts[0]->mesh[1]) : plenums.front();
        const SystemStepView systemView{.ducts = ducts,
                                        .transfers = network.transfers,
                                        .endKinds = kinds,
                                        .plenums = plenums};
        started = true;
        for (RunObserver* o : observers) o->onStart(shown, *ducts[0]);
        for (RunObserver* o : observers) o->onSystemStart(systemView);
        for (int k = 1; k <= steps; ++k) {
            sink.step = k;
            for (ValveEnd& v : valves) {
                v.area = v.schedule->areaOfStep(k, v.area);
                v.cd = v.withCd ? dischargeCoefficients(*v.model, v.schedule->openFraction(v.area))
                                : DischargeCoefficients{};
                const Plenum& p = plenums[v.plenum];
                NetworkDuct& nd = network.ducts[v.duct];
                (v.side == DuctSide::left ? nd.left : nd.right) = ValveToPlenum{
                    p.pressure, p.temperature, p.purity, v.area, v.cd.in, v.cd.out, model.ambientPressure};
            }
            const std::vector<EndTransfers>& crossed = networkStep(network, dt);
            std::fill(intoDucts.begin(), intoDucts.end(), EndTransfer{0.0, 0.0, 0.0});
            for (const ValveEnd& v : valves) {
                const EndTransfer& t = v.side == DuctSide::left ? crossed[v.duct].left : crossed[v.duct].right;
                EndTransfer& sum = intoDucts[v.plenum];
                sum.mass += t.mass;
                sum.airMass += t.airMass;
                sum.energy += t.energy;
            }
            for (std::size_t p = 0; p < plenums.size(); ++p)
                plenumBalance(plenums[p], intoDucts[p].mass, intoDucts[p].airMass, intoDucts[p].energy);
            shownPlenum = plenums.empty() ? meshAsPlenum(ducts[0]->mesh[1]) : plenums.front();

            const double s1 = ducts[sensors[0].duct]->mesh[sensors[0].mesh].pLeft;
            const double s2 = ducts[sensors[1].duct]->mesh[sensors[1].mesh].pLeft;
            for (std::size_t i = 0; i < n; ++i) {
                if (!files[i]) continue;
                writeTimeLine(*files[i], k * dt, k, shownPlenum.pressure, shownPlenum.temperature, s1, s2);
                writeSnapshot(*ducts[i], positions[i], *files[i]);
                files[i]->endRecord();
            }
            const EndTransfer& first = crossed[0].left;
            const StepView view{.step = k,
                                .time = k * dt,
                                .plenum = &shownPlenum,
                                .sensor1 = s1,
                                .sensor2 = s2,
                                .sensorMesh1 = sensors[0].duct == 0 ? sensors[0].mesh : 0,
                                .sensorMesh2 = sensors[1].duct == 0 ? sensors[1].mesh : 0,
                                .valveArea = ducts[0]->valveArea,
                                .valveCdIn = 1.0,
                                .valveCdOut = 1.0,
                                .valveMass = first.mass,
                                .valveAirMass = first.airMass,
                                .valveEnergy = first.energy,
                                .duct = ducts[0],
                                .system = &systemView};
            for (RunObserver* o : observers) o->onStep(view);
            records = k;
            if (options.stopRequest && options.stopRequest->load(std::memory_order_relaxed)) {
                stopped = true;
                break;
            }
        }
        sink.step = 0;
    } catch (...) {
        const int step = sink.step;
        network.ducts.clear();
        std::fill(ducts.begin(), ducts.end(), nullptr);
        // The complete records written before the error replace each file;
        // a file without one leaves the previous file as it was. A failure
        // of a file itself ends the run as it is.
        bool fileFailed = false;
        for (std::unique_ptr<ResultFile>& file : files) {
            if (!file) continue;
            if (file->failed()) {
                fileFailed = true;
                continue;
            }
            if (!file->hasRecord()) {
                file->abandon();
                continue;
            }
            try {
                file->dropPartialRecord();
                file->close();
            } catch (const IoError&) {
                fileFailed = true;
            }
        }
        if (started) {
            // The observers learn the error as the run raises it.
            std::string message;
            try {
                if (fileFailed || step == 0) throw;
                rethrowAtStep(step, dt);
            } catch (const std::exception& e) {
                message = e.what();
            } catch (...) {
            }
            for (RunObserver* o : observers) {
                try {
                    o->onError(step, message);
                } catch (...) {
                }
            }
            endObservers(observers, records, true);
        }
        if (fileFailed || step == 0) throw;
        rethrowAtStep(step, dt);
    }

    network.ducts.clear();
    std::fill(ducts.begin(), ducts.end(), nullptr);
    try {
        for (std::unique_ptr<ResultFile>& file : files)
            if (file) file->close();
    } catch (...) {
        endObservers(observers, records, true);
        throw;
    }
    endObservers(observers, records, false);
    return !stopped;
}
