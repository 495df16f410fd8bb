// The plenum and the valve schedule of a run.
//
// The plenum is a lumped, perfectly mixed volume that exchanges gas only
// through the valve. After a step in which dM [kg], dMa [kg] and dE [J]
// crossed the valve into the duct:
//   m' = m - dM
//   T' = ((m cv T - dE)/m')/cv          [K]
//   p' = m' R T'/V                      [Pa]
//   x' = (m x - dMa)/m'
// with R and cv as they stood before the step; then R' and cv' of purity x'
// by the mixture law (cv' = R'/(gamma' - 1)).
#pragma once

struct Plenum {
    double pressure;     // ratio to 101325 Pa
    double temperature;  // [K]
    double mass;         // [kg]
    double purity;       // air mass fraction
    double gasR;         // [J/(kg K)]
    double cv;           // [J/(kg K)]
    double volume;       // [m3]
};

// Air (gasFlag 1, and any value but 0) or exhaust gas (0) at 773 K and the
// pressure ratio p in the volume v [m3]: m = ((p 101325) v)/(R 773).
Plenum startPlenum(int gasFlag, double v, double p);

// The state after a step. A mass, temperature or pressure that would not
// stay positive (a plenum too small for what the valve moves in one step)
// raises a CondottoError naming the volume and the value, and leaves the
// plenum as it was.
void plenumBalance(Plenum& plenum, double dM, double dMa, double dE);

// Valve area [m2] of step k from that of step k - 1: grows by areaStep while
// k < 150, shrinks by it after step 200, held within 0 .. pi 0.025^2/4.
double valveAreaOfStep(int k, double previousArea, double areaStep);

// The area increment of a duct of diameter d [m]: 0.7 (pi d^2/4)/150 [m2].
double valveAreaStep(double d);
