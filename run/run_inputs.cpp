// The inputs of a run by key, and the checks that refuse an input before
// anything of a run is created.
//
// The ranges follow from how the run uses each value:
//   V            finite and > 0 (a plenum of no volume has no meaning; a
//                negative one would run to a plenum that gains pressure and
//                heat), and at most 1e290 l: the plenum's energy
//                m cv T = p 101325 V cv/R overflows from about 6e299 l at the
//                highest pressure accepted
//   D            from 0.02 mm, where the valve of the schedule opens (its
//                largest area 149 dA = 149 (0.7 pi D^2/4)/150 reaches the
//                1e-10 m2 below which the duct step keeps it shut: 0.0136 mm),
//                to 1e6 mm, beyond which the valve iterations stop converging
//                as the duct's area outgrows the valve's
//   p            from 1e-4 to 1e6 (ratio to 101325 Pa): a scan of start
//                pressures over ducts of 5 to 200 mm and 30 mm to 18 m, air
//                and exhaust gas, finds the valve iterations converging from
//                1.7e-5 to 6e6 (1e7 for air), and failing in every step below
//                1e-7 and above 1.2e7 (7e6 for exhaust gas)
//   L            from 30 mm (one mesh) to longestDuct() (600 meshes), the
//                mesh count N = trunc(L / 0.03) formed as the duct forms it
//   x1, x2       0 < x <= L and 1 <= Round(x / dx) <= N, dx = L / N: the
//                sensor reads pLeft of mesh Round(x / dx), rounded half to
//                even, so a sensor within half a mesh of the valve has none.
// The bounds in the messages are values that the check accepts, written as
// the user types them (2 decimals at most, in the key's unit).
#include "run/run_inputs.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "duct/condotto.h"
#include "duct/end_condition.h"
#include "duct/gas.h"
#include "duct/wall_exchange.h"
#include "numeric/errors.h"
#include "numeric/translation.h"
#include "run/plenum.h"
#include "run/system_checks.h"

