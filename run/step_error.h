// The step at which a run's computation failed, named in its error: both
// drivers (a single duct, a system of ducts) raise the computation's error
// again, as the same class, with " al passo k (t = x ms)." in its message.
#pragma once

#include <functional>
#include <string>

// message, without its final point, + " al passo k (t = x ms)." with
// t = k dt in milliseconds, three decimals.
std::string messageAtStep(const char* message, int k, double dt);

// Rethrows the exception being handled with its step named, as the same
// class (and fault). floatMessage, when given, turns a floating-point
// fault's message with its step into the one raised (the single duct names
// the input that most likely drove it). An exception not of condotto's own
// classes passes unchanged.
[[noreturn]] void rethrowAtStep(int k, double dt,
                                const std::function<std::string(const std::string&)>& floatMessage = {});
