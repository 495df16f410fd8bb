#include "i18n/language.h"

#include <atomic>
#include <cstdlib>

#include "i18n/english_texts.h"
#include "numeric/translation.h"

namespace {

// Read by every thread that forms a message (a run's thread, a sweep's
// workers, the window's thread); written by the front end.
std::atomic<Language> current{Language::italian};
static_assert(std::atomic<Language>::is_always_lock_free);

std::string translateForCore(const char* context, const char* source) {
    if (source == nullptr) return {};
    if (current.load() == Language::english)
        if (const char* text = englishText(context != nullptr ? context : "", source)) return text;
    return source;
}

bool asciiEqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

} // namespace

Language languageOfLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]
    const std::string_view language = locale.substr(0, locale.find_first_of("_.@"));
    return asciiEqualNoCase(language, "en") ? Language::english : Language::italian;
}

Language languageFromEnvironment() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return languageOfLocale(value);
    }
    return Language::italian;
}

bool installLanguage(Language language) {
    current.store(language);
    setCoreTranslator(translateForCore);
    return true;
}

Language installedLanguage() { return current.load(); }
