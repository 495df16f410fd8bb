#include "numeric/system_reason.h"

#include <cerrno>
#include <cstring>

#include "numeric/translation.h"

namespace {

const char* knownReason(int error) {
    switch (error) {
    case ENOENT: return CORE_TEXT_NOOP("sistema", "file o cartella inesistente");
    case EACCES: return CORE_TEXT_NOOP("sistema", "permesso negato");
    case EPERM: return CORE_TEXT_NOOP("sistema", "operazione non permessa");
    case ENOSPC: return CORE_TEXT_NOOP("sistema", "spazio esaurito sul dispositivo");
    case EDQUOT: return CORE_TEXT_NOOP("sistema", "quota del disco superata");
    case EROFS: return CORE_TEXT_NOOP("sistema", "file system in sola lettura");
    case EFBIG: return CORE_TEXT_NOOP("sistema", "file troppo grande");
    case EISDIR: return CORE_TEXT_NOOP("sistema", "è una cartella");
    case ENOTDIR: return CORE_TEXT_NOOP("sistema", "un elemento del percorso non è una cartella");
    case EIO: return CORE_TEXT_NOOP("sistema", "errore di ingresso/uscita del dispositivo");
    case EEXIST: return CORE_TEXT_NOOP("sistema", "il file esiste già");
    case ENAMETOOLONG: return CORE_TEXT_NOOP("sistema", "nome del file troppo lungo");
    case ELOOP: return CORE_TEXT_NOOP("sistema", "troppi collegamenti simbolici nel percorso");
    case EMFILE: return CORE_TEXT_NOOP("sistema", "troppi file aperti nel processo");
    case ENFILE: return CORE_TEXT_NOOP("sistema", "troppi file aperti nel sistema");
    case EBUSY: return CORE_TEXT_NOOP("sistema", "dispositivo o risorsa occupati");
    case ETXTBSY: return CORE_TEXT_NOOP("sistema", "file in uso");
    case EXDEV: return CORE_TEXT_NOOP("sistema", "collegamento fra file system diversi non ammesso");
    case EINVAL: return CORE_TEXT_NOOP("sistema", "argomento non valido");
    case ENOMEM: return CORE_TEXT_NOOP("sistema", "memoria esaurita");
    case EINTR: return CORE_TEXT_NOOP("sistema", "chiamata di sistema interrotta");
    case ENXIO: return CORE_TEXT_NOOP("sistema", "dispositivo o indirizzo inesistente");
    case ENODEV: return CORE_TEXT_NOOP("sistema", "dispositivo inesistente");
    case EBADF: return CORE_TEXT_NOOP("sistema", "descrittore di file non valido");
    case ESTALE: return CORE_TEXT_NOOP("sistema", "riferimento a un file remoto non più valido");
    case EAGAIN: return CORE_TEXT_NOOP("sistema", "risorsa temporaneamente non disponibile");
    case ETIMEDOUT: return CORE_TEXT_NOOP("sistema", "tempo scaduto");
    case EPIPE: return CORE_TEXT_NOOP("sistema", "canale interrotto");
    }
    return nullptr;
}

} // namespace

std::string systemReason(int error) {
    if (error == 0) return coreText("sistema", "errore sconosciuto");
    if (const char* text = knownReason(error)) return coreText("sistema", text);
    return fillText(coreText("sistema", "errore di sistema n. %1"), {std::to_string(error)});
}

std::string fileErrorText(const char* what, const std::string& path, int error) {
    // The whole sentence of each verb, so that a translation can order it.
    std::string pattern;
    if (std::strcmp(what, "creare") == 0)
        pattern = coreText("sistema", "Impossibile creare il file \"%1\": %2");
    else if (std::strcmp(what, "aprire") == 0)
        pattern = coreText("sistema", "Impossibile aprire il file \"%1\": %2");
    else if (std::strcmp(what, "scrivere") == 0)
        pattern = coreText("sistema", "Impossibile scrivere il file \"%1\": %2");
    else if (std::strcmp(what, "leggere") == 0)
        pattern = coreText("sistema", "Impossibile leggere il file \"%1\": %2");
    else if (std::strcmp(what, "chiudere") == 0)
        pattern = coreText("sistema", "Impossibile chiudere il file \"%1\": %2");
    else if (std::strcmp(what, "sostituire") == 0)
        pattern = coreText("sistema", "Impossibile sostituire il file \"%1\": %2");
    else
        return std::string("Impossibile ") + what + " il file \"" + path + "\": " + systemReason(error);
    return fillText(pattern, {path, systemReason(error)});
}