namespace {

constexpr double defaultDtUs = 1e6 / 36000.0;

const InputKey keyTable[] = {
    {"volume_l", CORE_TEXT_NOOP("ingressi", "volume del plenum"), "l", 1000.0, &RunInputs::volume, nullptr, "--volume"},
    {"length_mm", CORE_TEXT_NOOP("ingressi", "lunghezza del condotto"), "mm", 1000.0, &RunInputs::length, nullptr,
     "--lunghezza"},
    {"diameter_mm", CORE_TEXT_NOOP("ingressi", "diametro del condotto"), "mm", 1000.0, &RunInputs::diameter, nullptr,
     "--diametro"},
    {"pressure_atm", CORE_TEXT_NOOP("ingressi", "pressione iniziale nel plenum"), "atm", 1.0, &RunInputs::pressure,
     nullptr, "--pressione"},
    {"x1_mm", CORE_TEXT_NOOP("ingressi", "posizione primo sensore"), "mm", 1000.0, &RunInputs::x1, nullptr,
     "--sensore1"},
    {"x2_mm", CORE_TEXT_NOOP("ingressi", "posizione secondo sensore"), "mm", 1000.0, &RunInputs::x2, nullptr,
     "--sensore2"},
    // The model. Ranges: a count of steps that a history can hold; a time
    // step up to the stability limit (checked apart, it depends on the
    // mesh); temperatures of a gas that the mixture law describes; a
    // Fanning friction coefficient up to 0.1 (ten times a rough pipe's).
    {"steps", CORE_TEXT_NOOP("ingressi", "numero di passi"), "", 1.0, nullptr, &RunModel::steps, "--passi", "numerica",
     1, 1e8, true, true, true},
    {"dt_us", CORE_TEXT_NOOP("ingressi", "passo temporale"), "µs", 1e6, nullptr, &RunModel::dt, "--passo-temporale",
     "numerica", 0, 1e6},
    {"mesh_mm", CORE_TEXT_NOOP("ingressi", "lunghezza delle mesh"), "mm", 1000.0, nullptr, &RunModel::meshLength,
     "--mesh", "numerica", 0, 1e6},
    {"plenum_temperature_k", CORE_TEXT_NOOP("ingressi", "temperatura iniziale nel plenum"), "K", 1.0, nullptr,
     &RunModel::plenumTemperature, "--temperatura-plenum", "gas", 0, 5000},
    {"friction", CORE_TEXT_NOOP("ingressi", "coefficiente d'attrito alla parete"), "", 1.0, nullptr,
     &RunModel::friction, "--attrito", "condotto", 0, 0.1, true},
    {"valve.open_ms", CORE_TEXT_NOOP("ingressi", "durata dell'apertura della valvola"), "ms", 1000.0, nullptr,
     nullptr, "--apertura", "valvola", 0, 1e6, true, false, true},
    {"valve.hold_ms", CORE_TEXT_NOOP("ingressi", "durata della valvola tutta aperta"), "ms", 1000.0, nullptr,
     nullptr, "--sosta", "valvola", 0, 1e6, true, false, true},
    {"valve.close_ms", CORE_TEXT_NOOP("ingressi", "durata della chiusura della valvola"), "ms", 1000.0, nullptr,
     nullptr, "--chiusura", "valvola", 0, 1e6, true, false, true},
    {"valve.peak_area_mm2", CORE_TEXT_NOOP("ingressi", "area della valvola tutta aperta"), "mm2", 1e6, nullptr,
     nullptr, "--area-valvola", "valvola", 0, 1e9, false, false, true},
    {"period_ms", CORE_TEXT_NOOP("ingressi", "periodo della valvola"), "ms", 1000.0, nullptr, &RunModel::period,
     "--periodo", "valvola", 0, 1e6, false, false, true},
    {"cycles", CORE_TEXT_NOOP("ingressi", "numero di cicli della valvola"), "", 1.0, nullptr, &RunModel::cycles,
     "--cicli", "valvola", 1, 1e6, true, true, true},
    // The ambient air: a pressure within the range where the valve's
    // iterations converge for plenums of a few times it; a temperature of a
    // gas, as the plenum's. Discharge coefficients above 0 (a valve that
    // passes nothing is a shut valve) and up to 2: fits to pulsating flow
    // sometimes come out above 1.
    {"ambient_pressure_atm", CORE_TEXT_NOOP("ingressi", "pressione ambiente"), "atm", 1.0, nullptr,
     &RunModel::ambientPressure, "--pressione-ambiente", "gas", 0.001, 1000, true},
    {"ambient_temperature_k", CORE_TEXT_NOOP("ingressi", "temperatura ambiente"), "K", 1.0, nullptr,
     &RunModel::ambientTemperature, "--temperatura-ambiente", "gas", 0, 5000},
    {"cd_in", CORE_TEXT_NOOP("ingressi", "coefficiente di efflusso verso il condotto"), "", 1.0, nullptr,
     &RunModel::cdIn, "--cd-ingresso", "valvola", 0, 2, false, false, true},
    {"cd_out", CORE_TEXT_NOOP("ingressi", "coefficiente di efflusso verso il plenum"), "", 1.0, nullptr,
     &RunModel::cdOut, "--cd-uscita", "valvola", 0, 2, false, false, true},
    // The wall: a temperature of a gas, as the plenum's (0: no exchange); a
    // coefficient from free convection (a few W/(m2 K)) to that of an engine
    // cylinder's hot gas (a few thousand), up to 1e6; the Prandtl number of
    // gases near 0.7, of any fluid up to 1e3.
    {"wall_temperature_k", CORE_TEXT_NOOP("ingressi", "temperatura della parete (0 senza scambio termico)"), "K",
     1.0, nullptr, &RunModel::wallTemperature, "--temperatura-parete", "condotto", 0, 5000, true},
    {"wall_h_w_m2k", CORE_TEXT_NOOP("ingressi", "coefficiente di scambio termico alla parete (0 non dato)"),
     "W/(m2 K)", 1.0, nullptr, &RunModel::wallH, "--scambio-parete", "condotto", 0, 1e6, true},
    {"wall_colburn", CORE_TEXT_NOOP("ingressi", "scambio alla parete dall'analogia di Colburn (1 sì, 0 no)"), "", 1.0,
     nullptr, &RunModel::wallColburn, "--colburn", "condotto", 0, 1, true, true},
    {"wall_prandtl", CORE_TEXT_NOOP("ingressi", "numero di Prandtl del gas"), "", 1.0, nullptr,
     &RunModel::wallPrandtl, "--prandtl", "condotto", 0, 1000},
    // The scheme's corrected forms, 0 (off, the scheme as it always was)
    // or 1 (on): the friction as the wall shear, its dissipation kept in
    // the gas (friction.h); the meshes' waves held to the pressure of their
    // mass and energy (mesh_update.h).
    {"wall_shear_friction", CORE_TEXT_NOOP("ingressi", "attrito come sforzo alla parete (0 o 1)"), "", 1.0, nullptr,
     &RunModel::wallShearFriction, "--attrito-di-parete", "condotto", 0, 1, true, true},
    {"wave_mass_consistency", CORE_TEXT_NOOP("ingressi", "onde coerenti con la massa delle mesh (0 o 1)"), "", 1.0,
     nullptr, &RunModel::waveMassConsistency, "--onde-coerenti", "numerica", 0, 1, true, true},
    // The boundaries between meshes: 0 with the upstream mesh's gas on both
    // faces, 1 each face in its own gas, matched at contacts.
    {"contact_boundary", CORE_TEXT_NOOP("ingressi", "confine tra le mesh adattato ai contatti tra gas (1 sì, 0 no)"),
     "", 1.0, nullptr, &RunModel::contactBoundary, "--contatto", "numerica", 0, 1, true, true},
};

// The valve's scalars live in the model's ValveInput.
double* valveField(RunModel& m, std::string_view key) {
    if (key == "valve.open_ms") return &m.valve.openTime;
    if (key == "valve.hold_ms") return &m.valve.holdTime;
    if (key == "valve.close_ms") return &m.valve.closeTime;
    if (key == "valve.peak_area_mm2") return &m.valve.peakArea;
    return nullptr;
}

} // namespace

