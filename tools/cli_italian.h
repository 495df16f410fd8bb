// The Italian face of CLI11 shared by the command-line tools: the help
// labels and the message of a command line that does not parse, in the
// language that the tool installed (Italian unless an English locale).
#pragma once

#include <string>

#include <CLI/CLI.hpp>

#include "numeric/translation.h"

inline void italianHelp(CLI::App& app, const std::string& program) {
    app.option_defaults()->group(coreText("cli", "Opzioni"));
    app.set_help_flag("-h,--help", coreText("cli", "mostra questo aiuto ed esce"));
    app.set_version_flag("--version", program + " " CONDOTTO_VERSION, coreText("cli", "mostra la versione ed esce"));
    app.get_formatter()->label("Usage", coreText("cli", "Uso"));
    app.get_formatter()->label("OPTIONS", coreText("cli", "OPZIONI"));
    app.get_formatter()->label("POSITIONALS", coreText("cli", "ARGOMENTI"));
    app.get_formatter()->label("Positionals", coreText("cli", "Argomenti"));
    app.get_formatter()->label("REQUIRED", coreText("cli", "OBBLIGATORIA"));
    app.failure_message([program](const CLI::App*, const CLI::Error& e) {
        std::string message = coreText("cli", "Riga di comando non valida");
        if (dynamic_cast<const CLI::ExtrasError*>(&e))
            message = coreText("cli", "Argomenti non riconosciuti");
        else if (dynamic_cast<const CLI::ArgumentMismatch*>(&e))
            message = coreText("cli", "Un'opzione non ha il numero di valori richiesto");
        else if (dynamic_cast<const CLI::RequiredError*>(&e))
            message = coreText("cli", "Manca un argomento obbligatorio");
        else if (dynamic_cast<const CLI::ValidationError*>(&e))
            message = coreText("cli", "Valore non ammesso");
        // CLI11's own text names what is wrong: the extra arguments after
        // its colon, the option before it, the missing argument first.
        const std::string what = e.what();
        const std::size_t colon = what.find(": ");
        std::string name;
        if (dynamic_cast<const CLI::ExtrasError*>(&e))
            name = colon == std::string::npos ? std::string() : what.substr(colon + 2);
        else if (dynamic_cast<const CLI::RequiredError*>(&e))
            name = what.substr(0, what.find(' '));
        else if (colon != std::string::npos)
            name = what.substr(0, colon);
        return program + ": " + message + (name.empty() ? "" : " (" + name + ")") + "." +
               coreText("cli", " Usare --help per l'elenco delle opzioni.") + "\n";
    });
}

// Parses; returns the exit status to leave with (0 after --help or
// --version, 2 for a command line that does not parse), or -1 to go on.
inline int parseItalian(CLI::App& app, int argc, char** argv) {
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        return 2;
    }
    return -1;
}
