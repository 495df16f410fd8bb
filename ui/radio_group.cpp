/*
 * Builds a captioned column of radio buttons and reads or sets the choice by position, using the
 * position as the button's id in an exclusive group.
 */
#include "ui/radio_group.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

TRadioGroup::TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent), buttons_(new QButtonGroup(this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 2, 6, 2);
    column->setSpacing(0);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        // The explicit id makes checkedId() and button(index) work with positions counted from 0.
        buttons_->addButton(button, i);
        column->addWidget(button);
    }
}

// Gives -1 when nothing is checked, as before the first choice.
int TRadioGroup::itemIndex() const { return buttons_->checkedId(); }

void TRadioGroup::setItemIndex(int index) {
    if (QAbstractButton* button = buttons_->button(index)) {
        button->setChecked(true);
        return;
    }
    // An exclusive group keeps one button checked: lift that rule to clear it.
    buttons_->setExclusive(false);
    for (QAbstractButton* button : buttons_->buttons()) button->setChecked(false);
    buttons_->setExclusive(true);
}

int TRadioGroup::itemCount() const { return static_cast<int>(buttons_->buttons().size()); }

// Null for an index without a button.
QRadioButton* TRadioGroup::item(int index) const { return static_cast<QRadioButton*>(buttons_->button(index)); }
