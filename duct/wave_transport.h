// Wave transport within one mesh, for one time step.
//
// Each mesh carries its two travelling waves across its length: the rightward
// wave that entered at its left end (pRefLeft) moves toward its right end, the
// leftward wave that entered at its right end (pRefRight) toward its left end.
// The transport gives the amplitude ratios A (new rightward wave arriving at
// the right end) and B (new leftward wave arriving at the left end); the
// friction correction (friction.h) takes the wall-friction loss off them and
// stores them as the mesh's incident waves.
//
// The time step runs both for every mesh, in this order, before any boundary.
#pragma once

#include "duct/condotto.h"

// Transport of one mesh over dt [s] along its length dx [m].
//
// a, b: in/out working amplitude ratios of the step. On entry they hold the
// values of the nearest preceding mesh whose transport succeeded (the caller
// initialises them to 1, 1 at the start of each step); on success they
// receive this mesh's new A and B.
//
// Stores waveTravel [m], the distance the faster characteristic covers in dt,
// and sounds the system beep when dx is not greater than it (step too long)
// and again when the Mach number estimate of the entering waves is 1 or more.
// Any error inside ends the transport of this mesh silently: what was stored
// stays, and a, b are left as they came in.
void waveTransport(Tmesh& mesh, double dx, double dt, double& a, double& b);

// The same, taking the amplitude ratios of the four wave fields from
// amplitudes when they still hold for the mesh.
void waveTransport(Tmesh& mesh, double dx, double dt, double& a, double& b, const WaveAmplitudes& amplitudes);
