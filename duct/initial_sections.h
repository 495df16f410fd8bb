// The duct's initial state by sections: pressure, temperature and purity of
// the gas at rest over ranges of position, so that a shock tube (two states
// side by side) or a charged pipe can be started. Without sections every mesh
// holds the ambient state, as the duct's construction leaves it.
//
// A mesh cut by the boundary between two sections takes the whole state of
// the section that holds its centre x_c = (i - 1/2) dx; a centre that falls
// exactly on a boundary belongs to the section that starts there. The
// discontinuity of a shock tube therefore sits on the mesh end nearest to the
// boundary given.
#pragma once

#include <span>

#include "duct/condotto.h"

// Gas at rest over from..to [m], measured from the left end of mesh 1.
struct InitialSection {
    double from = 0.0;           // start of the section               [m]
    double to = 0.0;             // end of the section                 [m]
    double pressure = 1.0;       // ratio to 101325 Pa                 [-]
    double temperature = 293.0;  //                                    [K]
    double purity = 1.0;         // air mass fraction (1 air, 0 exhaust gas) [-]
    // The wall's temperature along the section when the duct exchanges heat
    // with its wall (wall_exchange.h); 0: the duct's one.
    double wallTemperature = 0.0;  //                                  [K]

    bool operator==(const InitialSection&) const = default;
};

// Refuses a list that does not describe a duct of length [m]: the sections in
// order of position, the first from 0, each from where the one before ends
// (no overlap, no gap), the last to the length; each with from < to, finite
// positions, pressure and temperature finite and > 0, purity within 0..1, a
// wall temperature finite and >= 0 (0: the duct's).
// InputError naming the section (from 1) and the field, key "sections". An
// empty list (the ambient state everywhere) passes.
void checkInitialSections(std::span<const InitialSection> sections, double length);

// A mesh of diameter d [m] and length dx [m] holding gas of the given purity
// at rest at the pressure ratio P and temperature T [K]. At purity 1 it is
// ambientMesh (the air constants, g7 = 7); below, the mixture law's gas:
//   xMean = P^(1/g7), all four waves ((xMean + 1)/2)^g7, tRef = T/xMean^2,
//   aRef = sqrt(gamma R tRef), rhoRef = p0/(R tRef), density = rhoRef xMean^g5,
//   mass = p0 P volume/(R T)  [kg].
Tmesh restMesh(double diameter, double dx, double pressure, double temperature, double purity);

// The index of the section holding x [m] in a checked list (see above for a
// point on a boundary): the last section whose from is at most x, 0 before
// the first.
std::size_t sectionAt(std::span<const InitialSection> sections, double x);

// Sets every mesh of duct at rest in the state of the section holding its
// centre (restMesh with the mesh's own diameter), drops the wave transport's
// kept amplitude ratios and starts the valve end's iterations from the state
// of mesh 1. Nothing happens for an empty list. The list is expected checked
// (checkInitialSections against the duct's length N dx).
void setInitialSections(Tcondotto& duct, std::span<const InitialSection> sections);
