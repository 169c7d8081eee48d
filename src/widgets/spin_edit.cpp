/*
 * A whole-number spin box whose text is the single source of its value. value() reads the text
 * again on each call, and the limits are applied only by setValue, by the arrows and on focus
 * loss. Each text change emits changed, which also sends the accessibility value event.
 */
#include "widgets/spin_edit.h"

#include "core/number_reader.h"

#include <QAccessible>
#include <QLineEdit>
#include <climits>

SpinEdit::SpinEdit(QWidget* parent) : QAbstractSpinBox(parent) {
    setText(QStringLiteral("0"));
    connect(lineEdit(), &QLineEdit::textChanged, this, &SpinEdit::changed);
    // A screen reader hears the new value, as with Qt's own spin boxes.
    connect(this, &SpinEdit::changed, this, [this] {
        if (QAccessible::isActive()) {
            QAccessibleValueChangeEvent event(this, value());
            QAccessible::updateAccessibility(&event);
        }
    });
}

int SpinEdit::value() const {
    const auto v = parseStrictInteger(lineEdit()->text());
    // Text that does not parse, such as "" or "-", reads as the minimum.
    return v ? *v : min_;
}

int SpinEdit::clamp(int v) const {
    // Equal limits, including the default 0 .. 0, mean no limits at all, and the value passes
    // through unchanged.
    if (min_ == max_)
        return v;
    return std::min(std::max(v, min_), max_);
}

void SpinEdit::setValue(int v) {
    setText(QString::number(clamp(v)));
}

void SpinEdit::setMinimum(int v) {
    min_ = v;
    if (max_ < min_)
        max_ = min_;
}

void SpinEdit::setMaximum(int v) {
    max_ = v;
    if (min_ > max_)
        min_ = max_;
}

void SpinEdit::setRange(int lo, int hi) {
    min_ = lo;
    // Here hi below lo raises the maximum to lo rather than lowering the minimum. setRange(5, 2)
    // gives 5 .. 5, which then turns clamping off.
    max_ = std::max(lo, hi);
}

QString SpinEdit::text() const {
    return lineEdit()->text();
}

void SpinEdit::setText(const QString& text) {
    // Skipping an identical text avoids a textChanged, and so an extra changed signal.
    if (lineEdit()->text() != text)
        lineEdit()->setText(text);
}

void SpinEdit::stepBy(int steps) {
    // Summing in long long makes INT_MAX + 1 stop at INT_MAX instead of overflowing, and setValue
    // then applies the limits.
    const long long v = static_cast<long long>(value()) + steps;
    setValue(static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)));
}

QValidator::State SpinEdit::validate(QString& input, int&) const {
    // Any whole number (or the start of one) may be typed; limits come later.
    if (input.isEmpty() || input == QLatin1String("-") || input == QLatin1String("+"))
        return QValidator::Intermediate;
    return parseStrictInteger(input) ? QValidator::Acceptable : QValidator::Invalid;
}

QAbstractSpinBox::StepEnabled SpinEdit::stepEnabled() const {
    // Both arrows stay enabled at every value, because stepBy goes through setValue's clamp.
    return StepUpEnabled | StepDownEnabled;
}

void SpinEdit::focusOutEvent(QFocusEvent* event) {
    const int v = value();
    // The text is rewritten when it is out of range or does not parse. With a range of 1 .. 9,
    // "abc" reads as 1 and becomes "1".
    if (clamp(v) != v || !parseStrictInteger(lineEdit()->text()))
        setValue(v);
    QAbstractSpinBox::focusOutEvent(event);
}

QLineEdit* editedLineEdit(QWidget* focus) {
    if (auto* edit = qobject_cast<QLineEdit*>(focus))
        return edit;
    if (qobject_cast<QAbstractSpinBox*>(focus))
        return focus->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    return nullptr;
}
