/*
 * Builds a framed column of radio buttons and reports operator clicks and program changes through
 * one clicked signal. Each button's QButtonGroup id is also its position in buttons_, so one index
 * addresses both.
 */
#include "widgets/radio_group.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent), group_(new QButtonGroup(this)) {
    // Named by its own caption: inside another group box a screen reader
    // would otherwise announce that one's.
    setAccessibleName(caption.trimmed());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setSpacing(0);
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], this);
        // The id equals the position in buttons_, so checkedId() serves directly as the item index
        // and gives -1 when nothing is checked.
        group_->addButton(b, i);
        layout->addWidget(b);
        buttons_.push_back(b);
    }
    connect(group_, &QButtonGroup::idClicked, this, [this](int) { emit clicked(); });
}

int RadioGroup::itemIndex() const {
    return group_->checkedId();
}

void RadioGroup::setItemIndex(int index) {
    if (index >= count())
        index = count() - 1;
    // An unchanged index emits nothing: setItemIndex(7) on three items becomes 2, and if 2 is
    // already checked nothing is emitted.
    if (index == itemIndex())
        return;
    if (index < 0) {
        // An exclusive group does not let its checked button be unchecked, so exclusivity is
        // lifted while all are cleared and restored afterwards.
        group_->setExclusive(false);
        for (QRadioButton* b : buttons_)
            b->setChecked(false);
        group_->setExclusive(true);
    } else {
        buttons_[static_cast<size_t>(index)]->setChecked(true);
    }
    emit clicked();
}
