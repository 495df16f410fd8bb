// The system's reason for a failed file operation in Italian, from errno.
// The machines condotto runs on have no Italian locale, so strerror would
// answer in English: the texts are our own, for the errors a user meets
// with files; any other error is named by a generic text and its number.
#pragma once

#include <string>

// "file o cartella inesistente" for ENOENT, ...; for an unknown error
// "errore di sistema n. 1234"; for 0 "errore sconosciuto".
std::string systemReason(int error);

// 'Impossibile <what> il file "path": <systemReason(error)>' as an IoError's
// message; what is a verb: "creare", "scrivere", "leggere", ...
std::string fileErrorText(const char* what, const std::string& path, int error);
