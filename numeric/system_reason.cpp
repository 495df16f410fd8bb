#include "numeric/system_reason.h"

#include <cerrno>

namespace {

const char* knownReason(int error) {
    switch (error) {
    case ENOENT: return "file o cartella inesistente";
    case EACCES: return "permesso negato";
    case EPERM: return "operazione non permessa";
    case ENOSPC: return "spazio esaurito sul dispositivo";
    case EDQUOT: return "quota del disco superata";
    case EROFS: return "file system in sola lettura";
    case EFBIG: return "file troppo grande";
    case EISDIR: return "è una cartella";
    case ENOTDIR: return "un elemento del percorso non è una cartella";
    case EIO: return "errore di ingresso/uscita del dispositivo";
    case EEXIST: return "il file esiste già";
    case ENAMETOOLONG: return "nome del file troppo lungo";
    case ELOOP: return "troppi collegamenti simbolici nel percorso";
    case EMFILE: return "troppi file aperti nel processo";
    case ENFILE: return "troppi file aperti nel sistema";
    case EBUSY: return "dispositivo o risorsa occupati";
    case ETXTBSY: return "file in uso";
    case EXDEV: return "collegamento fra file system diversi non ammesso";
    case EINVAL: return "argomento non valido";
    case ENOMEM: return "memoria esaurita";
    case EINTR: return "chiamata di sistema interrotta";
    case ENXIO: return "dispositivo o indirizzo inesistente";
    case ENODEV: return "dispositivo inesistente";
    case EBADF: return "descrittore di file non valido";
    case ESTALE: return "riferimento a un file remoto non più valido";
    case EAGAIN: return "risorsa temporaneamente non disponibile";
    case ETIMEDOUT: return "tempo scaduto";
    case EPIPE: return "canale interrotto";
    }
    return nullptr;
}

} // namespace

std::string systemReason(int error) {
    if (error == 0) return "errore sconosciuto";
    if (const char* text = knownReason(error)) return text;
    return "errore di sistema n. " + std::to_string(error);
}

std::string fileErrorText(const char* what, const std::string& path, int error) {
    return std::string("Impossibile ") + what + " il file \"" + path + "\": " + systemReason(error);
}
