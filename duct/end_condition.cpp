#include "duct/end_condition.h"

#include <utility>

#include "duct/anechoic_end.h"
#include "duct/closed_end.h"
#include "duct/junction_port.h"
#include "duct/open_end.h"
#include "duct/reservoir_end.h"
#include "duct/valve_end.h"

namespace {

// The side each end's solver is written for.
constexpr DuctSide sideOf(const ValveToPlenum&) { return DuctSide::left; }
constexpr DuctSide sideOf(const OpenEnd&) { return DuctSide::right; }
constexpr DuctSide sideOf(const ClosedEnd&) { return DuctSide::left; }
constexpr DuctSide sideOf(const Reservoir&) { return DuctSide::right; }
constexpr DuctSide sideOf(const Anechoic&) { return DuctSide::right; }
constexpr DuctSide sideOf(const JunctionPort&) { return DuctSide::right; }

void nativeStep(const ValveToPlenum& v, Tmesh& mesh, Tboundary& boundary, double dt) {
    if (v.area < closedValveArea)
        closedValveEnd(mesh, boundary);
    else
        valveEnd(mesh, boundary, v.plenumPressure, v.plenumTemperature, v.plenumPurity, v.area, dt, v.cdIn, v.cdOut,
                 v.restPressure);
}

void nativeStep(const OpenEnd& o, Tmesh& mesh, Tboundary& boundary, double dt) { openEnd(mesh, boundary, dt, o); }

void nativeStep(const ClosedEnd&, Tmesh& mesh, Tboundary& boundary, double) { closedEnd(mesh, boundary); }

void nativeStep(const Reservoir& r, Tmesh& mesh, Tboundary& boundary, double dt) { reservoirEnd(mesh, boundary, dt, r); }

void nativeStep(const Anechoic& a, Tmesh& mesh, Tboundary& boundary, double dt) { anechoicEnd(mesh, boundary, dt, a); }

void nativeStep(const JunctionPort& j, Tmesh& mesh, Tboundary& boundary, double) {
    junctionPortEnd(mesh, boundary, j.answer);
}

// The mesh seen from its other end: the left and right wave fields exchanged.
void mirror(Tmesh& m) {
    std::swap(m.pIncLeft, m.pIncRight);
    std::swap(m.pRefLeft, m.pRefRight);
    std::swap(m.pLeft, m.pRight);
}

} // namespace

void endStep(const EndCondition& end, DuctSide side, Tmesh& mesh, Tboundary& boundary, double dt) {
    std::visit(
        [&](const auto& e) {
            if (sideOf(e) == side) {
                nativeStep(e, mesh, boundary, dt);
                return;
            }
            mirror(mesh);
            try {
                nativeStep(e, mesh, boundary, dt);
            } catch (...) {
                mirror(mesh);
                throw;
            }
            mirror(mesh);
            boundary.dMass = -boundary.dMass;
            boundary.dEnergy = -boundary.dEnergy;
            boundary.dAirMass = -boundary.dAirMass;
        },
        end);
}

double valveAreaOf(const EndCondition& left, const EndCondition& right) {
    if (const auto* v = std::get_if<ValveToPlenum>(&left)) return v->area;
    if (const auto* v = std::get_if<ValveToPlenum>(&right)) return v->area;
    return 0.0;
}
