// Heat through the duct's wall, a stage of the time step like the friction:
// once per mesh and step, before the wave transport, when the duct has a
// wall exchange (Tcondotto::wall; off by default, and the step then does not
// run it).
//
// Newton's law of cooling over the mesh's wall, the perimeter pi D times dx:
//   q = h (pi D dx) (T_wall - T) dt   [J],
// at most the heat that brings the gas to the wall's temperature at constant
// volume, m cv (T_wall - T), so that a step too long for the exchange cannot
// carry the gas past it. q goes to the mesh's energy (wallHeat, which the
// mesh update adds as it adds the friction heat), and at constant volume it
// changes the mesh's pressure by
//   dp = (gamma - 1) q / V   [Pa]   (the internal energy p V/(gamma - 1)).
// The four wave fields carry it: each amplitude ratio X = P^(1/g7) moves by
//   d = (X' - xMean)/2,   X' = ((p0 xMean^g7 + dp)/p0)^(1/g7),
// so that the superposition at both ends, X_i + X_r - 1, and with it the
// mean xMean rise to X', whatever part of the mesh the transport of the step
// then moves the waves across (a fraction a dt/dx of it). The velocity at
// each end, g5 aRef (X_right-going - X_left-going), stays as it was, and
// the gas at rest stays at rest. The coefficient h is given or, by the
// Reynolds analogy of Colburn (see colburnCoefficient), follows from the
// friction coefficient, the density rhoRef xMean^g5 and the mean of the two
// ends' velocities.
#pragma once

#include <span>

#include "duct/condotto.h"
#include "duct/initial_sections.h"

// Colburn's analogy between heat transfer and friction in turbulent pipe
// flow (A. P. Colburn, "A method of correlating forced convection heat
// transfer data and a comparison with fluid friction", Trans. AIChE 29,
// 1933, pp. 174-210):
//   St = h/(rho |u| cp) = (Cf/2) Pr^(-2/3),   h = St rho |u| cp   [W/(m2 K)]
// with Cf the Fanning friction coefficient, as the scheme's friction
// coefficient is (its loss dp = 2 Cf rho u^2 dx/D is 4 tau_w dx/D with the
// wall shear tau_w = Cf rho u^2/2, friction.h). rho [kg/m3], speed |u| [m/s],
// cp [J/(kg K)].
double colburnCoefficient(double friction, double prandtl, double rho, double speed, double cp);

// The exchange of one mesh of length dx [m] with its wall at wallTemperature
// [K] over dt [s]: stores wallHeat and the four corrected wave fields,
// and gives q [J]. friction is the duct's coefficient (for Colburn). Catches
// nothing; a fault leaves the mesh as it was.
double wallExchange(Tmesh& mesh, double dx, double wallTemperature, const WallExchange& wall, double friction,
                    double dt);

// The exchange of every mesh of duct over dt [s] and the sum of their q [J];
// 0 at once, touching nothing, when the duct has no wall exchange.
double wallExchangeStage(Tcondotto& duct, double dt);

// Gives duct its wall exchange: the model and, for every mesh, the wall
// temperature of the section holding its centre where that section gives one
// (wallTemperature > 0), else wallTemperature [K]. The model off removes the
// exchange. sections may be empty; the inputs are expected checked
// (checkWallExchange).
void setWallExchange(Tcondotto& duct, const WallExchange& wall, double wallTemperature,
                     std::span<const InitialSection> sections = {});

// Refuses a wall exchange that cannot run, with an InputError naming the
// field: a given h finite and > 0 [W/(m2 K)] (key "wall_h_w_m2k"), a Prandtl
// number finite and > 0 ("wall_prandtl"), a wall temperature finite and > 0 [K] (key
// "wall_temperature_k") unless every section gives its own. Nothing is
// checked with the model off.
void checkWallExchange(const WallExchange& wall, double wallTemperature,
                       std::span<const InitialSection> sections = {});
