// The run driver: creates the result file, builds a duct of constant
// diameter, fills the plenum and runs 2500 steps of 1/36000 s. Each step sets
// the valve area from the schedule, steps the duct with the plenum upstream,
// takes what crossed the valve out of the plenum and writes one record: the
// time line, then the duct's snapshot.
#include "run/run_simulation.h"

#include <cmath>
#include <limits>
#include <memory>

#include "duct/condotto.h"
#include "duct/time_step.h"
#include "run/plenum.h"
#include "run/result_file.h"

namespace {

constexpr double targetMeshLength = 0.03;  // [m]
constexpr double wallFriction = 0.006;     // [-]

// The mesh whose left end a sensor at x [m] reports: x/dx rounded half to even.
int sensorMesh(double x, double dx, const char* which) {
    const double q = std::nearbyint(x / dx);
    if (!(q >= std::numeric_limits<int>::min() && q <= std::numeric_limits<int>::max()))
        throw RangeError(std::string("La posizione del ") + which +
                         " sensore non corrisponde a un numero di mesh rappresentabile.");
    return static_cast<int>(q);
}

// pLeft of mesh i, the pressure ratio a sensor reads; mesh slots beyond the
// duct's last mesh hold 0.
double sensorReading(const Tcondotto& duct, int i, const char* which) {
    if (i < 1 || i > maxMeshes)
        throw RangeError(std::string("Il ") + which + " sensore cade sulla mesh " + std::to_string(i) +
                         ", fuori dall'intervallo ammesso 1.." + std::to_string(maxMeshes) +
                         ": va posto ad almeno mezza mesh dalla valvola.");
    return duct.mesh[i].pLeft;
}

} // namespace

void runSimulation(const std::string& fileName, int gasFlag, double V, double D, double L, double p, double x1,
                   double x2, RunSummary& summary) {
    // The file is created before the duct; declared in this order, an error
    // anywhere releases the duct and then closes the file, so the records
    // written before it stay on disk.
    ResultFile file(fileName);
    std::unique_ptr<Tcondotto> duct;

    GeometryTable diameters, positions;
    diameters[1] = D;
    diameters[2] = D;
    positions[1] = 0.0;
    positions[2] = L;
    duct = std::make_unique<Tcondotto>(diameters, positions, 2, wallFriction, targetMeshLength);

    Plenum plenum = startPlenum(gasFlag, V, p);
    double area = 0.0;                          // [m2]
    const double areaStep = valveAreaStep(D);  // [m2]

    const int i1 = sensorMesh(x1, duct->dx, "primo");
    const int i2 = sensorMesh(x2, duct->dx, "secondo");

    for (int k = 1; k <= stepCount; ++k) {
        area = valveAreaOfStep(k, area, areaStep);
        double dM = 0.0, dMa = 0.0, dE = 0.0;
        timeStep(*duct, dM, dMa, plenum.pressure, plenum.temperature, plenum.purity, area, stepLength, dE);
        plenumBalance(plenum, dM, dMa, dE);

        const double s1 = sensorReading(*duct, i1, "primo");
        const double s2 = sensorReading(*duct, i2, "secondo");
        writeTimeLine(file, k * stepLength, k, plenum.pressure, plenum.temperature, s1, s2);
        writeSnapshot(*duct, file);
    }

    summary.records = stepCount;
    summary.meshes = duct->nMesh;
    summary.plenumPressure = plenum.pressure;
    summary.plenumTemperature = plenum.temperature;
    duct.reset();
    file.close();
}

void runSimulation(const std::string& fileName, int gasFlag, double V, double D, double L, double p, double x1,
                   double x2) {
    RunSummary summary;
    runSimulation(fileName, gasFlag, V, D, L, p, x1, x2, summary);
}
