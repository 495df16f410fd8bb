// The solver's one warning channel: the system beep. A computation that goes
// beyond a limit it can live with (a step too long for a mesh, sonic flow in
// a mesh, a valve iteration that did not converge) sounds it once and goes
// on. The core only forwards to a hook that a front end installs (the window
// the platform beep, the headless command a counter); with no hook it is
// silent. No I/O, lock or allocation here.
#pragma once

using WarningHook = void (*)();

// Installs hook (nullptr: silent) and returns the previous one.
WarningHook setWarningHook(WarningHook hook);

// Sounds the system beep once, through the installed hook.
void systemBeep();
