#include "duct/warning.h"

namespace {
WarningHook installedHook = nullptr;
}

WarningHook setWarningHook(WarningHook hook) {
    const WarningHook previous = installedHook;
    installedHook = hook;
    return previous;
}

void systemBeep() {
    if (installedHook) installedHook();
}
