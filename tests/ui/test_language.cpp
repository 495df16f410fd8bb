// The window's language: its texts in Italian and in English, a refused input
// with the core's message in each, and the menu "lingua" remembering the
// choice for the next start (in a temporary settings location).
#include "ui/SorrinMain.h"

#include "i18n/window_language.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QChart>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include "ui/chart_layer.h"
#include "ui/language_menu.h"

#include <memory>

class TestLanguage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup() {
        installWindowLanguage(Language::italian);
        installQtTranslations(Language::italian);
    }
    void windowTextsInBothLanguages();
    void refusedInputInBothLanguages();
    void menuRemembersTheChoice();
    void qtOwnTextsFollowTheLanguage();
    void helpMenuInBothLanguages();

private:
    std::unique_ptr<TDulvaneMainW> newWindow(Language language);
    QTemporaryDir dir_;
    QStringList errors_;
};

void TestLanguage::initTestCase() {
    QVERIFY(dir_.isValid());
    QVERIFY(QDir::setCurrent(dir_.path()));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.filePath("settings"));
    qputenv("LC_ALL", "");
    qputenv("LC_MESSAGES", "");
    qputenv("LANG", "C");
}

std::unique_ptr<TDulvaneMainW> TestLanguage::newWindow(Language language) {
    installWindowLanguage(language);
    auto w = std::make_unique<TDulvaneMainW>();
    w->setErrorDisplay([this](const QString& message) { errors_ << message; });
    return w;
}

void TestLanguage::windowTextsInBothLanguages() {
    {
        const auto w = newWindow(Language::italian);
        QCOMPARE(w->windowTitle(), QString("simulazione della propagazione di un gas in un condotto"));
        QCOMPARE(w->calcola1->text(), QString("calcola"));
        QCOMPARE(w->Chart1->chart()->title(), QString("pressione nel condotto"));
        QCOMPARE(w->findChild<QMenu*>("lingua1")->title(), QString("lingua"));
    }
    {
        const auto w = newWindow(Language::english);
        QCOMPARE(w->windowTitle(), QString("simulation of gas propagation in a duct"));
        QCOMPARE(w->calcola1->text(), QString("compute"));
        QCOMPARE(w->esci1->text(), QString("stop computation"));
        QCOMPARE(w->Chart1->chart()->title(), QString("pressure in the duct"));
        QCOMPARE(w->findChild<QMenu*>("lingua1")->title(), QString("language"));
        QCOMPARE(w->Edit2->accessibleName(), QString("plenum volume [litres]"));
    }
}

// The window's own message for text that is not a number, and the core's
// for a value out of range, each in the language installed.
void TestLanguage::refusedInputInBothLanguages() {
    const struct {
        Language language;
        const char* notANumber;
        const char* outOfRange;
    } cases[] = {
        {Language::italian, "Il campo \"volume del plenum [litri]\" non contiene un numero valido: \"x\".",
         "Volume del plenum: valore letto -1 l; ammessi i valori finiti maggiori di 0 l."},
        {Language::english, "The field \"plenum volume [litres]\" does not hold a valid number: \"x\".",
         "Plenum volume: value read -1 l; accepted: finite values greater than 0 l."},
    };
    for (const auto& c : cases) {
        const auto w = newWindow(c.language);
        errors_.clear();
        w->Edit2->setText("x");
        w->calcola1Click();
        w->Edit2->setText("-1");
        w->calcola1Click();
        QCOMPARE(errors_.size(), 2);
        QVERIFY2(errors_[0].startsWith(QString::fromUtf8(c.notANumber)), qPrintable(errors_[0]));
        QCOMPARE(errors_[1], QString::fromUtf8(c.outOfRange));
        QVERIFY(!w->computing());
    }
}

