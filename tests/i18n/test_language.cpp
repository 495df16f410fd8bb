// The choice of the language and the translation of the core's messages,
// with the English translation embedded in the program; and the translation
// file against the sources: every text has its English, with the same
// numbered places.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "i18n/float_places.h"
#include "i18n/window_language.h"
#include "numeric/errors.h"
#include "numeric/system_reason.h"
#include "numeric/translation.h"
#include "run/run_inputs.h"

namespace {

// Every test leaves the process in Italian, as the core's other tests expect.
class LanguageTest : public ::testing::Test {
protected:
    void TearDown() override { installLanguage(Language::italian); }
};

std::string messageOf(void (*raise)()) {
    try {
        raise();
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

void refusedVolume() {
    RunInputs in;
    in.volume = -0.001;
    checkInputs(in);
}

// A locale variable set for the lifetime of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (had_)
            ::setenv(name_, old_.c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

// context|source -> translation ("" when missing or unfinished).
std::map<std::string, std::string> readTs(const QString& path) {
    std::map<std::string, std::string> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return messages;
    QXmlStreamReader xml(&file);
    QString context, source, translation;
    bool unfinished = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            unfinished = xml.attributes().value("type") == QLatin1String("unfinished") ||
                         xml.attributes().value("type") == QLatin1String("vanished") ||
                         xml.attributes().value("type") == QLatin1String("obsolete");
            translation = xml.readElementText();
            messages[(context + "|" + source).toStdString()] = unfinished ? std::string() : translation.toStdString();
        }
    }
    return messages;
}

std::set<QString> placesOf(const QString& text) {
    std::set<QString> places;
    QRegularExpressionMatchIterator it = QRegularExpression("%[1-9]").globalMatch(text);
    while (it.hasNext()) places.insert(it.next().captured());
    return places;
}

} // namespace

TEST_F(LanguageTest, LocaleNames) {
    struct Case { const char* locale; ::Language language; };
    const Case cases[] = {
        {"en_US.UTF-8", Language::english}, {"en", Language::english},
        {"en_GB", Language::english},       {"EN_us.utf8", Language::english},
        {"en@quot", Language::english},     {"C", Language::italian},
        {"POSIX", Language::italian},       {"C.UTF-8", Language::italian},
        {"it_IT.UTF-8", Language::italian}, {"de_DE", Language::italian},
        {"eng", Language::italian},         {"", Language::italian},
    };
    for (const Case& c : cases) EXPECT_EQ(languageOfLocale(c.locale), c.language) << c.locale;
}

TEST_F(LanguageTest, EnvironmentPrecedence) {
    {
        ScopedEnv all("LC_ALL", nullptr), messages("LC_MESSAGES", nullptr), lang("LANG", nullptr);
        EXPECT_EQ(languageFromEnvironment(), Language::italian);
    }
    {
        ScopedEnv all("LC_ALL", ""), messages("LC_MESSAGES", ""), lang("LANG", "en_US.UTF-8");
        EXPECT_EQ(languageFromEnvironment(), Language::english);
    }
    {
        ScopedEnv all("LC_ALL", nullptr), messages("LC_MESSAGES", "C"), lang("LANG", "en_US.UTF-8");
        EXPECT_EQ(languageFromEnvironment(), Language::italian);
    }
    {
        ScopedEnv all("LC_ALL", "en_GB.UTF-8"), messages("LC_MESSAGES", "it_IT"), lang("LANG", "C");
        EXPECT_EQ(languageFromEnvironment(), Language::english);
    }
}

// The same errors of the core in Italian, in English, and in Italian again.
TEST_F(LanguageTest, CoreMessagesInBothLanguages) {
    auto range = [] { raiseRange(601, 1, 600); };
    auto fault = [] { raiseFloat(FloatFault::invalidOperation, "radice quadrata di un numero negativo"); };
    const std::string file = fileErrorText("creare", "out/c.cnd", ENOENT);

    EXPECT_EQ(messageOf(range), "Indice 601 fuori dall'intervallo ammesso 1..600.");
    EXPECT_EQ(messageOf(fault), "Operazione in virgola mobile non valida (radice quadrata di un numero negativo).");
    EXPECT_EQ(messageOf(refusedVolume),
              "Volume del plenum: valore letto -1 l; ammessi i valori finiti maggiori di 0 l.");
    EXPECT_EQ(file, "Impossibile creare il file \"out/c.cnd\": file o cartella inesistente");

    ASSERT_TRUE(installLanguage(Language::english));
    EXPECT_EQ(installedLanguage(), Language::english);
    EXPECT_EQ(messageOf(range), "Index 601 outside the allowed range 1..600.");
    EXPECT_EQ(messageOf(fault), "Invalid floating-point operation (square root of a negative number).");
    EXPECT_EQ(messageOf(refusedVolume), "Plenum volume: value read -1 l; accepted: finite values greater than 0 l.");
    EXPECT_EQ(fileErrorText("creare", "out/c.cnd", ENOENT),
              "Cannot create the file \"out/c.cnd\": no such file or directory");
    EXPECT_EQ(inputLabel(inputKeys[1]), "duct length");
    EXPECT_EQ(translatedText("sistema", "permesso negato"), QString("permission denied"));
    // A text without a translation stays as written.
    EXPECT_EQ(coreText("sistema", "testo senza traduzione"), "testo senza traduzione");

    ASSERT_TRUE(installLanguage(Language::italian));
    EXPECT_EQ(messageOf(range), "Indice 601 fuori dall'intervallo ammesso 1..600.");
}

TEST_F(LanguageTest, FillText) {
    struct Case { const char* pattern; std::string expected; };
    const Case cases[] = {
        {"%1 al passo %2", "a al passo b"},
        {"%2 prima di %1", "b prima di a"},
        {"%1%2%1", "aba"},
        {"100%% di %1", "100% di a"},
        {"%4 resta", "%4 resta"},
        {"fine %", "fine %"},
        {"%0 e %x", "%0 e %x"},
    };
    for (const Case& c : cases) EXPECT_EQ(fillText(c.pattern, {"a", "b"}), c.expected) << c.pattern;
    // A value that holds a place is not filled again.
    EXPECT_EQ(fillText("%1 e %2", {"%2", "x"}), "%2 e x");
}

// Every text in the translation file has its English, with the same places.
TEST_F(LanguageTest, TranslationFileIsComplete) {
    const auto messages = readTs(CONDOTTO_SOURCE_DIR "/i18n/condotto_en.ts");
    ASSERT_GT(messages.size(), 100u);
    for (const auto& [key, translation] : messages) {
        EXPECT_FALSE(translation.empty()) << "no English for " << key;
        const QString source = QString::fromStdString(key.substr(key.find('|') + 1));
        EXPECT_EQ(placesOf(source), placesOf(QString::fromStdString(translation))) << key;
    }
}

// The texts that the sources mark (coreText, CORE_TEXT_NOOP, tr and the Qt
// markers), as lupdate reads them now, are all in the translation file: a
// text added without its English fails here.
TEST_F(LanguageTest, EveryTextOfTheSourcesIsTranslated) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ts = dir.filePath("sources_en.ts");
    QStringList args = {"-silent", "-source-language", "it", "-target-language", "en", "-locations", "none",
                        "-tr-function-alias", "translate+=coreText,QT_TRANSLATE_NOOP+=CORE_TEXT_NOOP"};
    for (const char* folder : {"numeric", "duct", "run", "analysis", "sweep", "tools", "i18n", "ui"})
        if (std::filesystem::exists(std::filesystem::path(CONDOTTO_SOURCE_DIR) / folder))
            args << QString(CONDOTTO_SOURCE_DIR "/") + folder;
    args << "-ts" << ts;
    QProcess lupdate;
    lupdate.start(CONDOTTO_LUPDATE, args);
    ASSERT_TRUE(lupdate.waitForFinished(60000));
    ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().toStdString();
    const auto found = readTs(ts);
    const auto committed = readTs(CONDOTTO_SOURCE_DIR "/i18n/condotto_en.ts");
    ASSERT_GT(found.size(), 100u);
    for (const auto& entry : found) {
        const auto it = committed.find(entry.first);
        EXPECT_TRUE(it != committed.end() && !it->second.empty()) << "not translated: " << entry.first;
    }
}

// The places that the computation's floating-point checks name are literals
// on the hot path; each one must be in the list that gives them to the
// translation.
TEST_F(LanguageTest, EveryFaultPlaceIsListed) {
    const std::set<std::string> listed(floatPlaces().begin(), floatPlaces().end());
    const QRegularExpression call(R"re(\b(checked|raiseFloat)\s*\(((?:[^;"]|"[^"]*")*?)"((?:[^"\\]|\\.)+)"\s*\))re");
    int seen = 0;
    for (const char* folder : {"numeric", "duct", "run", "analysis", "sweep"}) {
        const std::filesystem::path root = std::filesystem::path(CONDOTTO_SOURCE_DIR) / folder;
        if (!std::filesystem::exists(root)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h") continue;
            QFile file(QString::fromStdString(entry.path().string()));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(file.readAll());
            for (QRegularExpressionMatchIterator m = call.globalMatch(text); m.hasNext();) {
                const std::string place = m.next().captured(3).toStdString();
                ++seen;
                EXPECT_TRUE(listed.count(place)) << entry.path().filename() << ": " << place;
            }
        }
    }
    EXPECT_GT(seen, 20);
    for (const char* place : floatPlaces()) EXPECT_NE(coreText("luogo", place), "") << place;
}
