#include "duct/warning.h"

namespace {
thread_local WarningSink* installedSink = nullptr;
}

const char* warningKindName(WarningKind kind) {
    switch (kind) {
    case WarningKind::stepTooLong: return "passo troppo lungo per la mesh";
    case WarningKind::sonicFlow: return "flusso sonico nella mesh";
    case WarningKind::valveInflow: return "iterazione di afflusso alla valvola non convergente";
    case WarningKind::valveOutflow: return "iterazione di deflusso alla valvola non convergente";
    }
    return "avviso";
}

WarningSink* setWarningSink(WarningSink* sink) {
    WarningSink* const previous = installedSink;
    installedSink = sink;
    return previous;
}

void systemBeep(WarningKind kind) {
    if (installedSink) installedSink->warn(kind);
}
