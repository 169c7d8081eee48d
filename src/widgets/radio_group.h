#pragma once

#include <QGroupBox>
#include <QStringList>
#include <vector>

class QButtonGroup;
class QRadioButton;
class QVBoxLayout;

// A framed group of radio buttons with one item index: -1 when none is
// selected. setItemIndex holds the index to -1 .. last item (below -1 selects
// none, above the last selects the last).
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString& caption, const QStringList& items, QWidget* parent = nullptr);

    int itemIndex() const;
    void setItemIndex(int index);
    int count() const { return static_cast<int>(buttons_.size()); }
    QRadioButton* button(int index) const { return buttons_[static_cast<size_t>(index)]; }

signals:
    // The operator clicked an item, or the program changed the selection.
    void clicked();

private:
    QButtonGroup* group_;
    std::vector<QRadioButton*> buttons_;
};
