// The Italian face of CLI11 shared by the command-line tools: the help in
// sentences of ours (the placeholders of the values, no parser's fragments
// such as "REQUIRED", "x 2" or "Excludes:"), the faults of a command line
// found before CLI11 parses, named with the option and the argument as
// typed, and the message of what CLI11 still refuses; all in the language
// that the tool installed (Italian unless an English locale).
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>

#include "numeric/translation.h"
#include "run/number_syntax.h"

// The help of our tools: "  --volume LITRI   volume del plenum [litri] ...".
// An option shows its placeholder once (CLI11 would add its validators'
// names, "x 2" for two values, "..." for a repeatable one and REQUIRED); a
// positional argument shows its name, which the usage line gives too; an
// option that excludes others says so in a sentence after its description.
class CondottoFormatter : public CLI::Formatter {
public:
    std::string make_option_opts(const CLI::Option* opt) const override {
        if (opt->get_positional() && !opt->nonpositional()) return {};
        const std::string shown = placeholder(opt);
        if (opt->get_items_expected_max() == 0 || shown.empty()) return {};  // a flag
        return " " + shown;
    }

    std::string make_option_desc(const CLI::Option* opt) const override {
        std::string desc = opt->get_description();
        std::string names;
        for (const CLI::Option* other : opt->get_excludes()) {
            if (!names.empty()) names += coreText("cli", " o ");
            names += other->get_name();
        }
        if (!names.empty()) desc += fillText(coreText("cli", "; non si usa insieme a %1"), {names});
        return desc;
    }

    // The option's placeholder as given to type_name ("LITRI", "T_MS
    // OUT.csv"), without the names that CLI11 appends for its validators.
    static std::string placeholder(const CLI::Option* opt) {
        const std::string type = opt->get_type_name();
        return type.substr(0, type.find(':'));
    }
};

inline std::string helpHint() { return coreText("cli", " Usare --help per l'elenco delle opzioni."); }

inline void italianHelp(CLI::App& app, const std::string& program) {
    app.formatter(std::make_shared<CondottoFormatter>());
    app.option_defaults()->group(coreText("cli", "Opzioni"));
    app.set_help_flag("-h,--help", coreText("cli", "mostra questo aiuto ed esce"));
    app.set_version_flag("--version", program + " " CONDOTTO_VERSION, coreText("cli", "mostra la versione ed esce"));
    app.get_formatter()->label("Usage", coreText("cli", "Uso"));
    app.get_formatter()->label("OPTIONS", coreText("cli", "OPZIONI"));
    app.get_formatter()->label("POSITIONALS", coreText("cli", "ARGOMENTI"));
    app.get_formatter()->label("Positionals", coreText("cli", "Argomenti"));
    // What CLI11 still refuses once the command line has passed
    // commandLineFault: a value its validator does not take.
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
        else if (colon != std::string::npos && what.rfind("Could not convert", 0) != 0)
            name = what.substr(0, colon);
        return program + ": " + message + (name.empty() ? "" : " (" + name + ")") + "." + helpHint() + "\n";
    });
}

