// The mesh update: turns the fluxes of a mesh's two boundaries into its new
// mass, energy, purity and gas properties, at the end of every time step.
#pragma once

#include "duct/condotto.h"

// mesh between its left boundary bl and its right boundary br (fluxes
// positive to the right).
void meshUpdate(Tmesh& mesh, const Tboundary& bl, const Tboundary& br);

// The same, keeping the four amplitude ratios it forms for the next step's
// wave transport.
void meshUpdate(Tmesh& mesh, const Tboundary& bl, const Tboundary& br, WaveAmplitudes& amplitudes);