constinit const std::span<const InputKey> allInputKeys(keyTable);
constinit const std::span<const InputKey> inputKeys = allInputKeys.first(6);
constinit const std::span<const InputKey> modelKeys = allInputKeys.subspan(6);

std::string inputLabel(const InputKey& key) { return coreText("ingressi", key.label); }

const InputKey* findInputKey(std::string_view key) {
    for (const InputKey& k : allInputKeys)
        if (key == k.key) return &k;
    return nullptr;
}

double siValue(const RunInputs& inputs, const InputKey& key) {
    if (key.field) return inputs.*key.field;
    if (key.modelField) return inputs.model.*key.modelField;
    return *valveField(const_cast<RunModel&>(inputs.model), key.key);
}

double inputValue(const RunInputs& inputs, const InputKey& key) { return siValue(inputs, key) * key.toSi; }

void setInputValue(RunInputs& inputs, const InputKey& key, double value) {
    double* si = key.field ? &(inputs.*key.field)
                           : key.modelField ? &(inputs.model.*key.modelField) : valveField(inputs.model, key.key);
    *si = value / key.toSi;
}

std::optional<int> gasByName(std::string_view name) {
    if (name == "aria") return 1;
    if (name == "scarico") return 0;
    return std::nullopt;
}

const char* gasName(int gasFlag) { return gasFlag == 0 ? "scarico" : "aria"; }

int meshCountOf(double length) { return meshCount(length, targetMeshLength); }

int meshCountOf(double length, double meshLength) { return meshCount(length, meshLength); }

int stepCountOf(const RunInputs& inputs) {
    const RunModel& m = inputs.model;
    if (m.steps > 0) return static_cast<int>(m.steps);
    if (m.cycles > 0 && m.period > 0) return static_cast<int>(std::ceil(m.cycles * m.period / m.dt - 1e-9));
    return defaultStepCount;
}

double valveEndDiameter(const RunInputs& inputs) {
    return inputs.model.shape.empty() ? inputs.diameter : inputs.model.shape.front()[1];
}

int sensorMesh(double x, double dx) {
    const double q = std::nearbyint(x / dx);  // half to even in the default rounding mode
    if (!(q >= std::numeric_limits<int>::min() && q <= std::numeric_limits<int>::max()))
        return q > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
    return static_cast<int>(q);
}

double sensorStation(double x, double dx) { return (static_cast<double>(sensorMesh(x, dx)) - 1.0) * dx; }

