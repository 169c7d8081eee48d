#pragma once

#include <QLabel>

// A label for a status text in a panel whose width is given: a text longer
// than the panel shows cut with "…", and in full in the tool tip, after the
// panel's own hint. The label's text stays whole, so screen readers read all
// of it.
class StatusTextLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    // Whether the text was cut when the label was last drawn.
    bool isTextCut() const { return cut_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updateToolTip();

    bool cut_ = false;
    QString hint_;     // the tool tip set from outside
    QString shownTip_; // the tool tip this label set last
};
