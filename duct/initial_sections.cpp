#include "duct/initial_sections.h"

#include <cmath>
#include <numbers>
#include <string>

#include "duct/gas.h"
#include "numeric/errors.h"
#include "numeric/translation.h"

namespace {

std::string mmText(double x /* m */) { return numberText(x * 1000.0) + " mm"; }

[[noreturn]] void refuse(std::size_t index, const std::string& what) {
    throw InputError(fillText(coreText("sezioni", "Sezione iniziale %1 del condotto: %2."),
                              {std::to_string(index + 1), what}),
                     "sections");
}

} // namespace

void checkInitialSections(std::span<const InitialSection> sections, double length) {
    for (std::size_t k = 0; k < sections.size(); ++k) {
        const InitialSection& s = sections[k];
        if (!(std::isfinite(s.from) && std::isfinite(s.to) && s.from < s.to))
            refuse(k, fillText(coreText("sezioni", "va da %1 a %2; ammesse posizioni finite con l'inizio prima della "
                                                   "fine"),
                               {mmText(s.from), mmText(s.to)}));
        if (k == 0 && s.from != 0.0)
            refuse(k, fillText(coreText("sezioni", "inizia a %1; la prima sezione inizia a 0 mm, all'estremità "
                                                   "sinistra del condotto"),
                               {mmText(s.from)}));
        if (k > 0 && s.from < sections[k - 1].to)
            refuse(k, fillText(coreText("sezioni", "inizia a %1, prima della fine della sezione %2 (%3); le sezioni "
                                                   "vanno in ordine di posizione, senza sovrapporsi"),
                               {mmText(s.from), std::to_string(k), mmText(sections[k - 1].to)}));
        if (k > 0 && s.from > sections[k - 1].to)
            refuse(k, fillText(coreText("sezioni", "inizia a %1, dopo la fine della sezione %2 (%3); le sezioni "
                                                   "coprono il condotto senza lasciare vuoti"),
                               {mmText(s.from), std::to_string(k), mmText(sections[k - 1].to)}));
        if (s.to > length || (k + 1 == sections.size() && s.to != length))
            refuse(k, fillText(coreText("sezioni", "finisce a %1; l'ultima sezione finisce alla lunghezza del "
                                                   "condotto, %2"),
                               {mmText(s.to), mmText(length)}));
        if (!(std::isfinite(s.pressure) && s.pressure > 0.0))
            refuse(k, fillText(coreText("sezioni", "pressione %1 atm; ammessi valori finiti maggiori di 0 atm"),
                               {numberText(s.pressure)}));
        if (!(std::isfinite(s.temperature) && s.temperature > 0.0))
            refuse(k, fillText(coreText("sezioni", "temperatura %1 K; ammessi valori finiti maggiori di 0 K"),
                               {numberText(s.temperature)}));
        if (!(s.purity >= 0.0 && s.purity <= 1.0))
            refuse(k, fillText(coreText("sezioni", "purezza %1; ammessi valori da 0 (gas di scarico) a 1 (aria)"),
                               {numberText(s.purity)}));
        if (!(std::isfinite(s.wallTemperature) && s.wallTemperature >= 0.0))
            refuse(k, fillText(coreText("sezioni", "temperatura di parete %1 K; ammessi valori finiti maggiori di 0 K, "
                                                   "oppure 0 per quella del condotto"),
                               {numberText(s.wallTemperature)}));
    }
}

Tmesh restMesh(double diameter, double dx, double pressure, double temperature, double purity) {
    if (purity == 1.0) return ambientMesh(diameter, dx, pressure, temperature);
    Tmesh m{};
    m.diameter = diameter;
    m.area = std::numbers::pi * diameter * diameter / 4.0;  // [m2]
    m.volume = m.area * dx;                                 // [m3]
    setGasOfPurity(m, purity);
    m.purity = purity;
    // At rest at the pressure ratio P: xMean = P^(1/g7), each of the four
    // waves ((xMean + 1)/2)^g7.
    m.xMean = amplitudeRatio(pressure, m.g7);
    m.pIncLeft = m.pRefLeft = m.pIncRight = m.pRefRight = restWaveRatio(pressure, m.g7);
    m.pLeft = m.pRight = m.pressure = pressure;
    m.temperature = temperature;
    m.kinEnergy = 0.0;
    const ReferenceState ref = referenceState(temperature, m.xMean, m.gamma, m.gasR);
    m.tRef = ref.tRef;
    m.aRef = ref.aRef;
    m.rhoRef = ref.rhoRef;
    m.mass = checked(p0 * pressure * m.volume / (m.gasR * m.temperature));  // p V/(R T) [kg]
    m.density = checked(m.rhoRef * power(m.xMean, m.g5));                  // rhoRef xMean^g5 [kg/m3]
    return m;
}

std::size_t sectionAt(std::span<const InitialSection> sections, double x) {
    std::size_t k = 0;
    while (k + 1 < sections.size() && sections[k + 1].from <= x) ++k;
    return k;
}

void setInitialSections(Tcondotto& duct, std::span<const InitialSection> sections) {
    if (sections.empty()) return;
    for (int i = 1; i <= duct.nMesh; ++i) {
        const double xc = (i - 0.5) * duct.dx;  // mesh centre [m]
        const InitialSection& s = sections[sectionAt(sections, xc)];
        duct.mesh[i] = restMesh(duct.mesh[i].diameter, duct.dx, s.pressure, s.temperature, s.purity);
        duct.amplitudes[i] = WaveAmplitudes{};
    }
    // The valve end's wave into mesh 1 starts as the one arriving from the
    // gas at rest there, as at construction.
    if (duct.nMesh >= 1) duct.bound[0].endXRef = restEndXRef(duct.mesh[1].pressure);
}