double longestDuct() {
    // The mesh count grows with L: walk by single ulps from maxMeshes + 1
    // target lengths to the last length that still gives maxMeshes meshes.
    static const double longest = [] {
        double l = (maxMeshes + 1.0) * targetMeshLength;
        while (meshCountOf(l) > maxMeshes) l = std::nextafter(l, 0.0);
        while (meshCountOf(std::nextafter(l, 2.0 * l)) <= maxMeshes) l = std::nextafter(l, 2.0 * l);
        return l;
    }();
    return longest;
}

namespace {

// A value as the user reads it (numberText), infinity in words.
std::string valueText(double v) {
    if (std::isinf(v)) return v > 0 ? coreText("ingressi", "infinito") : coreText("ingressi", "-infinito");
    return numberText(v);
}

// n / 100 as the user types it: "30", "15.07", "18029.99".
std::string hundredthsText(long long n) {
    std::string text = std::to_string(n / 100);
    const long long rest = n % 100;
    if (rest != 0) {
        text += '.';
        text += static_cast<char>('0' + rest / 10);
        if (rest % 10 != 0) text += static_cast<char>('0' + rest % 10);
    }
    return text;
}

// The value a user types as n/100 in the key's unit, in SI units.
double fromHundredths(long long n, double toSi) { return (static_cast<double>(n) / 100.0) / toSi; }

bool sensorAccepted(double x, double l, double dx, int n) {
    if (!(x > 0.0 && x <= l)) return false;
    const int i = sensorMesh(x, dx);
    return i >= 1 && i <= n;
}

std::string capitalised(std::string text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

// "Volume del plenum: valore letto -1 l; ammessi i valori finiti maggiori di 0 l."
[[noreturn]] void refuse(const RunInputs& inputs, const InputKey& key, const std::string& range) {
    std::string value = valueText(inputValue(inputs, key));
    if (*key.unit) value += std::string(" ") + key.unit;
    throw InputError(fillText(coreText("ingressi", "%1: valore letto %2; %3."),
                              {capitalised(inputLabel(key)), value, range}),
                     key.key);
}

// A refusal of a table's point or of a combination of inputs, named by key.
[[noreturn]] void refuseText(const std::string& key, const std::string& message) { throw InputError(message, key); }

// v as a bound in a message, with the key's unit.
std::string boundText(double v, const char* unit) {
    std::string text = valueText(v);
    if (*unit) text += std::string(" ") + unit;
    return text;
}

// A model key against its row's range (in the key's unit).
void checkModelKey(const RunInputs& inputs, const InputKey& key) {
    const double v = inputValue(inputs, key);
    if (key.zeroDefault && v == 0.0) return;
    const bool inRange = std::isfinite(v) && (key.lowIncluded ? v >= key.low : v > key.low) && v <= key.high &&
                         (!key.whole || v == std::trunc(v));
    if (inRange) return;
    const std::string low = boundText(key.low, key.unit), high = boundText(key.high, key.unit);
    std::string range =
        key.whole ? fillText(coreText("ingressi", "ammessi i numeri interi da %1 a %2"), {low, high})
        : key.lowIncluded ? fillText(coreText("ingressi", "ammessi i valori da %1 a %2"), {low, high})
                          : fillText(coreText("ingressi", "ammessi i valori maggiori di %1 e fino a %2"), {low, high});
    if (key.zeroDefault) range += coreText("ingressi", ", oppure 0 per il valore predefinito");
    refuse(inputs, key, range);
}

void checkPositive(const RunInputs& inputs, const InputKey& key) {
    const double v = inputs.*key.field;
    if (!(std::isfinite(v) && v > 0.0))
        refuse(inputs, key, fillText(coreText("ingressi", "ammessi i valori finiti maggiori di 0 %1"), {key.unit}));
}

constexpr double largestVolume = 1e287;         // [m3], 1e290 l
constexpr double largestDiameter = 1000.0;      // [m], 1e6 mm
constexpr double lowestPressure = 1e-4;         // ratio to 101325 Pa
constexpr double highestPressure = 1e6;         // ratio to 101325 Pa
constexpr int lastOpeningStep = 149;            // the valve area grows up to this step

void checkVolume(const RunInputs& inputs, const InputKey& key) {
    checkPositive(inputs, key);
    if (inputs.volume > largestVolume)
        refuse(inputs, key,
               coreText("ingressi", "ammessi i valori fino a 1e+290 l, oltre i quali l'energia del plenum non è più "
                                    "rappresentabile"));
}

// The valve of a duct of diameter d [m] opens: its largest area, reached at
// the end of the opening, is at least the area below which it stays shut.
bool valveOpens(double d) {
    const double step = valveAreaStep(d);
    double area = 0.0;
    for (int k = 1; k <= lastOpeningStep; ++k) area = valveAreaOfStep(k, area, step);
    return area >= closedValveArea;  // the duct step keeps a valve below it shut
}

void checkDiameter(const RunInputs& inputs, const InputKey& key) {
    const double d = inputs.diameter;
    if (std::isfinite(d) && d > 0.0 && d <= largestDiameter && valveOpens(d)) return;
    // The smallest diameter of 2 decimals [mm] whose valve opens.
    long long first = 1;
    while (!valveOpens(fromHundredths(first, 1000.0))) ++first;
    refuse(inputs, key,
           fillText(coreText("ingressi", "ammessi i valori da %1 a 1000000 mm: in un condotto più stretto la valvola "
                                         "non si apre, in uno più largo le sue iterazioni non convergono"),
                    {hundredthsText(first)}));
}

void checkPressure(const RunInputs& inputs, const InputKey& key) {
    const double p = inputs.pressure;
    if (p >= lowestPressure && p <= highestPressure) return;
    refuse(inputs, key,
           coreText("ingressi", "ammessi i valori da 0.0001 a 1000000 atm (rapporti alla pressione ambiente di "
                                "101325 Pa), entro i quali le iterazioni della valvola convergono"));
}

// The largest length in hundredths of a millimetre that the check accepts.
long long longestDuctHundredths() {
    long long n = static_cast<long long>(std::floor(longestDuct() * 1e5)) + 1;
    while (meshCountOf(fromHundredths(n, 1000.0)) > maxMeshes) --n;
    return n;
}

void checkLength(const RunInputs& inputs, const InputKey& key) {
    const double l = inputs.length;
    const double mesh = inputs.model.meshLength;
    if (mesh != targetMeshLength) {
        // Another mesh length: from one mesh to the most meshes.
        int n = 0;
        try {
            n = l >= mesh ? meshCountOf(l, mesh) : 0;
        } catch (const RangeError&) {
            n = maxMeshes + 1;
        }
        if (n >= 1 && n <= maxMeshes) return;
        refuse(inputs, key,
               fillText(coreText("ingressi", "ammessi i valori da %1 a circa %2 mm (da 1 a %3 mesh di %1 mm)"),
                        {valueText(mesh * 1000.0), valueText(std::floor(mesh * (maxMeshes + 1) * 1e5) / 100.0),
                         std::to_string(maxMeshes)}));
    }
    if (l >= targetMeshLength && l <= longestDuct()) return;
    refuse(inputs, key,
           fillText(coreText("ingressi", "ammessi i valori da 30 a %1 mm (da 1 a %2 mesh di 30 mm)"),
                    {hundredthsText(longestDuctHundredths()), std::to_string(maxMeshes)}));
}

void checkSensor(const RunInputs& inputs, const InputKey& key) {
    const double l = inputs.length;
    const int n = meshCountOf(l, inputs.model.meshLength);
    const double dx = l / n;  // as the duct forms it [m]
    const double x = inputs.*key.field;
    if (sensorAccepted(x, l, dx, n)) return;
    // The smallest position of 2 decimals [mm] that reads mesh 1: just
    // beyond dx/2.
    long long first = static_cast<long long>(std::floor(dx * 1e5 / 2.0));
    while (!sensorAccepted(fromHundredths(first, 1000.0), l, dx, n)) ++first;
    refuse(inputs, key,
           fillText(coreText("ingressi", "ammessi i valori da %1 a %2 mm (da oltre mezza mesh dalla valvola fino "
                                         "alla fine del condotto)"),
                    {hundredthsText(first), valueText(l * 1000.0)}));
}

// The time step against the stability limit of the duct's initial state:
// the characteristic of the gas at rest at the ambient temperature T_a
// crosses a mesh in dx / a, a = sqrt(1.4 287 T_a) (343.11 m/s at 293 K),
// and the transport warns from that step on (its waveTravel no longer
// below dx); with sections, the fastest of their gases and the ambient's.
void checkTimeStep(const RunInputs& inputs) {
    const InputKey& key = *findInputKey("dt_us");
    const double dx = inputs.length / meshCountOf(inputs.length, inputs.model.meshLength);  // [m]
    // The fastest gas at rest: the ambient air, or the hottest section's gas
    // (a^2 = gamma R T by the mixture law of its purity).
    double a2 = 1.4 * 287.0 * inputs.model.ambientTemperature;  // [m2/s2]
    for (const InitialSection& s : inputs.model.sections) {
        const GasProperties gas = mixtureLaw(s.purity);
        a2 = std::max(a2, gas.gamma * gas.gasR * s.temperature);
    }
    const double limit = dx / std::sqrt(a2);  // [s]
    if (inputs.model.dt < limit) return;
    refuse(inputs, key,
           fillText(coreText("ingressi", "ammessi i valori minori di %1 µs, il tempo in cui un'onda attraversa una "
                                         "mesh di %2 mm nel gas a riposo"),
                    {valueText(std::floor(limit * 1e8) / 100.0), valueText(std::round(dx * 1e5) / 100.0)}));
}

// The duct's shape: (x, d) points from the valve end (x = 0) to the duct's
// length, positions not decreasing (two at one position make a step in
// diameter), diameters finite and > 0.
void checkShape(const RunInputs& inputs) {
    const std::vector<TablePoint>& shape = inputs.model.shape;
    if (shape.empty()) return;
    const std::string label = coreText("ingressi", "Forma del condotto (shape)");
    if (shape.size() < 2 || shape.size() > static_cast<std::size_t>(maxTablePoints))
        refuseText("shape", fillText(coreText("ingressi", "%1: %2 punti; ammessi da 2 a %3 punti (posizione, diametro)."),
                                     {label, std::to_string(shape.size()), std::to_string(maxTablePoints)}));
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const double x = shape[i][0], d = shape[i][1];
        const std::string point = std::to_string(i + 1);
        if (!(std::isfinite(x) && std::isfinite(d) && d > 0.0))
            refuseText("shape", fillText(coreText("ingressi", "%1, punto %2: posizione %3 mm, diametro %4 mm; ammessi "
                                                              "valori finiti e diametri maggiori di 0 mm."),
                                         {label, point, valueText(x * 1000.0), valueText(d * 1000.0)}));
        if (i > 0 && x < shape[i - 1][0])
            refuseText("shape", fillText(coreText("ingressi", "%1, punto %2: la posizione %3 mm precede quella del punto "
                                                              "prima (%4 mm); le posizioni vanno in ordine crescente."),
                                         {label, point, valueText(x * 1000.0), valueText(shape[i - 1][0] * 1000.0)}));
        if (i > 1 && x == shape[i - 2][0])
            refuseText("shape", fillText(coreText("ingressi", "%1, punto %2: tre punti alla posizione %3 mm; un "
                                                              "gradino di diametro ne vuole due."),
                                         {label, point, valueText(x * 1000.0)}));
    }
    // The meshes take the diameter at their centres, the last at L - dx/2:
    // a step at the duct's end would be dropped unseen.
    const std::size_t last = shape.size() - 1;
    if (shape[last][0] == shape[last - 1][0])
        refuseText("shape", fillText(coreText("ingressi", "%1, punto %2: un gradino alla posizione %3 mm, la fine del "
                                                          "condotto, non ha condotto dopo di sé e non avrebbe effetto; "
                                                          "ammessi gradini da 0 mm a prima della fine."),
                                     {label, std::to_string(last + 1), valueText(shape[last][0] * 1000.0)}));
    if (shape.front()[0] != 0.0 || shape.back()[0] != inputs.length)
        refuseText("shape", fillText(coreText("ingressi", "%1: le posizioni vanno da %2 a %3 mm; ammesse da 0 mm (la "
                                                          "valvola) fino alla lunghezza del condotto, %4 mm."),
                                     {label, valueText(shape.front()[0] * 1000.0), valueText(shape.back()[0] * 1000.0),
                                      valueText(inputs.length * 1000.0)}));
}

// The time one cycle of the valve's schedule lasts [s]: its ramps, the last
// time of its lift curve, or, for the schedule of steps, the time of the
// first step at which its area is back to 0.
double valveCycleTime(const RunInputs& inputs) {
    const ValveInput& v = inputs.model.valve;
    if (v.ramps()) return v.openTime + v.holdTime + v.closeTime;
    if (!v.lift.empty()) return v.lift.back()[0];
    const double step = valveAreaStep(valveEndDiameter(inputs));
    double area = 0.0;
    int k = 1;
    for (; k <= 100000; ++k) {
        area = valveAreaOfStep(k, area, step);
        if (k > lastOpeningStep && !(area > 0.0)) break;
    }
    return k * inputs.model.dt;
}

// The valve: ramps or a lift curve, not both; a lift curve's times rising,
// its fractions within 0..1; a repetition needs its period.
void checkValve(const RunInputs& inputs) {
    const ValveInput& v = inputs.model.valve;
    if (v.ramps() && !v.lift.empty())
        refuseText("valve", coreText("ingressi", "Valvola: indicare le durate di apertura, sosta e chiusura oppure una "
                                                 "curva di alzata, non entrambe."));
    const std::string label = coreText("ingressi", "Curva di alzata della valvola (valve.lift)");
    for (std::size_t i = 0; i < v.lift.size(); ++i) {
        const double t = v.lift[i][0], f = v.lift[i][1];
        const std::string point = std::to_string(i + 1);
        if (!(std::isfinite(t) && t >= 0.0 && std::isfinite(f) && f >= 0.0 && f <= 1.0))
            refuseText("valve.lift",
                       fillText(coreText("ingressi", "%1, punto %2: tempo %3 ms, apertura %4; ammessi tempi da 0 ms e "
                                                     "aperture da 0 a 1."),
                                {label, point, valueText(t * 1000.0), valueText(f)}));
        if (i > 0 && !(t > v.lift[i - 1][0]))
            refuseText("valve.lift",
                       fillText(coreText("ingressi", "%1, punto %2: il tempo %3 ms non cresce (punto prima %4 ms)."),
                                {label, point, valueText(t * 1000.0), valueText(v.lift[i - 1][0] * 1000.0)}));
    }
    if (inputs.model.cycles > 0 && !(inputs.model.period > 0))
        refuseText("period_ms", coreText("ingressi", "Cicli della valvola: un numero di cicli vuole anche il periodo "
                                                     "(period_ms)."));
    // A period shorter than one cycle of the schedule would start the next
    // cycle with the valve still open, its area jumping back to the start.
    if (inputs.model.period > 0) {
        const double cycle = valveCycleTime(inputs);  // [s]
        if (inputs.model.period < cycle)
            refuse(inputs, *findInputKey("period_ms"),
                   fillText(coreText("ingressi", "ammessi i valori da %1 ms, la durata di un ciclo della valvola, a "
                                                 "1000000 ms"),
                            {valueText(std::ceil(cycle * 1e5) / 100.0)}));
    }
}

// A discharge coefficient's table: (open fraction, Cd) points with the
// fractions rising within 0..1 and every Cd as the constant's range allows;
// not beside the constant.
void checkDischargeTable(const RunInputs& inputs, const InputKey& key, const std::vector<TablePoint>& table) {
    if (table.empty()) return;
    const std::string label = fillText(coreText("ingressi", "%1 (%2)"), {capitalised(inputLabel(key)), key.key});
    if (inputValue(inputs, key) != 0.0)
        refuseText(key.key, fillText(coreText("ingressi", "%1: indicare un numero oppure una tabella (apertura, "
                                                          "coefficiente), non entrambi."),
                                     {label}));
    for (std::size_t i = 0; i < table.size(); ++i) {
        const double f = table[i][0], cd = table[i][1];
        const std::string point = std::to_string(i + 1);
        if (!(std::isfinite(f) && f >= 0.0 && f <= 1.0 && std::isfinite(cd) && cd > key.low && cd <= key.high))
            refuseText(key.key,
                       fillText(coreText("ingressi", "%1, punto %2: apertura %3, coefficiente %4; ammesse aperture da "
                                                     "0 a 1 e coefficienti maggiori di %5 e fino a %6."),
                                {label, point, valueText(f), valueText(cd), valueText(key.low), valueText(key.high)}));
        if (i > 0 && !(f > table[i - 1][0]))
            refuseText(key.key,
                       fillText(coreText("ingressi", "%1, punto %2: l'apertura %3 non cresce (punto prima %4)."),
                                {label, point, valueText(f), valueText(table[i - 1][0])}));
    }
}

// The wall: a coefficient given or Colburn's, not both, each with a wall temperature,
// and a wall temperature with one of them; Colburn's coefficient needs a
// friction coefficient, of which it is a share.
void checkWall(const RunInputs& inputs) {
    const RunModel& m = inputs.model;
    bool sectionWall = false;
    for (const InitialSection& s : m.sections) sectionWall = sectionWall || s.wallTemperature > 0.0;
    const bool given = m.wallH > 0.0, colburn = m.wallColburn == 1.0;
    if (given && colburn)
        refuseText("wall_h_w_m2k", coreText("ingressi", "Scambio termico alla parete: indicare il coefficiente "
                                                        "(wall_h_w_m2k) oppure l'analogia di Colburn (wall_colburn), "
                                                        "non entrambi."));
    if (!given && !colburn) {
        if (m.wallTemperature > 0.0 || sectionWall)
            refuseText("wall_temperature_k",
                       coreText("ingressi", "Scambio termico alla parete: una temperatura della parete vuole anche il "
                                            "coefficiente di scambio (wall_h_w_m2k) oppure l'analogia di Colburn "
                                            "(wall_colburn)."));
        return;
    }
    if (!(m.wallTemperature > 0.0) && !sectionWall)
        refuseText("wall_temperature_k",
                   coreText("ingressi", "Scambio termico alla parete: indicare la temperatura della parete "
                                        "(wall_temperature_k)."));
    if (colburn && !(m.friction > 0.0))
        refuseText("wall_colburn", coreText("ingressi", "Scambio termico alla parete: l'analogia di Colburn ricava il "
                                                        "coefficiente da quello d'attrito, che qui è 0 (friction)."));
    checkWallExchange(wallExchangeOf(m), m.wallTemperature, m.sections);
}

} // namespace

