// The window's small parts: reading a field, the beep limiter, the radio
// group's item index, the round axis ranges, the captions' shortening.
#include "ui/field_caption.h"
#include "ui/radio_group.h"
#include "ui/nice_axis.h"
#include "ui/read_edit_value.h"
#include "ui/warning_beep.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QTest>

#include <clocale>

using namespace std::chrono_literals;

class TestWindowParts : public QObject {
    Q_OBJECT

private slots:
    void readsNumbers_data();
    void readsNumbers();
    void refusesText_data();
    void refusesText();
    void beepsAtMostOncePerInterval();
    void radioGroupItemIndex();
    void niceRanges_data();
    void niceRanges();
    void captionsShortenWordByWord();
};

void TestWindowParts::niceRanges_data() {
    QTest::addColumn<double>("lo");
    QTest::addColumn<double>("hi");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("tick");
    QTest::newRow("the whole run in ms") << 0.0 << 2500 / 36.0 << 0.0 << 70.0 << 10.0;
    QTest::newRow("duct pressures, ends as labelled") << 0.66 << 1.5 << 0.6 << 1.6 << 0.2;
    QTest::newRow("duct length in mm") << 0.0 << 5000.0 << 0.0 << 5000.0 << 1000.0;
    QTest::newRow("plenum below ambient") << 0.42 << 1.0 << 0.4 << 1.0 << 0.1;
    QTest::newRow("reversed") << 1.0 << 0.42 << 0.4 << 1.0 << 0.1;
    QTest::newRow("velocities of both signs") << -37.0 << 212.0 << -50.0 << 250.0 << 50.0;
}

void TestWindowParts::niceRanges() {
    QFETCH(double, lo);
    QFETCH(double, hi);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(double, tick);
    const AxisRange r = niceRange(lo, hi);
    QCOMPARE(r.minimum, minimum);  // exactly: the first tick lies on it
    QCOMPARE(r.maximum, maximum);
    QCOMPARE(r.tick, tick);
}

void TestWindowParts::readsNumbers_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("initial volume") << "0.912" << 0.912;
    QTest::newRow("integer") << "5000" << 5000.0;
    QTest::newRow("empty gives 0") << "" << 0.0;
    QTest::newRow("blanks give 0") << "   " << 0.0;
    QTest::newRow("leading and trailing blanks") << "  25 " << 25.0;
    QTest::newRow("signs") << "-0.5" << -0.5;
    QTest::newRow("plus sign") << "+2" << 2.0;
    QTest::newRow("exponent") << "1.5E-3" << 1.5e-3;
    QTest::newRow("lower-case exponent with sign") << "2e+1" << 20.0;
    QTest::newRow("no digit before the point") << ".5" << 0.5;
}

// The point is the decimal separator whatever the locale: an Italian locale
// (decimal comma) for Qt and, where the system has it, for the C library.
void TestWindowParts::readsNumbers() {
    QFETCH(QString, text);
    QFETCH(double, value);
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    const char* cLocale = std::setlocale(LC_NUMERIC, "it_IT.UTF-8");
    QLineEdit edit(text);
    QCOMPARE(readEditValue(edit), value);
    if (cLocale) std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale::c());
}

void TestWindowParts::refusesText_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("decimal comma") << "1,5";
    QTest::newRow("words") << "due";
    QTest::newRow("unit after the number") << "2 bar";
    QTest::newRow("two points") << "1.2.3";
    QTest::newRow("exponent without digits") << "1e";
    QTest::newRow("beyond the range of a double") << "1e400";
}

// The message names the field by its label and shows the text.
void TestWindowParts::refusesText() {
    QFETCH(QString, text);
    QLineEdit edit(text);
    edit.setAccessibleName("pressione iniziale nel plenum [bar]");
    try {
        readEditValue(edit);
        QFAIL("text accepted");
    } catch (const InputError& e) {
        const QString message = QString::fromUtf8(e.what());
        QVERIFY2(message.contains("\"pressione iniziale nel plenum [bar]\""), qPrintable(message));
        QVERIFY2(message.contains("\"" + text + "\""), qPrintable(message));
    }
}

void TestWindowParts::beepsAtMostOncePerInterval() {
    BeepLimiter limiter;
    const BeepLimiter::Clock::time_point t0{1000h};
    struct Step {
        std::chrono::milliseconds at;
        bool due;
    };
    const Step steps[] = {
        {0ms, true},     // the first warning sounds
        {1ms, false},    // a burst stays silent
        {199ms, false},  // still within 200 ms of the last beep
        {200ms, true},   // 200 ms after the last beep
        {350ms, false},  // measured from the beep at 200 ms, not from 0
        {400ms, true},
        {5000ms, true},
    };
    for (const Step& s : steps) QVERIFY2(limiter.due(t0 + s.at) == s.due, qPrintable(QString::number(s.at.count())));
}

void TestWindowParts::radioGroupItemIndex() {
    TRadioGroup group("composizione del gas", {"aria", "gas di scarico"});
    QCOMPARE(group.title(), QString("composizione del gas"));
    QCOMPARE(group.itemCount(), 2);
    QCOMPARE(group.item(1)->text(), QString("gas di scarico"));
    QCOMPARE(group.itemIndex(), -1);
    group.setItemIndex(1);
    QCOMPARE(group.itemIndex(), 1);
    group.item(0)->click();
    QCOMPARE(group.itemIndex(), 0);
    group.setItemIndex(-1);
    QCOMPARE(group.itemIndex(), -1);
    group.item(1)->click();
    QCOMPARE(group.itemIndex(), 1);
    QVERIFY(!group.item(0)->isChecked());  // exclusive again after clearing
}

// The captions of two neighbouring fields at every width from whole to
// nothing: each fits its width, keeps its unit whole while its shortest
// form fits, and the two stay apart down to that form.
void TestWindowParts::captionsShortenWordByWord() {
    const QFontMetrics fm(QApplication::font());
    const QString first = "posizione primo sensore [mm]", second = "posizione secondo sensore [mm]";
    QCOMPARE(shortestCaption(first), QString("p. p. s. [mm]"));
    QCOMPARE(shortestCaption("volume del plenum [litri]"), QString("v. del p. [litri]"));
    QCOMPARE(fitCaption(first, fm, fm.horizontalAdvance(first)), first);
    const int shortest = std::max(fm.horizontalAdvance(shortestCaption(first)), fm.horizontalAdvance(shortestCaption(second)));
    for (int width = fm.horizontalAdvance(second); width >= 0; --width) {
        const QString a = fitCaption(first, fm, width), b = fitCaption(second, fm, width);
        QVERIFY2(fm.horizontalAdvance(a) <= width && fm.horizontalAdvance(b) <= width, qPrintable(QString::number(width)));
        if (width < shortest) continue;
        QVERIFY2(a.endsWith(" [mm]") && b.endsWith(" [mm]"), qPrintable(a + " | " + b));
        QVERIFY2(a != b, qPrintable(a));
        QVERIFY2(a.startsWith("p"), qPrintable(a));
    }
    // A long word goes first: "pos." is shortened before "primo".
    const QString mid = fitCaption(first, fm, fm.horizontalAdvance("posizi. primo sensore [mm]"));
    QVERIFY2(mid.contains("primo"), qPrintable(mid));
}

QTEST_MAIN(TestWindowParts)
#include "test_window_parts.moc"
