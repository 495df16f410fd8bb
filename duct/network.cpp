#include "duct/network.h"

#include <cmath>
#include <cstddef>
#include <string>
#include <utility>

#include "duct/time_step.h"
#include "numeric/errors.h"
#include "numeric/translation.h"

namespace {

std::string number(std::size_t i) { return std::to_string(i + 1); }

[[noreturn]] void refuse(const std::string& pattern, std::initializer_list<std::string_view> values) {
    throw InputError(fillText(pattern, values));
}

EndCondition& endOf(Network& net, const DuctEnd& end) {
    NetworkDuct& d = net.ducts[static_cast<std::size_t>(end.duct)];
    return end.side == DuctSide::left ? d.left : d.right;
}

const char* sideName(DuctSide side) {
    return side == DuctSide::left ? CORE_TEXT_NOOP("rete", "sinistro") : CORE_TEXT_NOOP("rete", "destro");
}

// The end mesh of a port and the wave arriving there from its duct.
JunctionPortGas portGas(Network& net, const DuctEnd& end, double loss) {
    Tcondotto& duct = *net.ducts[static_cast<std::size_t>(end.duct)].duct;
    const bool left = end.side == DuctSide::left;
    const Tmesh& m = left ? duct.mesh[1] : duct.mesh[duct.nMesh];
    JunctionPortGas g{};
    g.mesh = &m;
    g.incident = left ? m.pIncLeft : m.pIncRight;
    g.area = m.area;
    g.g4 = m.g4;
    g.g5 = m.g5;
    g.g7 = m.g7;
    g.gamma = m.gamma;
    g.aRef = m.aRef;
    g.rhoRef = m.rhoRef;
    g.cp = m.cp;
    g.temperature = m.temperature;
    g.purity = m.purity;
    g.loss = loss;
    return g;
}

} // namespace

int addJunction(Network& net, JunctionModel model, std::vector<DuctEnd> ports, std::vector<double> losses) {
    const std::size_t index = net.junctions.size();
    if (ports.size() < 2)
        refuse(coreText("rete", "La giunzione %1 unisce %2 estremi di condotto: ne servono almeno due."),
               {number(index), std::to_string(ports.size())});
    if (!losses.empty() && losses.size() != ports.size())
        refuse(coreText("rete", "La giunzione %1 ha %2 coefficienti di perdita per %3 estremi: ne serve uno per "
                                "estremo."),
               {number(index), std::to_string(losses.size()), std::to_string(ports.size())});
    for (std::size_t i = 0; i < losses.size(); ++i)
        if (!std::isfinite(losses[i]) || losses[i] < 0.0)
            refuse(coreText("rete", "La giunzione %1 ha un coefficiente di perdita non valido all'estremo %2: serve "
                                    "un numero finito maggiore o uguale a 0."),
                   {number(index), number(i)});
    for (std::size_t p = 0; p < ports.size(); ++p) {
        const DuctEnd& end = ports[p];
        if (end.duct < 0 || static_cast<std::size_t>(end.duct) >= net.ducts.size())
            refuse(coreText("rete", "La giunzione %1 nomina il condotto %2, che la rete non ha (condotti da 1 a %3)."),
                   {number(index), std::to_string(static_cast<long long>(end.duct) + 1),
                    std::to_string(net.ducts.size())});
        bool named = std::holds_alternative<JunctionPort>(endOf(net, end));
        for (std::size_t q = 0; q < p; ++q) named = named || (ports[q].duct == end.duct && ports[q].side == end.side);
        if (named)
            refuse(coreText("rete", "L'estremo %1 del condotto %2 è già su una giunzione: la giunzione %3 non può "
                                    "usarlo."),
                   {coreText("rete", sideName(end.side)), number(static_cast<std::size_t>(end.duct)), number(index)});
    }
    // Nothing was touched before every port passed.
    for (std::size_t p = 0; p < ports.size(); ++p)
        endOf(net, ports[p]) = JunctionPort{static_cast<int>(index), static_cast<int>(p), {}};

    Junction j;
    j.model = model;
    j.ports = std::move(ports);
    j.lossCoefficients = std::move(losses);
    j.gas.resize(j.ports.size());
    j.flow.resize(j.ports.size());
    j.answers.resize(j.ports.size());
    net.junctions.push_back(std::move(j));
    return static_cast<int>(index);
}

