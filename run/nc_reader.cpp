// The NetCDF result's reader: the file opened by the library, every variable checked for its type and shape before it
// is read, the inputs parsed back from the file's input set.
#include "run/nc_reader.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "duct/condotto.h"
#include "numeric/errors.h"
#include "numeric/translation.h"
#include "run/bounded_read.h"
#include "run/input_set.h"
#include "run/nc_file.h"
#include "run/nc_library.h"

namespace {

constexpr double notHeld = std::numeric_limits<double>::quiet_NaN();

// The machine's memory [bytes]: the largest file read, and the largest
// history made of one.
double machineMemory() {
    const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return 16e9;
    return static_cast<double>(pages) * static_cast<double>(pageSize);
}

class NcFile {
public:
    // Opened by the library by its name; where that fails (a file system
    // without the locks HDF5 takes), read whole into memory and opened there.
    NcFile(const std::string& path, double memory) : path_(path) {
        checkReadableFile(path);
        if (ncLibrary().nc_open(path.c_str(), NC_NOWRITE, &ncid_) == NC_NOERR) {
            root_ = ncid_;
            return;
        }
        bytes_ = readBoundedFile(path, static_cast<std::size_t>(memory / 2));
        const int status = ncLibrary().nc_open_mem(path.c_str(), NC_NOWRITE, bytes_.size(), bytes_.data(), &ncid_);
        if (status != NC_NOERR) {
            ncid_ = -1;
            throw IoError(ncFailureText(path, coreText("file NetCDF", "leggere").c_str(), status));
        }
        root_ = ncid_;
    }
    ~NcFile() {
        if (root_ >= 0) ncLibrary().nc_close(root_);
    }
    NcFile(const NcFile&) = delete;
    NcFile& operator=(const NcFile&) = delete;

    [[noreturn]] void refuse(const std::string& why) const {
        throw IoError(fillText(coreText("file NetCDF", "Il file \"%1\" non è un file dei risultati leggibile: %2."),
                               {path_, why}));
    }
    void check(int status) const {
        if (status != NC_NOERR) throw IoError(ncFailureText(path_, coreText("file NetCDF", "leggere").c_str(), status));
    }

    std::optional<std::string> text(int var, const char* name) const { return textOf(ncid_, var, name); }
    // A global attribute of the root (the file's, whichever group is read).
    std::optional<std::string> rootText(const char* name) const { return textOf(root_, NC_GLOBAL, name); }
    std::optional<std::string> textOf(int id, int var, const char* name) const {
        nc_type type;
        std::size_t length = 0;
        if (ncLibrary().nc_inq_att(id, var, name, &type, &length) != NC_NOERR || type != NC_CHAR) return std::nullopt;
        std::string value(length, '\0');
        if (length > 0) check(ncLibrary().nc_get_att_text(id, var, name, value.data()));
        return value;
    }
    template <class T, nc_type Type>
    std::optional<T> scalar(int var, const char* name) const {
        nc_type type;
        std::size_t length = 0;
        if (ncLibrary().nc_inq_att(ncid_, var, name, &type, &length) != NC_NOERR || type != Type || length != 1) return std::nullopt;
        T value{};
        if constexpr (Type == NC_INT) check(ncLibrary().nc_get_att_int(ncid_, var, name, &value));
        else check(ncLibrary().nc_get_att_double(ncid_, var, name, &value));
        return value;
    }

    int dimension(const char* name, std::size_t& length) const {
        int id = -1;
        if (ncLibrary().nc_inq_dimid(ncid_, name, &id) != NC_NOERR)
            refuse(fillText(coreText("file NetCDF", "manca la dimensione %1"), {name}));
        check(ncLibrary().nc_inq_dimlen(ncid_, id, &length));
        return id;
    }

    // The variable name, of type, over exactly the dimensions dims.
    int variable(const char* name, nc_type type, std::initializer_list<int> dims) const {
        int id = -1, ndims = 0;
        nc_type actual;
        if (ncLibrary().nc_inq_varid(ncid_, name, &id) != NC_NOERR) refuse(fillText(coreText("file NetCDF", "manca la variabile %1"), {name}));
        check(ncLibrary().nc_inq_vartype(ncid_, id, &actual));
        check(ncLibrary().nc_inq_varndims(ncid_, id, &ndims));
        int given[NC_MAX_VAR_DIMS];
        bool same = actual == type && ndims == static_cast<int>(dims.size());
        if (same) {
            check(ncLibrary().nc_inq_vardimid(ncid_, id, given));
            int i = 0;
            for (const int d : dims) same = same && given[i++] == d;
        }
        if (!same) refuse(fillText(coreText("file NetCDF", "la variabile %1 ha un tipo o una forma inattesi"), {name}));
        return id;
    }

