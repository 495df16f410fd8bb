// The table of English texts that the tools and the core use without Qt,
// against Qt's own translator: the built-in table and the embedded .qm give
// the same text for every message of the translation file, and the table's
// generator keeps and drops the same messages as lrelease on a small file
// with every kind of message.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "i18n/english_texts.h"
#include "i18n/language.h"
#include "numeric/translation.h"

namespace {

using Key = std::pair<std::string, std::string>;  // (context, source)

// Every (context, source) of a .ts file, whatever its translation's state.
std::vector<Key> messagesOf(const QString& path) {
    std::vector<Key> keys;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return keys;
    QXmlStreamReader xml(&file);
    std::string context;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        if (xml.name() == QLatin1String("name"))
            context = xml.readElementText().toStdString();
        else if (xml.name() == QLatin1String("source"))
            keys.emplace_back(context, xml.readElementText().toStdString());
    }
    return keys;
}

// What Qt's translator gives for a message, as the core's lookup would show
// it: the source when the .qm has no translation.
std::string qtText(const QTranslator& qm, const Key& key) {
    const QString text = qm.translate(key.first.c_str(), key.second.c_str());
    return text.isEmpty() ? key.second : text.toStdString();
}

class TextTableTest : public ::testing::Test {
protected:
    void TearDown() override { installLanguage(Language::italian); }
};

QString runProcess(const QString& program, const QStringList& args, int* exitCode, QString* errors = nullptr) {
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(60000)) {
        *exitCode = -1;
        return {};
    }
    *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    if (errors) *errors = QString::fromUtf8(process.readAllStandardError());
    return QString::fromUtf8(process.readAllStandardOutput());
}

bool writeFile(const QString& path, const char* text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == qint64(qstrlen(text));
}

} // namespace

// Every message of the translation file, and each source looked up under
// another context where it is not (the .qm must not lend a translation
// across contexts), gives the same text through the table as through the
// embedded .qm; so do texts that are in no context at all.
TEST_F(TextTableTest, TableAgreesWithTheEmbeddedQm) {
    QTranslator qm;
    ASSERT_TRUE(qm.load(QStringLiteral(":/i18n/condotto_en.qm")));
    const std::vector<Key> messages = messagesOf(CONDOTTO_SOURCE_DIR "/i18n/condotto_en.ts");
    ASSERT_GT(messages.size(), 100u);
    const std::set<Key> known(messages.begin(), messages.end());
    std::vector<std::string> contexts;
    for (const Key& k : messages)
        if (contexts.empty() || contexts.back() != k.first) contexts.push_back(k.first);
    ASSERT_GT(contexts.size(), 2u);

    std::vector<Key> probes = messages;
    for (std::size_t i = 0; i < messages.size(); ++i) {
        for (std::size_t step = 1; step < contexts.size(); ++step) {
            const std::string& other = contexts[(i + step) % contexts.size()];
            if (!known.count({other, messages[i].second})) {
                probes.emplace_back(other, messages[i].second);
                break;
            }
        }
    }
    probes.insert(probes.end(), {{"errori", "testo senza traduzione"},
                                 {"contesto inesistente", messages.front().second},
                                 {"", ""},
                                 {messages.front().first, ""}});

    ASSERT_TRUE(installLanguage(Language::english));
    int translated = 0;
    for (const Key& k : probes) {
        const std::string expected = qtText(qm, k);
        EXPECT_EQ(coreText(k.first.c_str(), k.second.c_str()), expected) << k.first << " | " << k.second;
        if (known.count(k) && expected != k.second) ++translated;
    }
    // The translation file is complete, so the table holds every message.
    EXPECT_EQ(englishTable().size(), known.size());
    EXPECT_GT(translated, 100);

    // Italian again: every text as written.
    installLanguage(Language::italian);
    for (const Key& k : messages) ASSERT_EQ(coreText(k.first.c_str(), k.second.c_str()), k.second);
}

