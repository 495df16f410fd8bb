// Forwards the solver's warnings to a run's observers with the step being
// computed (0 before the first step) and the number of the mesh that warned
// within its own duct (0 for a valve end's iterations, or a mesh of none of
// the run's ducts), and to the sink that the caller had installed on this
// thread, if any. One for a single duct's run and a system's, as is the
// ending of a run's observers (endObservers).
#pragma once

#include <span>

#include "duct/warning.h"
#include "run/run_observer.h"

class Tcondotto;
struct Tmesh;

class ObserverSink final : public WarningSink {
public:
    explicit ObserverSink(std::span<RunObserver* const> observers);
    void warn(WarningKind kind, const Tmesh* mesh) override;

    int step = 0;
    std::span<const Tcondotto* const> ducts;  // the run's ducts, once built (entries may be null)
    bool stepTooLong = false;                 // a characteristic crossed more than a mesh in a step

private:
    // i for &duct->mesh[i] of one of the ducts, 1..nMesh; 0 for anything else.
    int meshNumber(const Tmesh* mesh) const;

    std::span<RunObserver* const> observers_;
    WarningSink* outer_ = nullptr;
};

// Every observer's onEnd; on the path of an error (failing), their own
// errors are dropped so that the run's error is the one that reaches the
// caller.
void endObservers(std::span<RunObserver* const> observers, int records, bool failing);