    int id() const { return ncid_; }
    int root() const { return root_; }
    // Reads the dimensions, variables and attributes of group id from now on.
    void enter(int id) { ncid_ = id; }

private:
    std::string path_;
    std::string bytes_;  // the file in memory, when opened there
    int ncid_ = -1;
    int root_ = -1;
};

// The names of a system's ducts in the root attribute "ducts" (one a
// line); none in a single duct's file.
std::vector<std::string> ductNamesOf(const NcFile& f) {
    std::vector<std::string> names;
    const std::string list = f.rootText("ducts").value_or("");
    std::size_t from = 0;
    while (from < list.size()) {
        std::size_t end = list.find('\n', from);
        if (end == std::string::npos) end = list.size();
        if (end > from) names.push_back(list.substr(from, end - from));
        from = end + 1;
    }
    return names;
}

// The inputs of duct name of the system in inputs, as a single duct's run
// takes them: its length, diameter at the left end, shape, mesh length,
// friction and the stations of the sensors in it (none: its right end).
void takeDuct(RunInputs& inputs, const std::string& name) {
    const SystemInput& s = inputs.system;
    const auto d = std::find_if(s.ducts.begin(), s.ducts.end(), [&](const DuctInput& e) { return e.name == name; });
    if (d == s.ducts.end()) return;
    inputs.length = d->length;
    inputs.diameter = d->shape.empty() ? d->diameter : d->shape.front()[1];
    inputs.model.shape = d->shape;
    inputs.model.meshLength = d->meshLength.value_or(inputs.model.meshLength);
    inputs.model.friction = d->friction.value_or(inputs.model.friction);
    const auto station = [&](std::size_t i) {
        return i < s.sensors.size() && s.sensors[i].duct == name ? s.sensors[i].x : d->length;
    };
    inputs.x1 = station(0);
    inputs.x2 = station(1);
}

} // namespace

std::vector<std::string> readNcDuctNames(const std::string& path) {
    const auto lock = ncLock();
    const NcFile f(path, machineMemory());
    return ductNamesOf(f);
}

