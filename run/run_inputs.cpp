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

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "duct/condotto.h"
#include "numeric/errors.h"
#include "numeric/translation.h"
#include "run/plenum.h"

const std::array<InputKey, 6> inputKeys = {{
    {"volume_l", CORE_TEXT_NOOP("ingressi", "volume del plenum"), "l", 1000.0, &RunInputs::volume},
    {"length_mm", CORE_TEXT_NOOP("ingressi", "lunghezza del condotto"), "mm", 1000.0, &RunInputs::length},
    {"diameter_mm", CORE_TEXT_NOOP("ingressi", "diametro del condotto"), "mm", 1000.0, &RunInputs::diameter},
    {"pressure_atm", CORE_TEXT_NOOP("ingressi", "pressione iniziale nel plenum"), "atm", 1.0, &RunInputs::pressure},
    {"x1_mm", CORE_TEXT_NOOP("ingressi", "posizione primo sensore"), "mm", 1000.0, &RunInputs::x1},
    {"x2_mm", CORE_TEXT_NOOP("ingressi", "posizione secondo sensore"), "mm", 1000.0, &RunInputs::x2},
}};

std::string inputLabel(const InputKey& key) { return coreText("ingressi", key.label); }

const InputKey* findInputKey(std::string_view key) {
    for (const InputKey& k : inputKeys)
        if (key == k.key) return &k;
    return nullptr;
}

double inputValue(const RunInputs& inputs, const InputKey& key) { return inputs.*key.field * key.toSi; }

void setInputValue(RunInputs& inputs, const InputKey& key, double value) { inputs.*key.field = value / key.toSi; }

std::optional<int> gasByName(std::string_view name) {
    if (name == "aria") return 1;
    if (name == "scarico") return 0;
    return std::nullopt;
}

const char* gasName(int gasFlag) { return gasFlag == 0 ? "scarico" : "aria"; }

int meshCountOf(double length) { return meshCount(length, targetMeshLength); }

int sensorMesh(double x, double dx) {
    const double q = std::nearbyint(x / dx);  // half to even in the default rounding mode
    if (!(q >= std::numeric_limits<int>::min() && q <= std::numeric_limits<int>::max()))
        return q > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
    return static_cast<int>(q);
}

double sensorStation(double x, double dx) { return (static_cast<double>(sensorMesh(x, dx)) - 1.0) * dx; }

double longestDuct() {
    // The mesh count grows with L: walk by single ulps from 601 target
    // lengths to the last length that still gives 600 meshes.
    static const double longest = [] {
        double l = 601.0 * targetMeshLength;
        while (meshCountOf(l) > maxMeshes) l = std::nextafter(l, 0.0);
        while (meshCountOf(std::nextafter(l, 2.0 * l)) <= maxMeshes) l = std::nextafter(l, 2.0 * l);
        return l;
    }();
    return longest;
}

namespace {

// A value as the user reads it: up to 15 significant digits, point decimal.
std::string valueText(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? coreText("ingressi", "infinito") : coreText("ingressi", "-infinito");
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, v, std::chars_format::general, 15).ptr;
    return std::string(text, end);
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
    throw InputError(fillText(coreText("ingressi", "%1: valore letto %2 %3; %4."),
                              {capitalised(inputLabel(key)), valueText(inputValue(inputs, key)), key.unit, range}),
                     key.key);
}

void checkPositive(const RunInputs& inputs, const InputKey& key) {
    const double v = inputs.*key.field;
    if (!(std::isfinite(v) && v > 0.0))
        refuse(inputs, key, fillText(coreText("ingressi", "ammessi i valori finiti maggiori di 0 %1"), {key.unit}));
}

constexpr double largestVolume = 1e287;         // [m3], 1e290 l
constexpr double shutValveArea = 1e-10;         // the duct step keeps a valve below this area shut [m2]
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
    return area >= shutValveArea;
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
    if (l >= targetMeshLength && l <= longestDuct()) return;
    refuse(inputs, key,
           fillText(coreText("ingressi", "ammessi i valori da 30 a %1 mm (da 1 a %2 mesh di 30 mm)"),
                    {hundredthsText(longestDuctHundredths()), std::to_string(maxMeshes)}));
}

void checkSensor(const RunInputs& inputs, const InputKey& key) {
    const double l = inputs.length;
    const int n = meshCountOf(l);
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

} // namespace

void checkInputs(const RunInputs& inputs) {
    if (inputs.gasFlag != 0 && inputs.gasFlag != 1)
        throw InputError(fillText(coreText("ingressi", "Composizione del gas: valore letto %1; ammessi 1 (aria) e 0 "
                                                       "(gas di scarico)."),
                                  {std::to_string(inputs.gasFlag)}),
                         "gas");
    checkVolume(inputs, inputKeys[0]);
    checkLength(inputs, inputKeys[1]);
    checkDiameter(inputs, inputKeys[2]);
    checkPressure(inputs, inputKeys[3]);
    checkSensor(inputs, inputKeys[4]);
    checkSensor(inputs, inputKeys[5]);
}
