#include "duct/junction_port.h"

#include "numeric/errors.h"
#include "numeric/translation.h"

void junctionPortEnd(Tmesh& mesh, Tboundary& boundary, const JunctionAnswer& answer) {
    if (!answer.solved)
        throw RangeError(coreText("giunzioni", "Estremo di condotto su una giunzione non risolta: una giunzione "
                                               "si calcola solo con il passo della rete."));
    mesh.pRefRight = answer.reflected;
    mesh.pRight = answer.superposition;
    boundary.dMass = answer.dMass;
    boundary.dEnergy = answer.dEnergy;
    boundary.dAirMass = answer.dAirMass;
    boundary.kinEnergy = answer.kinEnergy;
}
