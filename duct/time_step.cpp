// The step runs in a fixed order, so that every incident wave is computed
// from the state of the previous step before any boundary acts, every
// boundary sees the new incident waves and the previous gas properties, and
// every mesh update sees all the fluxes of this step:
//   1. the valve area of the step;
//   2. wave transport and friction of meshes 1..N;
//   3. the boundaries between meshes 1..N-1;
//   4. the open end of mesh N;
//   5. the valve end: closed below 1e-10 m2, open otherwise;
//   6. the mesh update of meshes 1..N.
//
// With a vector kernel (power_batch.h) steps 2, 3 and 6 run as passes over
// all meshes: each pass computes what comes before a power for every mesh,
// gathers the bases and exponents into the duct's working space, evaluates
// them in one batch, goes on to the next power, and finally stores the
// results mesh by mesh in the original order. The meshes of a pass do not
// read what the others write, and every value is computed by the same
// operations as the mesh-by-mesh code, so the results are the same bits. A
// mesh (or boundary) whose computation meets anything unusual (a power that
// the batch hands to the scalar code and that raises, any other fault, a
// shock correction) is marked and, at its turn in the storing loop, computed
// entirely by the mesh-by-mesh function: a fault then raises there with its
// own message, after the meshes before it were stored and before any mesh
// after it was, as without the passes. The transport beeps are counted first
// with a sink of the step's own; a step where any mesh would beep runs the
// transport and friction mesh by mesh, so the warnings reach the run's sink
// in their order and a sink that throws acts where it acted before.
#include "duct/time_step.h"

#include <cmath>

#include "duct/gas.h"
#include "duct/mesh_boundary.h"
#include "duct/mesh_update.h"
#include "duct/open_end.h"
#include "duct/valve_end.h"
#include "duct/warning.h"
#include "duct/wave_transport.h"
#include "numeric/power_batch.h"

