// A network: several ducts, each with its own meshes and mesh length, whose
// ends meet end conditions (end_condition.h) and junctions (junction.h), all
// advanced together with one time step.
//
// One step of the network runs the phases of the duct's time step
// (time_step.h) across all ducts:
//   1. every duct's transport, friction and boundaries between meshes;
//   2. every junction, solved from the waves that now arrive at its ports;
//   3. every duct's two ends (a junction port applies its junction's answer),
//      then its mesh update.
// A junction must see the incident waves of all its ports before any of them
// is answered, which is why the duct's step is split at its phases; a single
// duct stepped as a network of one gives the bits of timeStep.
//
// Ownership: the network owns its ducts (one Tcondotto each, built by the
// caller), their end conditions and its junctions. The caller may change the
// end conditions between steps (a valve's plenum state and area); the
// junction ports are set by addJunction and carry each step's answer.
#pragma once

#include <memory>
#include <vector>

#include "duct/condotto.h"
#include "duct/end_condition.h"
#include "duct/junction.h"

// One duct of a network with the conditions at its two ends.
struct NetworkDuct {
    std::unique_ptr<Tcondotto> duct;
    EndCondition left = OpenEnd{};   // at the left end of mesh 1 (bound[0])
    EndCondition right = OpenEnd{};  // at the right end of mesh N (bound[N])
};

struct Network {
    std::vector<NetworkDuct> ducts;
    std::vector<Junction> junctions;
    // What crossed each duct's two ends in the last step, positive into the
    // duct (by duct index; sized by the first step or by checkNetwork).
    std::vector<EndTransfers> transfers;
};

// Adds a junction of the given model joining ports (duct ends), with the loss
// coefficient K of each port for the pressureLoss model (empty: 0 at every
// port), sets each port's end condition to its JunctionPort, sizes the
// junction's working space and returns the junction's index. Raises
// InputError for fewer than two ports, a duct index outside the network, an
// end that is already a junction port, or loss coefficients that are not one
// finite K >= 0 a port.
int addJunction(Network& network, JunctionModel model, std::vector<DuctEnd> ports,
                std::vector<double> lossCoefficients = {});

// Checks the network before its first step and sizes its transfers: at least
// one duct, every duct built with at least one mesh, every junction of two or
// more ports that name existing duct ends and match those ends' JunctionPort
// conditions, and every duct reached from the first one through junctions.
// Raises InputError naming the duct or junction (numbered from 1) in Italian.
void checkNetwork(Network& network);

// Advances every duct of the network by dt [s] (see the phases above) and
// returns what crossed each duct's ends, positive into the duct (the same
// values stay in network.transfers). Any error ends the step at once and
// reaches the caller; the network is then left partly stepped. Allocates
// nothing once the transfers are sized.
const std::vector<EndTransfers>& networkStep(Network& network, double dt);

// Gas mass of all ducts:  sum over meshes of m  [kg]
double networkMass(const Network& network);
// Air mass of all ducts:  sum over meshes of x m  [kg]
double networkAirMass(const Network& network);
// Energy of the gas in all ducts, internal and kinetic:
//   sum over meshes of m (cv T + kinEnergy)  [J]
// the quantity that each mesh update balances against the energy crossing
// the mesh's two boundaries.
double networkEnergy(const Network& network);
