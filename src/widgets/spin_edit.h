#pragma once

#include <QAbstractSpinBox>

class QLineEdit;

// A spin edit as bench operators know it: the text may hold any whole number
// while typing; the value is the text read as a whole number, or the minimum
// when the text is none. Limits apply only when minimum and maximum differ,
// and then on setValue, on the arrows and when the edit loses the focus.
//
// Its value, minimum and maximum are properties, so that screen readers read
// them through Qt's accessible spin box (which asks for exactly these names).
class SpinEdit : public QAbstractSpinBox {
    Q_OBJECT
    Q_PROPERTY(int value READ value WRITE setValue NOTIFY changed USER true)
    Q_PROPERTY(int minimum READ minimum WRITE setMinimum)
    Q_PROPERTY(int maximum READ maximum WRITE setMaximum)
    Q_PROPERTY(int stepSize READ stepSize CONSTANT)
public:
    explicit SpinEdit(QWidget* parent = nullptr);

    int value() const;
    void setValue(int v);
    int minimum() const { return min_; }
    int maximum() const { return max_; }
    void setMinimum(int v);
    void setMaximum(int v);
    void setRange(int lo, int hi);
    int stepSize() const { return 1; }
    QString text() const;
    void setText(const QString& text);

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;

signals:
    // The text changed, by typing, by the arrows or by the program.
    void changed();

protected:
    StepEnabled stepEnabled() const override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int clamp(int v) const;
    int min_ = 0;
    int max_ = 0;
};

// The line edit whose text the edit actions (cut, copy, paste) work on when
// `focus` has the keyboard focus: a line edit itself, or the text field of a
// spin box, which holds the focus for its field. nullptr for anything else.
QLineEdit* editedLineEdit(QWidget* focus);