namespace {

constexpr double closedValveArea = 1e-10;  // below this the valve counts as shut [m2]

// A value of a batch that the scalar power refused (see power_batch.h).
inline bool faulted(double v) { return v != v; }

// 1/g7 as quot(1, g7) gives it, for a run of meshes that mostly share their
// g7 (the same division is not repeated when g7 is the one before).
class InverseG7 {
public:
    double operator()(double g7) {
        if (g7 != g7_) {
            inv_ = quot(1.0, g7);
            g7_ = g7;
        }
        return inv_;
    }

private:
    double g7_ = 0.0;  // quot(1, 0) raises, so 0 is never kept
    double inv_ = 0.0;
};

// Counts the warnings of the transport pass instead of passing them on.
class WarningCounter final : public WarningSink {
public:
    int count = 0;
    void warn(WarningKind, const Tmesh*) override { ++count; }
};

// ------------------------------------------------- transport and friction --

enum FrictionKind : unsigned char { fullFriction, noFlow };

// Wave transport of every mesh (powers only on the first step: the amplitude
// ratios come from the last mesh update), then the friction correction in
// three batches:
//   1. S^g7 and S^g5 (S = A + B - 1), or A^g7 where |A - B| < 1e-11;
//   2. X' = (p'/p0)^(1/g7);
//   3. A'^g7 and B'^g7.
void transportAndFrictionPasses(Tcondotto& duct, double dt) {
    StepWork& w = duct.work;
    const int n = duct.nMesh;
    const double friction = duct.friction;

    // The transport of every mesh, with the waves it hands on (a mesh whose
    // transport fails keeps those of the nearest preceding one, 1 and 1
    // before any). waveTravel is stored only when the friction of the mesh
    // is, so a step that fails leaves the meshes after the failing one as
    // they were.
    WarningCounter warnings;
    {
        WarningScope scope(&warnings);
        double a = 1.0, b = 1.0;
        for (int i = 1; i <= n; ++i) {
            Tmesh& m = duct.mesh[i];
            w.oldTravel[i] = m.waveTravel;
            waveTransport(m, duct.dx, dt, a, b, duct.amplitudes[i]);
            w.travel[i] = m.waveTravel;
            m.waveTravel = w.oldTravel[i];
            w.a[i] = a;
            w.b[i] = b;
        }
    }
    if (warnings.count != 0) {
        double a = 1.0, b = 1.0;
        for (int i = 1; i <= n; ++i) {
            Tmesh& m = duct.mesh[i];
            waveTransport(m, duct.dx, dt, a, b, duct.amplitudes[i]);
            frictionCorrection(m, a, b, friction, dt);
        }
        return;
    }

    // 1. S = A + B - 1:  S^g7, S^g5;  or A^g7 alone for waves without flow.
    for (int i = 1; i <= n; ++i) {
        const Tmesh& m = duct.mesh[i];
        const double a = w.a[i], b = w.b[i];
        w.scalar[i] = 0;
        const bool still = std::fabs(a - b) < 1e-11;
        w.kind[i] = still ? noFlow : fullFriction;
        w.px[i - 1] = still ? a : a + b - 1.0;
        w.py1[i - 1] = m.g7;
        w.py2[i - 1] = m.g5;
    }
    powerPairBatch(w.px, w.py1, w.py2, w.pr1, w.pr2, static_cast<std::size_t>(n));

    InverseG7 inverse;
    // 2. p = p0 S^g7 [Pa], rho = rhoRef S^g5 [kg/m3], u = g5 aRef (A - B) [m/s],
    //    dp = |2 f rho u^3 dt/d| [Pa], p' = p - dp;  X' = (p'/p0)^(1/g7).
    for (int i = 1; i <= n; ++i) {
        const Tmesh& m = duct.mesh[i];
        w.x[i - 1] = 1.0;
        w.y[i - 1] = 0.0;
        if (w.kind[i] == noFlow) {
            if (faulted(w.pr1[i - 1])) w.scalar[i] = 1;
            continue;
        }
        if (faulted(w.pr1[i - 1]) || faulted(w.pr2[i - 1])) {
            w.scalar[i] = 1;
            continue;
        }
        try {
            const double p = p0 * w.pr1[i - 1];
            const double rho = m.rhoRef * w.pr2[i - 1];
            const double u = m.g5 * m.aRef * (w.a[i] - w.b[i]);
            const double u3 = u * u * u;
            const double dp = std::fabs(quot(2.0 * friction * rho * u3 * dt, m.diameter));
            const double pc = checked(p - dp, "pressione con attrito");
            w.p[i] = p;
            w.rho[i] = rho;
            w.u[i] = u;
            w.u3[i] = u3;
            w.pc[i] = pc;
            w.x[i - 1] = pc / p0;
            w.y[i - 1] = inverse(m.g7);
        } catch (...) {
            w.scalar[i] = 1;
        }
    }
    powerBatch(w.x, w.y, w.r, static_cast<std::size_t>(n));

    // 3. u' = u + (p' - p)/(rho u), A' = (1 + X' + u'/(g5 aRef))/2, B' = 1 + X' - A';
    //    A'^g7, B'^g7; heat = |f area rho u^3 dt/2| [J].
    double* const x3 = w.x + duct.work.size;
    double* const y3 = w.y + duct.work.size;
    double* const r3 = w.r + duct.work.size;
    for (int i = 1; i <= n; ++i) {
        const Tmesh& m = duct.mesh[i];
        const int l = 2 * (i - 1);
        x3[l] = x3[l + 1] = 1.0;
        y3[l] = y3[l + 1] = 0.0;
        if (w.scalar[i] || w.kind[i] == noFlow) continue;
        const double xc = w.r[i - 1];
        if (faulted(xc)) {
            w.scalar[i] = 1;
            continue;
        }
        try {
            const double uc = checked(w.u[i] + quot(w.pc[i] - w.p[i], w.rho[i] * w.u[i]), "velocita' con attrito");
            const double ac = (1.0 + xc + quot(uc, m.g5 * m.aRef)) / 2.0;
            const double bc = 1.0 + xc - ac;
            x3[l] = ac;
            x3[l + 1] = bc;
            y3[l] = y3[l + 1] = m.g7;
            w.heat[i] = checked(std::fabs(friction * m.area * w.rho[i] * w.u3[i] * dt / 2.0), "calore d'attrito");
        } catch (...) {
            w.scalar[i] = 1;
        }
    }
    powerBatch(x3, y3, r3, static_cast<std::size_t>(2 * n));

    // Stored mesh by mesh, in order.
    for (int i = 1; i <= n; ++i) {
        Tmesh& m = duct.mesh[i];
        const int l = 2 * (i - 1);
        m.waveTravel = w.travel[i];
        if (!w.scalar[i] && w.kind[i] == noFlow) {
            m.pIncRight = m.pIncLeft = w.pr1[i - 1];
            m.frictionHeat = 0.0;
        } else if (!w.scalar[i] && !faulted(r3[l]) && !faulted(r3[l + 1])) {
            m.pIncRight = r3[l];
            m.pIncLeft = r3[l + 1];
            m.frictionHeat = w.heat[i];
        } else {
            frictionCorrection(m, w.a[i], w.b[i], friction, dt);
        }
    }
}

// ------------------------------------------------------------ boundaries --

enum BoundaryKind : unsigned char { noFlowBoundary, rightward, leftward };

// The boundaries between meshes 1..N-1 in three batches:
//   1. Xi = Pi^(1/g7) on both faces;
//   2. Pr = Xr^g7 on both faces (and the Mach number: above 1 the shock
//      correction follows, on the scalar path);
//   3. Xs[U]^g7 and Xs[U]^g5, and Xs[D]^g7 where Xs[D] differs.
// Boundary i writes the right-end fields of mesh i and the left-end fields of
// mesh i + 1 and reads their incident waves, which no other boundary writes.
void boundaryPasses(Tcondotto& duct, double dt) {
    StepWork& w = duct.work;
    const int nb = duct.nMesh - 1;
    if (nb < 1) return;

    // The upstream mesh of boundary i gives the constants of both faces.
    auto upstream = [&](int i) -> const Tmesh& { return w.kind[i] == leftward ? duct.mesh[i + 1] : duct.mesh[i]; };

    // 1. Xi[U] = Pi[U]^(1/g7),  Xi[D] = Pi[D]^(1/g7),  r = A[D]/A[U]
    InverseG7 inverse;
    for (int i = 1; i <= nb; ++i) {
        const Tmesh& left = duct.mesh[i];
        const Tmesh& right = duct.mesh[i + 1];
        const int l = 2 * (i - 1);
        w.x[l] = w.x[l + 1] = 1.0;
        w.y[l] = w.y[l + 1] = 0.0;
        w.scalar[i] = 0;
        const double a = left.pIncRight, b = right.pIncLeft;
        if (a == b) {
            w.kind[i] = noFlowBoundary;
            continue;
        }
        w.kind[i] = a > b ? rightward : leftward;
        try {
            const double invG7 = inverse(upstream(i).g7);
            const bool right_ = w.kind[i] == rightward;
            w.x[l] = right_ ? a : b;      // upstream incident wave
            w.x[l + 1] = right_ ? b : a;  // downstream incident wave
            w.y[l] = w.y[l + 1] = invG7;
            w.u[i] = right_ ? quot(right.area, left.area) : quot(left.area, right.area);  // r
        } catch (...) {
            w.scalar[i] = 1;
        }
    }
    powerBatch(w.x, w.y, w.r, static_cast<std::size_t>(2 * nb));

    // 2. Xr[U] = ((1 - r) Xi[U] + 2 r Xi[D])/(1 + r),  Xr[D] = (2 Xi[U] - (1 - r) Xi[D])/(1 + r),
    //    M = |g5 (Xi[U] - Xr[U])/(Xi[U] + Xr[U] - 1)|;  Pr = Xr^g7.
    double* const x2 = w.x + 2 * duct.work.size;
    double* const y2 = w.y + 2 * duct.work.size;
    double* const r2 = w.r + 2 * duct.work.size;
    for (int i = 1; i <= nb; ++i) {
        const int l = 2 * (i - 1);
        x2[l] = x2[l + 1] = 1.0;
        y2[l] = y2[l + 1] = 0.0;
        if (w.scalar[i] || w.kind[i] == noFlowBoundary) continue;
        const double xiU = w.r[l], xiD = w.r[l + 1];
        if (faulted(xiU) || faulted(xiD)) {
            w.scalar[i] = 1;
            continue;
        }
        const Tmesh& m = upstream(i);
        try {
            const double r = w.u[i];
            const double xrU = quot((1.0 - r) * xiU + 2.0 * r * xiD, 1.0 + r);
            const double xrD = quot(2.0 * xiU - (1.0 - r) * xiD, 1.0 + r);
            const double mach = std::fabs(quot(m.g5 * (xiU - xrU), xiU + xrU - 1.0));
            if (mach > 1.0) {
                w.scalar[i] = 1;
                continue;
            }
            w.xiU[i] = xiU;
            w.xiD[i] = xiD;
            w.xrU[i] = xrU;
            w.xrD[i] = xrD;
            x2[l] = xrU;
            x2[l + 1] = xrD;
            y2[l] = y2[l + 1] = m.g7;
        } catch (...) {
            w.scalar[i] = 1;
        }
    }
    powerBatch(x2, y2, r2, static_cast<std::size_t>(2 * nb));

    // 3. Xs[U] = Xi[U] + Xr[U] - 1,  Xs[D] = Xr[D] + Xi[D] - 1:  Xs[U]^g7, Xs[U]^g5,
    //    and Xs[D]^g7 only where the two sums differ.
    int lanes = 0;
    for (int i = 1; i <= nb; ++i) {
        const int l = 2 * (i - 1);
        w.px[i - 1] = 1.0;
        w.py1[i - 1] = w.py2[i - 1] = 0.0;
        w.xsDLane[i] = -1;
        if (w.scalar[i] || w.kind[i] == noFlowBoundary) continue;
        if (faulted(r2[l]) || faulted(r2[l + 1])) {
            w.scalar[i] = 1;
            continue;
        }
        const Tmesh& m = upstream(i);
        const double xsU = w.xiU[i] + w.xrU[i] - 1.0;
        const double xsD = w.xrD[i] + w.xiD[i] - 1.0;
        w.xsU[i] = xsU;
        w.xsD[i] = xsD;
        w.px[i - 1] = xsU;
        w.py1[i - 1] = m.g7;
        w.py2[i - 1] = m.g5;
        if (xsD != xsU) {
            w.x[lanes] = xsD;
            w.y[lanes] = m.g7;
            w.xsDLane[i] = lanes++;
        }
    }
    powerPairBatch(w.px, w.py1, w.py2, w.pr1, w.pr2, static_cast<std::size_t>(nb));
    powerBatch(w.x, w.y, w.r, static_cast<std::size_t>(lanes));

    // The transfers of the upstream face:  u = g5 aRef (Xi[U] - Xr[U]) [m/s],
    // rho = rhoRef Xs[U]^g5 [kg/m3], dm = rho A[U] u dt [kg], e = u^2/2 [J/kg],
    // dE = (cp T + e) dm [J], dmAir = x dm [kg]; then stored boundary by boundary.
    for (int i = 1; i <= nb; ++i) {
        Tmesh& left = duct.mesh[i];
        Tmesh& right = duct.mesh[i + 1];
        Tboundary& boundary = duct.bound[i];
        const int l = 2 * (i - 1);
        if (w.scalar[i]) {
            meshBoundary(left, right, boundary, dt);
            continue;
        }
        if (w.kind[i] == noFlowBoundary) {
            stillBoundary(left, right, boundary);
            continue;
        }
        const double psU = w.pr1[i - 1], xsUG5 = w.pr2[i - 1];
        const double psD = w.xsDLane[i] < 0 ? psU : w.r[w.xsDLane[i]];
        const Tmesh& m = upstream(i);
        double dMass = 0.0, kin = 0.0, dEnergy = 0.0, dAirMass = 0.0;
        bool ok = !faulted(psU) && !faulted(xsUG5) && !faulted(psD);
        if (ok) {
            try {
                const double u = m.g5 * m.aRef * (w.xiU[i] - w.xrU[i]);
                const double rho = m.rhoRef * xsUG5;
                const double upArea = w.kind[i] == rightward ? left.area : right.area;
                dMass = checked(rho * upArea * u * dt, "massa al confine");
                kin = checked(u * u / 2.0, "energia cinetica al confine");
                dEnergy = checked((m.cp * m.temperature + kin) * dMass, "energia al confine");
                dAirMass = checked(m.purity * dMass, "massa d'aria al confine");
            } catch (...) {
                ok = false;
            }
        }
        if (!ok) {
            meshBoundary(left, right, boundary, dt);
            continue;
        }
        const double pRefUp = r2[l], pRefDown = r2[l + 1];
        if (w.kind[i] == rightward) {
            left.pRefRight = pRefUp;
            right.pRefLeft = pRefDown;
            left.pRight = psU;
            right.pLeft = psD;
            boundary.dMass = dMass;
            boundary.kinEnergy = kin;
            boundary.dEnergy = dEnergy;
            boundary.dAirMass = dAirMass;
        } else {
            right.pRefLeft = pRefUp;
            left.pRefRight = pRefDown;
            right.pLeft = psU;
            left.pRight = psD;
            boundary.dMass = -dMass;
            boundary.kinEnergy = kin;
            boundary.dEnergy = -dEnergy;
            boundary.dAirMass = -dAirMass;
        }
    }
}

// ----------------------------------------------------------- mesh update --

// The mesh update of every mesh in two batches:
//   1. the four amplitude ratios P^(1/g7) with the new g7;
//   2. xMean^g7 and xMean^g5.
void meshUpdatePasses(Tcondotto& duct) {
    StepWork& w = duct.work;
    const int n = duct.nMesh;

    // Balances and the gas of the new purity (see mesh_update.cpp):
    //   m = m0 + dM_L - dM_R,  k = (k_L + k_R)/2,  E = frictionHeat + dE_L - dE_R,
    //   T = (E - (m k - m0 k0) + cv m0 T0)/(cv m),  x = (m0 x0 + dMa_L - dMa_R)/m.
    InverseG7 inverse;
    for (int i = 1; i <= n; ++i) {
        const Tmesh& m = duct.mesh[i];
        const Tboundary& bl = duct.bound[i - 1];
        const Tboundary& br = duct.bound[i];
        const int l = 4 * (i - 1);
        w.scalar[i] = 0;
        try {
            const double m0 = m.mass, k0 = m.kinEnergy, t0 = m.temperature, x0 = m.purity, cv = m.cv;
            const double mass = checked(m0 + bl.dMass - br.dMass);
            const double kin = checked((bl.kinEnergy + br.kinEnergy) / 2.0);
            const double extra1 = 0.0, extra2 = 0.0;
            const double e = m.frictionHeat + extra1 + extra2 + bl.dEnergy - br.dEnergy;  // [J]
            const double temperature = quot(e - (mass * kin - m0 * k0) + cv * m0 * t0, cv * mass);
            const double purity = quot(m0 * x0 + bl.dAirMass - br.dAirMass, mass);
            const GasProperties gas = mixtureLaw(purity);
            const WaveConstants c = waveConstants(gas.gamma);
            const double inv = inverse(c.g7);
            w.mass[i] = mass;
            w.kinEnergy[i] = kin;
            w.temperature[i] = temperature;
            w.purity[i] = purity;
            w.gasR[i] = gas.gasR;
            w.cp[i] = gas.cp;
            w.cv[i] = gas.cv;
            w.gamma[i] = gas.gamma;
            w.g4[i] = c.g4;
            w.g5[i] = c.g5;
            w.g6[i] = c.g6;
            w.g7[i] = c.g7;
            w.x[l] = m.pRefLeft;
            w.x[l + 1] = m.pIncRight;
            w.x[l + 2] = m.pIncLeft;
            w.x[l + 3] = m.pRefRight;
            w.y[l] = w.y[l + 1] = w.y[l + 2] = w.y[l + 3] = inv;
        } catch (...) {
            w.scalar[i] = 1;
            w.x[l] = w.x[l + 1] = w.x[l + 2] = w.x[l + 3] = 1.0;
            w.y[l] = w.y[l + 1] = w.y[l + 2] = w.y[l + 3] = 0.0;
        }
    }
    powerBatch(w.x, w.y, w.r, static_cast<std::size_t>(4 * n));

    // Mean superposition X = ((XRin + XLout - 1) + (XRout + XLin - 1))/2 and the
    // reference state tRef = T/X^2, aRef = sqrt(gamma R tRef), rhoRef = p0/(R tRef).
    for (int i = 1; i <= n; ++i) {
        const int l = 4 * (i - 1);
        w.px[i - 1] = 1.0;
        w.py1[i - 1] = w.py2[i - 1] = 0.0;
        if (w.scalar[i]) continue;
        const double xRin = w.r[l], xRout = w.r[l + 1], xLout = w.r[l + 2], xLin = w.r[l + 3];
        if (faulted(xRin) || faulted(xRout) || faulted(xLout) || faulted(xLin)) {
            w.scalar[i] = 1;
            continue;
        }
        try {
            const double xMean = checked(((xRin + xLout - 1.0) + (xRout + xLin - 1.0)) / 2.0);
            const double tRef = quot(w.temperature[i], xMean * xMean);
            w.aRef[i] = soundSpeed(w.gamma[i], w.gasR[i], tRef);
            w.rhoRef[i] = quot(p0, w.gasR[i] * tRef);
            w.xMean[i] = xMean;
            w.tRef[i] = tRef;
            w.px[i - 1] = xMean;
            w.py1[i - 1] = w.g7[i];
            w.py2[i - 1] = w.g5[i];
        } catch (...) {
            w.scalar[i] = 1;
        }
    }
    powerPairBatch(w.px, w.py1, w.py2, w.pr1, w.pr2, static_cast<std::size_t>(n));

    // pressure = xMean^g7, density = rhoRef xMean^g5; stored mesh by mesh.
    for (int i = 1; i <= n; ++i) {
        Tmesh& m = duct.mesh[i];
        const Tboundary& bl = duct.bound[i - 1];
        const Tboundary& br = duct.bound[i];
        bool ok = !w.scalar[i] && !faulted(w.pr1[i - 1]) && !faulted(w.pr2[i - 1]);
        double density = 0.0;
        if (ok) {
            try {
                density = checked(w.rhoRef[i] * w.pr2[i - 1]);
            } catch (...) {
                ok = false;
            }
        }
        if (!ok) {
            meshUpdate(m, bl, br, duct.amplitudes[i]);
            continue;
        }
        const int l = 4 * (i - 1);
        m.mass = w.mass[i];
        m.kinEnergy = w.kinEnergy[i];
        m.extraEnergy1 = 0.0;
        m.extraEnergy2 = 0.0;
        m.temperature = w.temperature[i];
        m.purity = w.purity[i];
        m.gasR = w.gasR[i];
        m.cp = w.cp[i];
        m.cv = w.cv[i];
        m.gamma = w.gamma[i];
        m.g4 = w.g4[i];
        m.g5 = w.g5[i];
        m.g6 = w.g6[i];
        m.g7 = w.g7[i];
        m.xMean = w.xMean[i];
        duct.amplitudes[i] = WaveAmplitudes{m.g7, m.pRefLeft, m.pIncRight, m.pIncLeft, m.pRefRight,
                                            w.r[l], w.r[l + 1], w.r[l + 2], w.r[l + 3]};
        m.tRef = w.tRef[i];
        m.aRef = w.aRef[i];
        m.rhoRef = w.rhoRef[i];
        m.pressure = w.pr1[i - 1];
        m.density = density;
    }
}

} // namespace

