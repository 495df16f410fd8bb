// A captioned group of mutually exclusive choices whose selection is an item
// index: 0 for the first item, -1 when no item is selected.
#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

class TRadioGroup : public QGroupBox {
public:
    TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent = nullptr);

    int itemIndex() const;
    void setItemIndex(int index);  // -1 clears the selection
    int itemCount() const;
    QRadioButton* item(int index) const;

private:
    QButtonGroup* buttons_;
};
