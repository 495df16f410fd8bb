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

class FieldCaption : public QLabel {
public:
    explicit FieldCaption(const QString& text, QWidget* parent = nullptr);

    // The text as painted at the present width.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateToolTip();
};