void checkInputKey(const RunInputs& inputs, const InputKey& key) { checkModelKey(inputs, key); }

std::string inputNumberText(double v) { return valueText(v); }
WallExchange wallExchangeOf(const RunModel& model) {
    WallExchange wall;
    wall.h = model.wallH;
    wall.prandtl = model.wallPrandtl;
    if (model.wallColburn == 1.0)
        wall.model = WallModel::colburn;
    else if (model.wallH > 0.0)
        wall.model = WallModel::given;
    return wall;
}

void setSchemeForms(Tcondotto& duct, const RunModel& model) {
    duct.wallShearFriction = model.wallShearFriction != 0.0;
    duct.massConsistentWaves = model.waveMassConsistency != 0.0;
    duct.contactBoundary = model.contactBoundary == 1.0;
}

void checkInputs(const RunInputs& inputs) {
    if (inputs.system.given()) {
        checkSystem(inputs);
        return;
    }
    if (inputs.gasFlag != 0 && inputs.gasFlag != 1)
        throw InputError(fillText(coreText("ingressi", "Composizione del gas: valore letto %1; ammessi 1 (aria) e 0 "
                                                       "(gas di scarico)."),
                                  {std::to_string(inputs.gasFlag)}),
                         "gas");
    for (const InputKey& key : modelKeys) checkModelKey(inputs, key);
    checkVolume(inputs, inputKeys[0]);
    checkLength(inputs, inputKeys[1]);
    checkDiameter(inputs, inputKeys[2]);
    checkPressure(inputs, inputKeys[3]);
    checkSensor(inputs, inputKeys[4]);
    checkSensor(inputs, inputKeys[5]);
    // The sections before the time step, whose limit takes their gases.
    checkInitialSections(inputs.model.sections, inputs.length);
    checkTimeStep(inputs);
    checkShape(inputs);
    checkValve(inputs);
    checkDischargeTable(inputs, *findInputKey("cd_in"), inputs.model.cdInTable);
    checkDischargeTable(inputs, *findInputKey("cd_out"), inputs.model.cdOutTable);
    checkWall(inputs);
}
