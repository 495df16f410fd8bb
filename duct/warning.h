// The solver's one warning channel. A computation that goes beyond a limit
// it can live with (a step too long for a mesh, sonic flow in a mesh, a valve
// iteration that did not converge) reports it once, by kind and with the mesh
// it concerns (none for the valve end's iterations), and goes on.
// The core only forwards to the sink that the caller installed on its own
// thread for the duration of a run (the run driver forwards to the run's
// observers: the window's beep, the headless command's counter, the warning
// list); with no sink it is silent. Runs on different threads never see each
// other's warnings. No I/O, lock or allocation here.
#pragma once

#include <string>

struct Tmesh;

enum class WarningKind {
    stepTooLong,         // the faster characteristic travels farther than the mesh in dt
    sonicFlow,           // |u| reaches the speed of sound inside a mesh
    valveInflow,         // the inflow iteration at the valve did not converge
    valveOutflow,        // the outflow iteration at the valve did not converge
};
constexpr int warningKindCount = 4;

// The Italian name of a kind, as the front ends list it.
const char* warningKindName(WarningKind kind);
// The same name in the language that the front end chose.
std::string warningKindText(WarningKind kind);

// Receives the warnings raised on the thread where it is installed: the kind
// and the mesh that warned (nullptr for the valve end); the run driver turns
// the mesh into its number. A sink may throw: the computation that warned
// then handles it as its own error.
class WarningSink {
public:
    virtual void warn(WarningKind kind, const Tmesh* mesh) = 0;

protected:
    ~WarningSink() = default;
};

// Installs sink (nullptr: silent) for the calling thread and returns the
// previous one.
WarningSink* setWarningSink(WarningSink* sink);

// Installs a sink for its own lifetime on the calling thread.
class WarningScope {
public:
    explicit WarningScope(WarningSink* sink) : previous_(setWarningSink(sink)) {}
    ~WarningScope() { setWarningSink(previous_); }
    WarningScope(const WarningScope&) = delete;
    WarningScope& operator=(const WarningScope&) = delete;

private:
    WarningSink* previous_;
};

// Reports one warning of the given kind, raised by mesh (nullptr: at the
// valve end), to this thread's sink.
void systemBeep(WarningKind kind, const Tmesh* mesh = nullptr);