void TestLanguage::menuRemembersTheChoice() {
    QSettings(QSettings::IniFormat, QSettings::UserScope, "condotto", "condotto").remove("lingua");
    QCOMPARE(chooseLanguage(), Language::italian);  // LANG=C
    const auto w = newWindow(chooseLanguage());
    QAction* english = w->English1;
    QVERIFY(english && english->isCheckable());
    QVERIFY(!english->isChecked());

    english->trigger();
    QCOMPARE(chooseLanguage(), Language::english);
    QCOMPARE(w->statusBar()->currentMessage(), QString("lingua: inglese dal prossimo avvio di condotto"));
    // The window keeps its texts until the next start.
    QCOMPARE(w->calcola1->text(), QString("calcola"));
    {
        // The next start: the remembered choice wins over LANG=C.
        const auto next = newWindow(chooseLanguage());
        QCOMPARE(next->calcola1->text(), QString("compute"));
        QVERIFY(next->English1->isChecked());
        next->English1->trigger();
        QCOMPARE(next->statusBar()->currentMessage(), QString("language: Italian from the next start of condotto"));
    }
    QCOMPARE(chooseLanguage(), Language::italian);
}

// The buttons of Qt's own dialogs (a file dialog's, a message box's) in the
// window's language, from Qt's translations; switching back replaces them.
void TestLanguage::qtOwnTextsFollowTheLanguage() {
    const struct {
        Language language;
        const char* cancel;
        const char* open;
    } cases[] = {
        {Language::italian, "Annulla", "Apri"},
        {Language::english, "Cancel", "Open"},
        {Language::italian, "Annulla", "Apri"},
    };
    for (const auto& c : cases) {
        QVERIFY(installQtTranslations(c.language));
        QDialogButtonBox box(QDialogButtonBox::Cancel | QDialogButtonBox::Open);
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text().remove('&'), QString(c.cancel));
        QCOMPARE(box.button(QDialogButtonBox::Open)->text().remove('&'), QString(c.open));
    }
}

// The menu "?": the guide and the information, each in the language
// installed, naming the commands and keys, the version and the licences of
// the libraries the window links.
void TestLanguage::helpMenuInBothLanguages() {
    const struct {
        Language language;
        const char* guide;
        const char* about;
        QStringList inGuide;
        QStringList inAbout;
    } cases[] = {
        {Language::italian, "guida", "informazioni",
         {"Che cosa calcola condotto", "calcola:", "sonde", "mappa posizione-tempo", "confronto", "esporta", "spazio",
          "Home e Fine"},
         {"Licenza di condotto", "GNU LGPL versione 3", "Qt Charts", "GNU GPL versione 3", "licenza MIT", "CLI11",
          "pybind11"}},
        {Language::english, "guide", "about",
         {"What condotto computes", "compute:", "probes", "position-time map", "comparison", "export", "space",
          "Home and End"},
         {"Licence of condotto", "GNU LGPL version 3", "Qt Charts", "GNU GPL version 3", "MIT licence", "CLI11",
          "pybind11"}},
    };
    for (const auto& c : cases) {
        const auto w = newWindow(c.language);
        auto* menu = w->findChild<QMenu*>("Aiuto1");
        QVERIFY(menu);
        QCOMPARE(menu->title(), QString("?"));
        QVERIFY(w->MainMenu1->actions().contains(menu->menuAction()));
        QAction* guide = menu->findChild<QAction*>("guida1");
        QAction* about = menu->findChild<QAction*>("informazioni1");
        QVERIFY(guide && about);
        QCOMPARE(guide->text(), QString(c.guide));
        QCOMPARE(about->text(), QString(c.about));
        guide->trigger();
        guide->trigger();  // the open dialog again, not a second one
        QCOMPARE(w->findChildren<QDialog*>("GuidaDialog").size(), 1);
        const QString guideShown = w->findChild<QTextBrowser*>("GuidaDialogText")->toPlainText();
        for (const QString& part : c.inGuide) QVERIFY2(guideShown.contains(part), qPrintable(part));
        about->trigger();
        QVERIFY(w->findChild<QDialog*>("InformazioniDialog")->isVisible());
        const QString aboutShown = w->findChild<QTextBrowser*>("InformazioniDialogText")->toPlainText();
        QVERIFY2(aboutShown.contains(QRegularExpression("^condotto [0-9]+\\.[0-9]+")), qPrintable(aboutShown));
        for (const QString& part : c.inAbout) QVERIFY2(aboutShown.contains(part), qPrintable(part));
        QVERIFY(!aboutShown.contains("GoogleTest"));  // only the tests link it
    }
}

QTEST_MAIN(TestLanguage)
#include "test_language.moc"