void checkNetwork(Network& net) {
    const std::size_t n = net.ducts.size();
    if (n == 0) refuse(coreText("rete", "La rete non ha condotti."), {});
    for (std::size_t i = 0; i < n; ++i)
        if (!net.ducts[i].duct || net.ducts[i].duct->nMesh < 1)
            refuse(coreText("rete", "Il condotto %1 non ha mesh."), {number(i)});

    // Every junction port and the end condition that names it agree.
    for (std::size_t j = 0; j < net.junctions.size(); ++j) {
        const Junction& jn = net.junctions[j];
        if (jn.ports.size() < 2 || jn.gas.size() != jn.ports.size() || jn.flow.size() != jn.ports.size() ||
            jn.answers.size() != jn.ports.size() ||
            (!jn.lossCoefficients.empty() && jn.lossCoefficients.size() != jn.ports.size()))
            refuse(coreText("rete", "La giunzione %1 non è stata costruita con le sue porte."),
                   {number(j)});
        for (std::size_t p = 0; p < jn.ports.size(); ++p) {
            const DuctEnd& end = jn.ports[p];
            const auto* port = end.duct >= 0 && static_cast<std::size_t>(end.duct) < n
                                   ? std::get_if<JunctionPort>(&endOf(net, end))
                                   : nullptr;
            if (!port || port->junction != static_cast<int>(j) || port->port != static_cast<int>(p))
                refuse(coreText("rete", "La giunzione %1 e l'estremo %2 che essa unisce non si corrispondono."),
                       {number(j), number(p)});
        }
    }
    for (std::size_t i = 0; i < n; ++i)
        for (const EndCondition* e : {&net.ducts[i].left, &net.ducts[i].right})
            if (const auto* port = std::get_if<JunctionPort>(e);
                port && (port->junction < 0 || static_cast<std::size_t>(port->junction) >= net.junctions.size()))
                refuse(coreText("rete", "Il condotto %1 termina su una giunzione che la rete non ha."), {number(i)});

    // Every duct reached from the first through the junctions.
    std::vector<char> reached(n, 0);
    reached[0] = 1;
    for (bool grew = true; grew;) {
        grew = false;
        for (const Junction& jn : net.junctions) {
            bool touches = false;
            for (const DuctEnd& e : jn.ports) touches = touches || reached[static_cast<std::size_t>(e.duct)];
            if (!touches) continue;
            for (const DuctEnd& e : jn.ports)
                if (!reached[static_cast<std::size_t>(e.duct)]) reached[static_cast<std::size_t>(e.duct)] = grew = 1;
        }
    }
    for (std::size_t i = 0; i < n; ++i)
        if (!reached[i])
            refuse(coreText("rete", "La rete non è connessa: il condotto %1 non è unito al condotto 1 da alcuna "
                                    "giunzione."),
                   {number(i)});

    net.transfers.resize(n);
}

const std::vector<EndTransfers>& networkStep(Network& net, double dt) {
    if (net.transfers.size() != net.ducts.size()) net.transfers.resize(net.ducts.size());

    // 1. Every duct up to the waves that arrive at its ends (the heat
    // through its wall kept for its transfers).
    for (std::size_t i = 0; i < net.ducts.size(); ++i) {
        NetworkDuct& d = net.ducts[i];
        d.duct->valveArea = valveAreaOf(d.left, d.right);
        net.transfers[i].wallHeat = stepInterior(*d.duct, dt);
    }

    // 2. Every junction from the waves at all its ports; each port's answer
    // goes into its end condition.
    for (Junction& jn : net.junctions) {
        for (std::size_t p = 0; p < jn.ports.size(); ++p)
            jn.gas[p] = portGas(net, jn.ports[p], jn.lossCoefficients.empty() ? 0.0 : jn.lossCoefficients[p]);
        solveJunction(jn, dt);
        for (std::size_t p = 0; p < jn.ports.size(); ++p) {
            auto* port = std::get_if<JunctionPort>(&endOf(net, jn.ports[p]));
            if (!port)
                throw RangeError(coreText("giunzioni", "Un estremo di una giunzione non è più una porta della "
                                                       "giunzione."));
            port->answer = jn.answers[p];
        }
    }

    // 3. Every duct's ends and mesh update.
    for (std::size_t i = 0; i < net.ducts.size(); ++i) {
        NetworkDuct& d = net.ducts[i];
        const double wallHeat = net.transfers[i].wallHeat;  // [J]
        net.transfers[i] = stepEnds(*d.duct, d.left, d.right, dt);
        net.transfers[i].wallHeat = wallHeat;
        stepMeshUpdate(*d.duct);
    }
    return net.transfers;
}

double networkMass(const Network& net) {
    double sum = 0.0;
    for (const NetworkDuct& d : net.ducts)
        for (int i = 1; i <= d.duct->nMesh; ++i) sum += d.duct->mesh[i].mass;
    return sum;
}

double networkAirMass(const Network& net) {
    double sum = 0.0;
    for (const NetworkDuct& d : net.ducts)
        for (int i = 1; i <= d.duct->nMesh; ++i) sum += d.duct->mesh[i].purity * d.duct->mesh[i].mass;
    return sum;
}

double networkEnergy(const Network& net) {
    double sum = 0.0;
    for (const NetworkDuct& d : net.ducts)
        for (int i = 1; i <= d.duct->nMesh; ++i) {
            const Tmesh& m = d.duct->mesh[i];
            sum += m.mass * (m.cv * m.temperature + m.kinEnergy);
        }
    return sum;
}
