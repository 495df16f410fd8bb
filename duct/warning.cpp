#include "duct/warning.h"

#include "numeric/translation.h"

namespace {
thread_local WarningSink* installedSink = nullptr;
}

const char* warningKindName(WarningKind kind) {
    switch (kind) {
    case WarningKind::stepTooLong: return CORE_TEXT_NOOP("avvisi", "passo troppo lungo per la mesh");
    case WarningKind::sonicFlow: return CORE_TEXT_NOOP("avvisi", "flusso sonico nella mesh");
    case WarningKind::valveInflow: return CORE_TEXT_NOOP("avvisi", "iterazione di afflusso alla valvola non convergente");
    case WarningKind::valveOutflow: return CORE_TEXT_NOOP("avvisi", "iterazione di deflusso alla valvola non convergente");
    }
    return CORE_TEXT_NOOP("avvisi", "avviso");
}

std::string warningKindText(WarningKind kind) { return coreText("avvisi", warningKindName(kind)); }

WarningSink* setWarningSink(WarningSink* sink) {
    WarningSink* const previous = installedSink;
    installedSink = sink;
    return previous;
}

void systemBeep(WarningKind kind, const Tmesh* mesh) {
    if (installedSink) installedSink->warn(kind, mesh);
}
