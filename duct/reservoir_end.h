// The reservoir end: a vessel so large that its state stays fixed (the
// pressure ratio P_r, the temperature T_r [K], the purity x_r), joined to
// the duct end without a valve. Written for the left end of mesh 1.
//
// It is the valve end (valve_end.h) with a throat of the duct end's own
// area and discharge coefficients 1: inflow expands without loss from the
// reservoir's stagnation state to the duct end (the throat and the duct end
// coincide, so the sudden widening after the throat vanishes), and outflow
// leaves the duct end as a jet at the reservoir's pressure, as at an open
// end. This gives the loss-free, isentropic entry of a pipe fed from a
// reservoir:
//   p_r/p = (1 + (gamma - 1)/2 M^2)^(gamma/(gamma - 1)),  T_r/T = 1 + (gamma - 1)/2 M^2
// (A. H. Shapiro, The Dynamics and Thermodynamics of Compressible Fluid Flow,
// vol. 1, 1953, ch. 4), the entry of Fanno flow from a reservoir. The
// valve's own relations (inflow with energy conserved, outflow at the plenum
// pressure, choking, the fall-back to the other direction) serve unchanged;
// the reservoir's state is not changed by what crosses.
#pragma once

#include "duct/condotto.h"
#include "duct/end_condition.h"

// One step of the reservoir end on mesh 1 and its record boundary, over dt
// [s]: pRefLeft and pLeft of mesh, the four transfers (positive into the
// duct) and the five valve-only fields of boundary. A record whose valve
// fields no solve has written yet (endARef 0, as a boundary between meshes
// is built) is first started as the duct's valve end is, from the duct at
// rest at mesh 1's pressure (startValveRecord). Catches nothing.
void reservoirEnd(Tmesh& mesh, Tboundary& boundary, double dt, const Reservoir& reservoir);

// Starts the valve-only fields of boundary as the duct's constructor starts
// those of its valve end, for a duct at rest at the pressure ratio p:
// endARef 340 m/s, throatVelocity 0, endXRef = (p^(1/7) + 1)/2, throatX 1,
// throatMach 0.
void startValveRecord(Tboundary& boundary, double p);