// The generator and lrelease (with the options of the build) on a file with
// every kind of message: finished, unfinished, vanished, obsolete, empty;
// disambiguating comments (lrelease stores the first one without its comment
// unless the same source has a message without one, or the context is
// empty); the same source in two contexts; entities, characters outside
// ASCII, escapes of a C++ literal.
TEST_F(TextTableTest, GeneratorKeepsWhatLreleaseKeeps) {
    static const char ts[] = R"ts(<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="it">
<context>
    <name>a</name>
    <message><source>uno</source><translation>one</translation></message>
    <message><source>due</source><translation type="unfinished">two (draft)</translation></message>
    <message><source>tre</source><translation type="vanished">three</translation></message>
    <message><source>quattro</source><translation type="obsolete">four</translation></message>
    <message><source>cinque</source><translation></translation></message>
    <message><source>sei</source><comment>numero</comment><translation>six</translation></message>
    <message><source>sei</source><comment>verbo</comment><translation>you are</translation></message>
    <message><source>uno</source><comment>articolo</comment><translation>a</translation></message>
    <message><source>otto</source><comment>numero</comment><translation type="obsolete">eight</translation></message>
    <message><source>otto</source><comment>altro</comment><translation>eight, other</translation></message>
    <message><source>nove</source><comment>numero</comment><translation>nine</translation></message>
    <message><source>nove</source><translation type="vanished">nine, old</translation></message>
    <message><source>&lt;b&gt;%1&lt;/b&gt; &amp; &quot;più&quot; &apos;c&apos;</source><translation>&lt;b&gt;%1&lt;/b&gt; &#x2014; "more" 'c' ??= \n</translation></message>
    <message><source>righe
due</source><translation>lines&#10;two	tab</translation></message>
    <message><source>sette</source><translation type="unfinished"></translation></message>
</context>
<context>
    <name>b</name>
    <message><source>uno</source><translation>one in b</translation></message>
</context>
<context>
    <name></name>
    <message><source>dieci</source><comment>numero</comment><translation>ten</translation></message>
    <message><source>undici</source><translation>eleven</translation></message>
</context>
<context>
    <name>città</name>
    <message><source>velocità</source><translation>speed</translation></message>
</context>
</TS>
)ts";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString tsPath = dir.filePath("kinds_en.ts"), qmPath = dir.filePath("kinds_en.qm");
    ASSERT_TRUE(writeFile(tsPath, ts));

    int code = 0;
    QString errors;
    runProcess(CONDOTTO_LRELEASE, {"-silent", "-nounfinished", tsPath, "-qm", qmPath}, &code, &errors);
    ASSERT_EQ(code, 0) << errors.toStdString();
    const QString json = runProcess(CONDOTTO_PYTHON, {CONDOTTO_TEXT_TABLE_SCRIPT, "--json", tsPath}, &code, &errors);
    ASSERT_EQ(code, 0) << errors.toStdString();

    std::map<Key, std::string> generated;
    for (const QJsonValue& entry : QJsonDocument::fromJson(json.toUtf8()).array()) {
        const QJsonArray e = entry.toArray();
        ASSERT_EQ(e.size(), 3);
        generated[{e[0].toString().toStdString(), e[1].toString().toStdString()}] = e[2].toString().toStdString();
    }
    QTranslator qm;
    ASSERT_TRUE(qm.load(qmPath));
    const std::vector<Key> messages = messagesOf(tsPath);
    ASSERT_EQ(messages.size(), 19u);
    for (const Key& k : messages) {
        const auto it = generated.find(k);
        EXPECT_EQ(it == generated.end() ? k.second : it->second, qtText(qm, k)) << k.first << " | " << k.second;
    }
    // The ones lrelease keeps here, so that the comparison above is not
    // passed by two empty sides.
    EXPECT_EQ(generated.size(), 8u);
    EXPECT_EQ(generated[Key("b", "uno")], "one in b");
    EXPECT_EQ(generated[Key("a", "sei")], "six");
    EXPECT_EQ(generated[Key("a", "otto")], "eight, other");
    EXPECT_EQ(generated[Key("a", "righe\ndue")], "lines\ntwo\ttab");
}

// Plural messages are refused with a message naming them, never written as
// one form.
TEST_F(TextTableTest, GeneratorRefusesPluralForms) {
    static const char ts[] = R"ts(<?xml version="1.0" encoding="utf-8"?>
<TS version="2.1" language="en" sourcelanguage="it">
<context>
    <name>a</name>
    <message numerus="yes"><source>%n file</source><translation><numerusform>%n file</numerusform><numerusform>%n files</numerusform></translation></message>
</context>
</TS>
)ts";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString tsPath = dir.filePath("plural_en.ts");
    ASSERT_TRUE(writeFile(tsPath, ts));
    int code = 0;
    QString errors;
    runProcess(CONDOTTO_PYTHON, {CONDOTTO_TEXT_TABLE_SCRIPT, tsPath, dir.filePath("table.cpp")}, &code, &errors);
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(errors.contains("messaggio plurale \"%n file\"")) << errors.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("table.cpp")));
}