// The first fault of the command line args (args[0] the program) as app
// would read it, in a sentence that names the option or the argument as
// typed; empty when it is sound, or when help or the version is asked for.
//   an option that app does not have, a value given to a flag, an option
//   given twice (unless repeatable), an option without its value(s), an
//   argument beyond the positional ones, two options that exclude each
//   other, a missing positional argument.
// An option's values are the arguments after it, whatever they look like
// ("-inf", "-5", "" are values), unless one is an option of app: then the
// option lacks its value.
inline std::string commandLineFault(const CLI::App& app, const std::vector<std::string>& args) {
    for (std::size_t i = 1; i < args.size(); ++i)
        if (args[i] == "-h" || args[i] == "--help" || args[i] == "--version") return {};
    // The option of an argument that names one: "--volume", "--volume=2",
    // "-j", "-j4" (short with its value attached); nullptr otherwise.
    struct Named {
        const CLI::Option* option = nullptr;
        std::string name;
        bool attached = false;  // the value is in the same argument
    };
    const auto named = [&app](const std::string& arg) {
        Named n;
        if (arg.size() < 2 || arg[0] != '-') return n;
        const bool isLong = arg[1] == '-';
        const std::size_t equals = isLong ? arg.find('=') : std::string::npos;
        n.name = arg.substr(0, equals);
        n.attached = equals != std::string::npos;
        if (!isLong && arg.size() > 2) {
            n.name = arg.substr(0, 2);
            n.attached = true;
        }
        n.option = app.get_option_no_throw(n.name);
        return n;
    };
    std::vector<const CLI::Option*> positionals;
    std::string positionalNames;
    for (const CLI::Option* o : app.get_options([](const CLI::Option* o) { return !o->nonpositional(); })) {
        positionals.push_back(o);
        positionalNames += (positionalNames.empty() ? "" : " ") + o->get_name();
    }
    // "--volume LITRI": how a value is written, for a tool without
    // positional arguments.
    std::string example;
    for (const CLI::Option* o : app.get_options())
        if (example.empty() && o->nonpositional() && o->get_items_expected_min() > 0)
            example = o->get_name() + " " + CondottoFormatter::placeholder(o);
    std::vector<const CLI::Option*> given;
    std::size_t positionalCount = 0;
    bool onlyPositionals = false;  // after "--"
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!onlyPositionals && arg == "--") {
            onlyPositionals = true;
            continue;
        }
        const bool optionLike = !onlyPositionals && arg.size() >= 2 && arg[0] == '-' && !parseNumber(arg);
        if (!optionLike) {
            if (++positionalCount > positionals.size())
                return positionals.empty()
                           ? fillText(coreText("cli", "l'argomento \"%1\" non è atteso: ogni valore segue la sua "
                                                      "opzione, come in %2."),
                                      {arg, example})
                           : fillText(coreText("cli", "l'argomento \"%1\" è di troppo: si indicano solo %2."),
                                      {arg, positionalNames});
            continue;
        }
        const Named n = named(arg);
        if (n.option == nullptr || !n.option->nonpositional())
            return fillText(coreText("cli", "l'opzione \"%1\" non esiste."), {n.name});
        const CLI::Option* o = n.option;
        const int wanted = o->get_items_expected_max() == 0 ? 0 : o->get_items_expected_min();
        if (wanted == 0 && n.attached)
            return fillText(coreText("cli", "l'opzione \"%1\" non prende valori."), {n.name});
        const bool repeatable = o->get_expected_max() >= CLI::detail::expected_max_vector_size;
        for (const CLI::Option* g : given)
            if (g == o && !repeatable && wanted > 0)
                return fillText(coreText("cli", "l'opzione \"%1\" è ripetuta: ognuna si indica al più una volta."),
                                {n.name});
        given.push_back(o);
        int have = n.attached ? 1 : 0;
        while (have < wanted && i + 1 < args.size() && named(args[i + 1]).option == nullptr) {
            ++i;
            ++have;
        }
        if (have < wanted)
            return fillText(coreText("cli", "all'opzione \"%1\" manca il valore: si scrive %1 %2."),
                            {n.name, CondottoFormatter::placeholder(o)});
    }
    for (const CLI::Option* o : given)
        for (const CLI::Option* other : o->get_excludes())
            for (const CLI::Option* g : given)
                if (g == other)
                    return fillText(coreText("cli", "le opzioni %1 e %2 non si usano insieme: indicarne una sola."),
                                    {o->get_name(), other->get_name()});
    for (std::size_t p = positionalCount; p < positionals.size(); ++p)
        if (positionals[p]->get_required())
            return fillText(coreText("cli", "manca l'argomento %1: %2."),
                            {positionals[p]->get_name(), positionals[p]->get_description()});
    return {};
}

// Parses; returns the exit status to leave with (0 after --help or
// --version, 2 for a command line that does not parse), or -1 to go on.
// "--name=value" reaches CLI11 as "--name" "value", so that an empty value
// goes to the tool's own check of the value instead of CLI11's refusal.
inline int parseItalian(CLI::App& app, int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    if (const std::string fault = commandLineFault(app, args); !fault.empty()) {
        std::fprintf(stderr, "%s: %s%s\n", app.get_name().c_str(), fault.c_str(), helpHint().c_str());
        return 2;
    }
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--") break;
        const std::size_t equals = args[i].find('=');
        if (args[i].rfind("--", 0) != 0 || equals == std::string::npos) continue;
        std::string value = args[i].substr(equals + 1);
        args[i].resize(equals);
        args.insert(args.begin() + static_cast<std::ptrdiff_t>(++i), std::move(value));
    }
    std::vector<char*> pointers;
    for (std::string& a : args) pointers.push_back(a.data());
    try {
        app.parse(static_cast<int>(pointers.size()), pointers.data());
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
