// One time step of the duct as a whole.
#pragma once

#include "duct/condotto.h"

// Advances duct by dt [s] with the plenum (pressure ratio, temperature [K],
// purity) upstream of a valve of flow area valveArea [m2]. Hands back what
// crossed the valve in the step, positive into the duct: valveMass [kg],
// valveAirMass [kg], valveEnergy [J]. Any error ends the step at once and
// reaches the caller; the duct is then left partly stepped.
void timeStep(Tcondotto& duct, double& valveMass, double& valveAirMass, double plenumPressure,
              double plenumTemperature, double plenumPurity, double valveArea, double dt, double& valveEnergy);
