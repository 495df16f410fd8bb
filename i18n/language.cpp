#include "i18n/language.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTranslator>

#include <atomic>
#include <cstdlib>
#include <mutex>

#include "numeric/translation.h"

namespace {

constexpr const char* settingsKey = "lingua";
constexpr const char* englishFile = ":/i18n/condotto_en.qm";

// The English translation, loaded on the first installation of English and
// kept for the whole process; looked up under the lock by every thread that
// forms a message (a run's thread, a sweep's workers, the window's thread).
std::mutex lock;
QTranslator* english = nullptr;
bool englishActive = false;
std::atomic<Language> current{Language::italian};

// The user's settings of the window, the same file as its remembered inputs.
QSettings settings() { return QSettings(QSettings::IniFormat, QSettings::UserScope, "condotto", "condotto"); }

std::string translateForCore(const char* context, const char* source) {
    {
        const std::lock_guard<std::mutex> guard(lock);
        if (englishActive) {
            const QString text = english->translate(context, source);
            if (!text.isEmpty()) return text.toStdString();
        }
    }
    return source;
}

} // namespace

Language languageOfLocale(const QString& locale) {
    // language[_territory][.codeset][@modifier]
    qsizetype end = locale.size();
    for (const QChar c : {QChar('_'), QChar('.'), QChar('@')}) {
        const qsizetype at = locale.indexOf(c);
        if (at >= 0 && at < end) end = at;
    }
    return locale.left(end).compare(QLatin1String("en"), Qt::CaseInsensitive) == 0 ? Language::english
                                                                                   : Language::italian;
}

Language languageFromEnvironment() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return languageOfLocale(QString::fromLocal8Bit(value));
    }
    return Language::italian;
}

Language chooseLanguage() {
    const QString remembered = settings().value(settingsKey).toString();
    if (remembered == QLatin1String("en")) return Language::english;
    if (remembered == QLatin1String("it")) return Language::italian;
    return languageFromEnvironment();
}

void rememberLanguage(Language language) {
    settings().setValue(settingsKey, language == Language::english ? "en" : "it");
}

bool installLanguage(Language language) {
    bool loaded = true;
    {
        const std::lock_guard<std::mutex> guard(lock);
        if (language == Language::english && english == nullptr) {
            auto* translator = new QTranslator;
            if (translator->load(QString::fromLatin1(englishFile)))
                english = translator;
            else
                delete translator;
        }
        loaded = language == Language::italian || english != nullptr;
        englishActive = language == Language::english && loaded;
    }
    setCoreTranslator(translateForCore);
    current.store(loaded ? language : Language::italian);
    // The window's tr(): installing or removing sends a LanguageChange event
    // to every widget.
    if (english != nullptr && QCoreApplication::instance() != nullptr) {
        QCoreApplication::removeTranslator(english);
        if (englishActive) QCoreApplication::installTranslator(english);
    }
    return loaded;
}

Language installedLanguage() { return current.load(); }

QString translatedText(const char* context, const char* source) {
    return QString::fromStdString(coreText(context, source));
}
