#include "i18n/window_language.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTranslator>

#include <mutex>

#include "numeric/translation.h"

namespace {

constexpr const char* settingsKey = "lingua";
constexpr const char* englishFile = ":/i18n/condotto_en.qm";

// The English translation of tr(), loaded on the first installation of
// English and kept for the whole process (never replaced once set).
std::mutex lock;
QTranslator* english = nullptr;

// The user's settings of the window, the same file as its remembered inputs.
QSettings settings() { return QSettings(QSettings::IniFormat, QSettings::UserScope, "condotto", "condotto"); }

} // namespace

Language chooseLanguage() {
    const QString remembered = settings().value(settingsKey).toString();
    if (remembered == QLatin1String("en")) return Language::english;
    if (remembered == QLatin1String("it")) return Language::italian;
    return languageFromEnvironment();
}

void rememberLanguage(Language language) {
    settings().setValue(settingsKey, language == Language::english ? "en" : "it");
}

bool installWindowLanguage(Language language) {
    QTranslator* translator = nullptr;
    {
        const std::lock_guard<std::mutex> guard(lock);
        if (language == Language::english && english == nullptr) {
            auto* loaded = new QTranslator;
            if (loaded->load(QString::fromLatin1(englishFile)))
                english = loaded;
            else
                delete loaded;
        }
        translator = english;
    }
    const bool loaded = language == Language::italian || translator != nullptr;
    const Language chosen = loaded ? language : Language::italian;
    installLanguage(chosen);
    // The window's tr(): installing or removing sends a LanguageChange event
    // to every widget.
    if (translator != nullptr && QCoreApplication::instance() != nullptr) {
        QCoreApplication::removeTranslator(translator);
        if (chosen == Language::english) QCoreApplication::installTranslator(translator);
    }
    return loaded;
}

QString translatedText(const char* context, const char* source) {
    return QString::fromStdString(coreText(context, source));
}
