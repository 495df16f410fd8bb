// The duct: N meshes of equal length dx between the valve end (left, mesh 1)
// and the open end (right, mesh N), with a boundary record at each mesh end.
//
// Wave terms at a mesh end: the incident wave arrives at that end from inside
// the mesh; the reflected wave leaves that end into the mesh and is produced
// by the boundary there. All wave and superposition values are pressure
// ratios p/p0. Fluxes through a boundary are positive to the right.
#pragma once

#include <memory>

#include "numeric/range_array.h"

// The most meshes of a duct. The storage follows the duct's own count; this
// bounds what one run asks of memory and disk: at 2500 steps a mesh takes
// about 90 kB of the in-memory history (9 floats a step) and 103 kB of the
// result file (one 41-character line a step), so 10000 meshes need about
// 0.9 GB and 1 GB. No width of the result file bounds it: the count is
// written in form I, and a position fills its F10.2 field up to 10 km.
constexpr int maxMeshes = 10000;
constexpr int maxTablePoints = 250;

// One finite volume. Fields in this order, all doubles.
struct Tmesh {
    double area;         // cross-section pi d^2/4                       [m2]
    double diameter;     // diameter at the mesh centre                  [m]
    double volume;       // area dx                                      [m3]
    double pIncLeft;     // leftward wave arriving at the left end       [-]
    double pRefLeft;     // rightward wave leaving the left end          [-]
    double pIncRight;    // rightward wave arriving at the right end     [-]
    double pRefRight;    // leftward wave leaving the right end          [-]
    double pLeft;        // superposition pressure ratio, left end       [-]
    double pRight;       // superposition pressure ratio, right end      [-]
    double mass;         // gas mass                                     [kg]
    double density;      // mean density rhoRef xMean^g5                 [kg/m3]
    double kinEnergy;    // specific kinetic energy                      [J/kg]
    double cp;           // specific heat at constant pressure           [J/(kg K)]
    double cv;           // specific heat at constant volume             [J/(kg K)]
    double aRef;         // reference speed of sound                     [m/s]
    double rhoRef;       // reference density                            [kg/m3]
    double tRef;         // reference temperature                        [K]
    double g4;           // (3 - gamma)/(gamma - 1)
    double g5;           // 2/(gamma - 1)
    double g6;           // (gamma + 1)/(gamma - 1)
    double g7;           // 2 gamma/(gamma - 1)
    double pressure;     // mean pressure ratio xMean^g7                 [-]
    double temperature;  // gas temperature                              [K]
    double purity;       // air mass fraction (1 air, 0 exhaust gas)     [-]
    double gamma;        // cp/cv                                        [-]
    double gasR;         // gas constant                                 [J/(kg K)]
    double xMean;        // mean superposition amplitude ratio of the ends [-]
    double frictionHeat; // friction energy added in the step            [J]
    double extraEnergy1; // further energy source, cleared before use    [J]
    double extraEnergy2; // as extraEnergy1                              [J]
    double waveTravel;   // distance of the faster characteristic in dt  [m]
    double wallHeat;     // heat through the wall into the gas in the step [J]
                         // (wall_exchange.h; 0 while the duct has no wall exchange)
};

// One boundary: the valve end (bound[0]), between mesh i and i+1 (bound[i]),
// or the open end (bound[N]). The last five fields are used at the valve end
// only, where they carry the valve solver's working values between steps.
struct Tboundary {
    double dMass;          // mass crossed in the step, positive right      [kg]
    double dEnergy;        // energy crossed in the step, positive right    [J]
    double dAirMass;       // air mass crossed in the step, positive right  [kg]
    double kinEnergy;      // u^2/2 of the gas at the boundary              [J/kg]
    double endARef;        // valve end: aRef of the gas at the duct end    [m/s]
    double throatVelocity; // valve end: throat velocity, positive into the duct [m/s]
    double endXRef;        // valve end: amplitude ratio of the wave into mesh 1 [-]
    double throatX;        // valve end: amplitude ratio in the throat      [-]
    double throatMach;     // valve end: Mach number in the throat          [-]
};

// The amplitude ratios X = P^(1/g7) of a mesh's four wave fields as the mesh
// update formed them at the end of a step, with the g7 and the pressure
// ratios they came from. The next step's wave transport converts the same
// four fields with the same g7 before anything changes them; it takes these
// values when all five inputs are still equal, which gives the same numbers
// and saves four powers per mesh and step.
struct WaveAmplitudes {
    double g7 = 0.0;  // 0: nothing converted yet
    double pRefLeft = 0.0, pIncRight = 0.0, pIncLeft = 0.0, pRefRight = 0.0;
    double xRin = 0.0, xRout = 0.0, xLout = 0.0, xLin = 0.0;

