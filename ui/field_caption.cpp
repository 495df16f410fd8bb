#include "ui/field_caption.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStringList>
#include <QStyle>

#include <vector>

namespace {

// A word that fitCaption shortens: not a unit in brackets, more than three letters.
bool shortens(const QString& word) { return word.size() > 3 && !word.startsWith('['); }

} // namespace

QString shortestCaption(const QString& text) {
    QStringList words = text.split(' ');
    for (QString& w : words)
        if (shortens(w)) w = w.left(1) + '.';
    return words.join(' ');
}

QString fitCaption(const QString& text, const QFontMetrics& metrics, int width) {
    if (metrics.horizontalAdvance(text) <= width) return text;
    const QStringList words = text.split(' ');
    std::vector<qsizetype> kept;  // letters shown of each word
    for (const QString& w : words) kept.push_back(w.size());
    auto shortened = [&](std::size_t i) { return kept[i] < words[i].size(); };
    auto join = [&] {
        QStringList shown;
        for (std::size_t i = 0; i < kept.size(); ++i)
            shown << (shortened(i) ? words[i].left(kept[i]) + '.' : words[i]);
        return shown.join(' ');
    };
    QString shown = text;
    while (metrics.horizontalAdvance(shown) > width) {
        // The word showing the most letters, the later one of equals.
        std::size_t longest = kept.size();
        for (std::size_t i = 0; i < kept.size(); ++i) {
            const QString& w = words[i];
            if (!shortens(w) || kept[i] <= 1) continue;
            if (longest == kept.size() || kept[i] >= kept[longest]) longest = i;
        }
        if (longest == kept.size()) break;
        // The first cut drops two letters: the point takes the place of one.
        kept[longest] = shortened(longest) ? kept[longest] - 1 : kept[longest] - 2;
        shown = join();
    }
    // elidedText elides also a few texts that horizontalAdvance lets fit.
    return metrics.horizontalAdvance(shown) <= width ? shown : metrics.elidedText(shown, Qt::ElideRight, width);
}

FieldCaption::FieldCaption(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

QSize FieldCaption::minimumSizeHint() const {
    const QMargins m = contentsMargins();
    return {fontMetrics().horizontalAdvance(shortestCaption(text())) + m.left() + m.right(),
            QLabel::minimumSizeHint().height()};
}

QString FieldCaption::shownText() const { return fitCaption(text(), fontMetrics(), contentsRect().width()); }

void FieldCaption::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), alignment(), palette(), isEnabled(), shownText(), foregroundRole());
}

void FieldCaption::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    updateToolTip();
}

// The whole caption as the tooltip only while it is shortened: a whole one
// needs none.
void FieldCaption::updateToolTip() { setToolTip(shownText() == text() ? QString() : text()); }