RunHistory readNcHistory(const std::string& path, NcRunStatus* runStatus, const std::string& duct) {
    const double memory = machineMemory();
    const auto lock = ncLock();
    NcFile f(path, memory);

    if (f.rootText("program").value_or("") != "condotto")
        f.refuse(coreText("file NetCDF", "non è stato scritto da condotto"));
    if (!duct.empty()) {
        // The duct's group "ducts/NAME"; a name not there is refused with
        // the names there are.
        const std::vector<std::string> names = ductNamesOf(f);
        int parent = -1, group = -1;
        if (std::find(names.begin(), names.end(), duct) == names.end() ||
            ncLibrary().nc_inq_grp_ncid(f.root(), "ducts", &parent) != NC_NOERR ||
            ncLibrary().nc_inq_grp_ncid(parent, duct.c_str(), &group) != NC_NOERR) {
            std::string there;
            for (const std::string& n : names) there += (there.empty() ? "" : ", ") + n;
            if (names.empty())
                throw InputError(fillText(coreText("file NetCDF", "Il file \"%1\" è di un solo condotto: non contiene il condotto \"%2\"."),
                                          {path, duct}),
                                 "condotto");
            throw InputError(fillText(coreText("file NetCDF", "Il file \"%1\" non contiene il condotto \"%2\"; i condotti sono: %3."),
                                      {path, duct, there}),
                             "condotto");
        }
        f.enter(group);
    }
    const int nc = f.id();
    std::size_t timeLength = 0, meshes = 0, nv = 0, warningCount = 0;
    const int timeDim = f.dimension("time", timeLength);
    const int xDim = f.dimension("x", meshes);
    f.dimension("nv", nv);
    const int warningDim = f.dimension("warning", warningCount);
    if (meshes < 1 || meshes > static_cast<std::size_t>(maxMeshes))
        f.refuse(fillText(coreText("file NetCDF", "%1 mesh, ammesse da 1 a %2"),
                          {std::to_string(meshes), std::to_string(maxMeshes)}));

    RunHistory h;
    // The records the writer declares complete; fewer held: cut short.
    std::size_t steps = timeLength;
    if (const std::optional<int> declared = f.scalar<int, NC_INT>(NC_GLOBAL, "records")) {
        if (*declared < 0) f.refuse(coreText("file NetCDF", "il numero dei record è negativo"));
        if (static_cast<std::size_t>(*declared) <= timeLength) steps = static_cast<std::size_t>(*declared);
        else h.truncated = true;
    }
    if (steps == 0) throw IoError(fillText(coreText("file dei risultati", "Il file \"%1\" non contiene alcun record completo."), {path}));
    const double need = static_cast<double>(steps) * (static_cast<double>(meshes) * quantityCount * 4.0 + 40.0);
    if (need > memory)
        f.refuse(fillText(coreText("file NetCDF", "%1 record di %2 mesh non stanno nella memoria di questa macchina"),
                          {std::to_string(steps), std::to_string(meshes)}));

    const int xVar = f.variable("x", NC_DOUBLE, {xDim});
    const std::optional<double> dx = f.scalar<double, NC_DOUBLE>(xVar, "mesh_length");
    if (!dx || !(*dx > 0.0) || !std::isfinite(*dx)) f.refuse(coreText("file NetCDF", "manca la lunghezza delle mesh"));
    h.nMesh = static_cast<int>(meshes);
    h.dx = *dx;
    h.steps = static_cast<int>(steps);
    placeMeshes(h);

    const std::size_t start[2] = {0, 0}, count[2] = {steps, meshes};
    const char* const lineNames[5] = {"time", "plenum_pressure", "plenum_temperature", "sensor1_pressure",
                                      "sensor2_pressure"};
    std::vector<double>* const lines[5] = {&h.time, &h.plenumPressure, &h.plenumTemperature, &h.sensor1, &h.sensor2};
    int lineVars[5];
    for (int i = 0; i < 5; ++i) lineVars[i] = f.variable(lineNames[i], NC_DOUBLE, {timeDim});
    int fieldVars[quantityCount];
    for (int q = 0; q < quantityCount; ++q)
        fieldVars[q] = f.variable(ncQuantity(static_cast<Quantity>(q)).name, NC_FLOAT, {timeDim, xDim});
    for (int i = 0; i < 5; ++i) {
        lines[i]->resize(steps);
        f.check(ncLibrary().nc_get_vara_double(nc, lineVars[i], start, count, lines[i]->data()));
    }
    for (int q = 0; q < quantityCount; ++q) {
        std::vector<float>& field = h.field[static_cast<std::size_t>(q)];
        field.resize(steps * meshes);
        f.check(ncLibrary().nc_get_vara_float(nc, fieldVars[q], start, count, field.data()));
    }
    h.sensorMesh1 = f.scalar<int, NC_INT>(lineVars[3], "mesh").value_or(0);
    h.sensorMesh2 = f.scalar<int, NC_INT>(lineVars[4], "mesh").value_or(0);

    const int stepVar = f.variable("warning_step", NC_INT, {warningDim});
    const int kindVar = f.variable("warning_kind", NC_BYTE, {warningDim});
    const int meshVar = f.variable("warning_mesh", NC_INT, {warningDim});
    if (warningCount > 0) {
        std::vector<int> stepOf(warningCount), meshOf(warningCount);
        std::vector<signed char> kindOf(warningCount);
        const std::size_t from = 0;
        f.check(ncLibrary().nc_get_vara_int(nc, stepVar, &from, &warningCount, stepOf.data()));
        f.check(ncLibrary().nc_get_vara_schar(nc, kindVar, &from, &warningCount, kindOf.data()));
        f.check(ncLibrary().nc_get_vara_int(nc, meshVar, &from, &warningCount, meshOf.data()));
        h.warnings.reserve(warningCount);
        for (std::size_t i = 0; i < warningCount; ++i) {
            if (kindOf[i] < 0 || kindOf[i] >= warningKindCount)
                f.refuse(fillText(coreText("file NetCDF", "l'avviso %1 è di un tipo sconosciuto"), {std::to_string(i + 1)}));
            h.warnings.push_back({stepOf[i], static_cast<WarningKind>(kindOf[i]), meshOf[i]});
        }
    }

    // The inputs from the file's set; a set that does not read (written by
    // another version) leaves them unknown but the duct's length, as a text
    // file gives them.
    bool inputsRead = false;
    if (const std::optional<std::string> set = f.rootText("inputs")) {
        try {
            h.inputs = parseInputSet(*set);
            h.inputs.model.valve.liftFile = f.rootText("lift_file").value_or("");
            if (!duct.empty()) takeDuct(h.inputs, duct);
            inputsRead = true;
        } catch (const CondottoError&) {
        }
    }
    if (!inputsRead) {
        h.inputs = RunInputs{};
        h.inputs.gasFlag = -1;
        h.inputs.volume = h.inputs.diameter = h.inputs.pressure = h.inputs.x1 = h.inputs.x2 = notHeld;
        h.inputs.length = h.right.back() / 1000.0;
    }
    h.inputs.resultFile = path;

    if (runStatus) {
        runStatus->status = f.text(NC_GLOBAL, "status").value_or("");
        runStatus->error = f.text(NC_GLOBAL, "error").value_or("");
        runStatus->errorStep = f.scalar<int, NC_INT>(NC_GLOBAL, "error_step").value_or(0);
        runStatus->program = f.rootText("program").value_or("");
        runStatus->version = f.rootText("version").value_or("");
        runStatus->summaryJson = f.rootText("summary").value_or("");
    }
    return h;
}