    bool holds(const Tmesh& m) const {
        return g7 == m.g7 && pRefLeft == m.pRefLeft && pIncRight == m.pIncRight && pIncLeft == m.pIncLeft &&
               pRefRight == m.pRefRight;
    }
};

struct StepWork;  // step_work.h

// How the duct's wall exchanges heat with its gas (wall_exchange.h).
enum class WallModel {
    off,      // no heat through the wall (the default: the step does not run the exchange)
    given,    // a given coefficient h
    colburn,  // h from the Reynolds analogy with the friction coefficient (Colburn)
};

struct WallExchange {
    WallModel model = WallModel::off;
    double h = 0.0;         // given heat-transfer coefficient      [W/(m2 K)]
    double prandtl = 0.71;  // Prandtl number of the gas, for Colburn (air near 300 K) [-]
};

using GeometryTable = RangeArray<double, 1, maxTablePoints>;

// One duct, built once per run and stepped once per time step. Its meshes
// and boundaries are sized from its mesh count, the working space of its time
// step from the smallest of a few capacities that holds them (step_work.h),
// all allocated once, by the constructor: about 0.4 kB a mesh and 0.4 kB a
// slot of the working space.
class Tcondotto {
public:
    // Builds the duct from point k = (position k [m], diameter k [m]),
    // k = 1..n, ascending positions from the valve end; the duct length is
    // position n. The mesh count is the truncated quotient of the length by
    // targetDx [m]. Every mesh holds air at rest at the ambient pressure
    // ratio and temperature [K] (ambientMesh). Raises RangeError (n outside
    // 1..250, more than maxMeshes meshes, a segment search past point 250)
    // or FloatError (no mesh). A negative count (a negative length) gives a
    // duct without meshes, whose boundary 0 alone exists.
    Tcondotto(GeometryTable diameters, GeometryTable positions, int n, double friction, double targetDx,
              double ambientPressure = 1.0, double ambientTemperature = 293.0);
    ~Tcondotto();
    Tcondotto(const Tcondotto&) = delete;
    Tcondotto& operator=(const Tcondotto&) = delete;

    int nMesh = 0;                    // number of meshes N
    double friction = 0;              // wall friction coefficient [-]
    // The scheme's two corrected forms, both off by default (the scheme as
    // it always was): the friction as the wall shear with its dissipation
    // kept in the gas (wallShearCorrection, friction.h), and the waves of
    // every mesh held to the pressure of its mass and energy
    // (massConsistentUpdate, mesh_update.h). Either runs mesh by mesh.
    bool wallShearFriction = false;
    bool massConsistentWaves = false;
    RangeVector<Tmesh, 1> mesh;       // meshes 1..N
    RangeVector<Tboundary, 0> bound;  // bound[i] lies right of mesh i, 0..N
    double dx = 0;                    // mesh length L/N [m]
    double valveArea = 0;             // valve flow area of the current step [m2]

    // Working values carried from one step's mesh update to the next step's
    // wave transport (see WaveAmplitudes); not part of the duct's state.
    RangeVector<WaveAmplitudes, 1> amplitudes;  // 1..N

    // Heat through the wall (wall_exchange.h): the model, and the wall's
    // temperature by mesh (1..N, allocated when the exchange is set).
    WallExchange wall;
    RangeVector<double, 1> wallTemperature;  // [K]

    // The boundaries between meshes: false, each formed with the upstream
    // mesh's gas (mesh_boundary.h); true, each face's waves in its own gas,
    // matching pressure and velocity across a contact, and each mesh's waves
    // re-split for its new aRef after the mesh update (contact_boundary.h).
    bool contactBoundary = false;

    // Working space of the time step's passes.
    std::unique_ptr<StepWork> work;
};

// A mesh of diameter d [m] and length dx [m] holding air at rest at the
// pressure ratio P and temperature T [K], purity 1, the air constants
// (g4..g7 = 4, 5, 6, 7): xMean = P^(1/7), all four waves ((xMean + 1)/2)^7,
// tRef = T/xMean^2, aRef = sqrt(1.4 287 tRef), rhoRef = 101325/(287 tRef),
// mass = 101325 P volume/(287 T). At P = 1 and 293 K: all waves 1,
// aRef = sqrt(1.4 287 293), rhoRef = 101325/(287 293).
Tmesh ambientMesh(double diameter, double dx, double pressure = 1.0, double temperature = 293.0);

// Stores in m the gas of the given purity: gasR, cp, cv and gamma by the
// mixture law, then g4..g7 from the stored gamma.
void setGasOfPurity(Tmesh& m, double purity);

// Mesh count for a duct of length l [m] and target mesh length targetDx [m]:
// the quotient truncated toward zero, formed in extended precision (so 0.57 m
// at 0.03 m gives 18, not 19). Raises RangeError when it does not fit 32 bits.
int meshCount(double l, double targetDx);
