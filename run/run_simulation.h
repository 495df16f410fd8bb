// One complete simulation: a plenum of volume V discharging through the
// valve schedule into a duct of diameter D and length L, 2500 steps of
// 1/36000 s, the whole history written to fileName.
#pragma once

#include <string>

constexpr int stepCount = 2500;
constexpr double stepLength = 1.0 / 36000.0;  // dt [s]

// gasFlag 1: air, 0: exhaust gas. V [m3], D [m], L [m], p plenum pressure
// ratio to 101325 Pa, x1 and x2 the sensor positions from the valve end [m].
// Every failure is raised after the duct is released and the file closed;
// the file then holds the complete records written before the error.
void runSimulation(const std::string& fileName, int gasFlag, double V, double D, double L, double p, double x1,
                   double x2);

// What a completed run leaves for a summary.
struct RunSummary {
    int records = 0;               // records written
    int meshes = 0;                // mesh count of the duct
    double plenumPressure = 0;     // final plenum pressure ratio
    double plenumTemperature = 0;  // final plenum temperature [K]
};

// The same run, filling summary when it completes.
void runSimulation(const std::string& fileName, int gasFlag, double V, double D, double L, double p, double x1,
                   double x2, RunSummary& summary);
