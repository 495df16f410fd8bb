// The valve end: the left end of mesh 1, where the duct meets the plenum
// through the valve. Its record is bound[0] of the duct.
//
// Once per time step exactly one of the two operations below turns the wave
// arriving at the left end of mesh 1 into the wave sent back into it, sets the
// superposition pressure there, and fills the boundary with the mass, energy
// and air mass that cross the valve in the step (positive into the duct) and
// the kinetic energy per unit mass of the gas at the duct end.
#pragma once

#include "duct/condotto.h"

// Closed valve: the arriving wave is sent back unchanged,
//   pRefLeft = pIncLeft,  pLeft = (2 X - 1)^g7,  X = pIncLeft^(1/g7)
// with mesh 1's own g7. The four transfers and throatMach become 0; the
// other valve-only fields keep their values for the next open step.
void closedValveEnd(Tmesh& mesh, Tboundary& boundary);

// Open valve of area valveArea [m2] to a plenum at pressure ratio
// plenumPressure, temperature plenumTemperature [K] and purity plenumPurity,
// for a step of dt [s]. Chooses the flow direction, solves it (valveInflow or
// valveOutflow), falls back once to the other direction when the outcome
// contradicts the one assumed, puts the valve end at rest when the pressures
// on both sides come out equal, and forms the transfers of the step.
// Each solve sees the valve's effective flow area of its own direction:
// cdIn valveArea for inflow, cdOut valveArea for outflow (the coefficient of
// the direction actually solved, also after a fall-back). A rest reset
// starts the next open step's iterations from a duct at rest at the pressure
// ratio restPressure, the ambient (restEndXRef, restThroatX: 1 at 1).
void valveEnd(Tmesh& mesh, Tboundary& boundary, double plenumPressure, double plenumTemperature,
              double plenumPurity, double valveArea, double dt, double cdIn = 1.0, double cdOut = 1.0,
              double restPressure = 1.0);