void timeStep(Tcondotto& duct, double& valveMass, double& valveAirMass, double plenumPressure,
              double plenumTemperature, double plenumPurity, double valveArea, double dt, double& valveEnergy) {
    duct.valveArea = valveArea;
    const int n = duct.nMesh;
    const bool batched = n >= 1 && powerKernel() != PowerKernel::scalar;

    if (batched) {
        transportAndFrictionPasses(duct, dt);
        boundaryPasses(duct, dt);
    } else {
        // The working amplitude ratios that the transport hands to the friction
        // correction. A mesh whose transport fails leaves those of the nearest
        // preceding mesh that succeeded; before any mesh of the step succeeded
        // they are the neutral pair of a wave-free mesh, A = B = 1.
        double a = 1.0, b = 1.0;
        for (int i = 1; i <= n; ++i) {
            Tmesh& m = duct.mesh[i];
            waveTransport(m, duct.dx, dt, a, b, duct.amplitudes[i]);
            frictionCorrection(m, a, b, duct.friction, dt);
        }
        for (int i = 1; i <= n - 1; ++i) meshBoundary(duct.mesh[i], duct.mesh[i + 1], duct.bound[i], dt);
    }

    // With no mesh (a negative length) this is where the step fails, with a range error.
    openEnd(duct.mesh[n], duct.bound[n], dt);

    Tmesh& first = duct.mesh[1];
    Tboundary& valve = duct.bound[0];
    if (valveArea < closedValveArea)
        closedValveEnd(first, valve);
    else
        valveEnd(first, valve, plenumPressure, plenumTemperature, plenumPurity, valveArea, dt);

    if (batched)
        meshUpdatePasses(duct);
    else
        for (int i = 1; i <= n; ++i) meshUpdate(duct.mesh[i], duct.bound[i - 1], duct.bound[i], duct.amplitudes[i]);

    valveMass = valve.dMass;
    valveAirMass = valve.dAirMass;
    valveEnergy = valve.dEnergy;
}
