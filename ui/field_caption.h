// The caption of an input field: a label that asks for its whole text's
// width but, given less (a dock narrows the window's centre), shows it
// shortened rather than cut, and then carries the whole text as its
// tooltip.
#pragma once

#include <QLabel>

class QFontMetrics;

// text in at most width pixels: whole when it fits; else its words
// shortened, the longest first, one letter at a time down to their first
// letter, each marked with a point ("pos. primo sens. [mm]"), so that the
// words that tell two captions apart keep their first letters; the unit in
// brackets and words of up to three letters stay whole. What still does not
// fit is elided at its end with "…".
QString fitCaption(const QString& text, const QFontMetrics& metrics, int width);
// text with every word that can be shortened down to its first letter:
// the shortest form fitCaption gives before it elides.
QString shortestCaption(const QString& text);

class FieldCaption : public QLabel {
public:
    explicit FieldCaption(const QString& text, QWidget* parent = nullptr);

    // The text as painted at the present width.
    QString shownText() const;
    // The whole text's width as the size hint (a layout with room keeps it
    // whole), the shortest form's as the minimum (with less room it shrinks
    // with the other captions, not over the fields).
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateToolTip();
};
