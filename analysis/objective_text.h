// An objective written as text, as the command line and the Python module
// take it: terms joined by "+", each an optional weight and "*", then a name
// and its settings after commas:
//   picco            largest pressure ratio         [atm]
//   minimo           smallest pressure ratio        [atm]
//   valore,t=MS      pressure ratio at time MS      [atm]
//   arrivo           arrival of the first front     [ms]
//   aspirazione      time of the reflected suction  [ms]   (soglia=ATM, default the ambient)
//   massa            mass delivered through the valve [kg]
//   scarto           RMS difference to the measured traces [atm]
//   scarto_max       largest difference to them     [atm]
// Settings: sensore=1|2 or x=MM (a probe, mm from the valve; default
// sensore=1), da=MS and a=MS (the time window), condotto=NAME (the duct of
// a network; the one duct when omitted). Examples: "picco,sensore=2,a=20",
// "valore,x=0,t=20", "0.5*picco,sensore=2 + 2*aspirazione,sensore=1".
// The measured traces of scarto are given apart (attachMeasured).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "analysis/objectives.h"

// InputError naming the term and the setting for an unknown name, setting
// or value.
Objective parseObjective(std::string_view text);

// The names of the objectives, for messages and help.
std::string objectiveNames();

// Whether the objective (or a term of its sum) compares with measurements.
bool usesMeasured(const Objective& objective);

// Gives every difference term of objective the measured traces, each with
// the place its column's name points to (p1, "sensore 2"; else the term's
// own place), and the shift mode.
void attachMeasured(Objective& objective, const std::vector<Trace>& traces, ShiftMode shift, double shiftGiven,
                    double shiftLow, double shiftHigh);
