/*
 * Reads the current sink at construction without staying installed, then passes each warning to
 * the observers first and the earlier sink last.
 */
#include "run/observer_sink.h"

#include <functional>

#include "duct/condotto.h"

ObserverSink::ObserverSink(std::span<RunObserver* const> observers) : observers_(observers) {
    // The current sink is learnt only by replacing it, so it is put back at once.
    outer_ = setWarningSink(nullptr);
    setWarningSink(outer_);
}

void ObserverSink::warn(WarningKind kind, const Tmesh* mesh) {
    const int number = meshNumber(mesh);
    for (RunObserver* o : observers_) o->onWarning(step, kind, number);
    if (kind == WarningKind::stepTooLong) stepTooLong = true;
    if (outer_) outer_->warn(kind, mesh);
}

int ObserverSink::meshNumber(const Tmesh* mesh) const {
    if (!mesh) return 0;
    // Built-in < is unspecified across separate arrays; std::less orders them totally. &mesh[3]
    // gives 2 + 1 = 3.
    const std::less<const Tmesh*> before;
    for (const Tcondotto* duct : ducts) {
        if (!duct || duct->nMesh < 1) continue;
        const Tmesh* first = &duct->mesh[1];
        if (!before(mesh, first) && before(mesh, first + duct->nMesh)) return static_cast<int>(mesh - first) + 1;
    }
    return 0;
}

void endObservers(std::span<RunObserver* const> observers, int records, bool failing) {
    for (RunObserver* o : observers) {
        if (!failing) {
            o->onEnd(records);
            continue;
        }
        // Caught per observer, so the later ones still get onEnd.
        try {
            o->onEnd(records);
        } catch (...) {
        }
    }
}
