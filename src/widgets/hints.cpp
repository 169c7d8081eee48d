#include "widgets/hints.h"

#include <QAction>
#include <QCoreApplication>
#include <QStatusTipEvent>
#include <QWidget>

namespace {

QString shortPart(const QString& hint) {
    const qsizetype bar = hint.indexOf(u'|');
    return bar < 0 ? hint : hint.left(bar);
}

QString longPart(const QString& hint) {
    const qsizetype bar = hint.indexOf(u'|');
    return bar < 0 ? hint : hint.mid(bar + 1);
}

} // namespace

void setHint(QWidget* widget, const QString& hint) {
    widget->setToolTip(shortPart(hint));
    const QString statusText = longPart(hint);
    if (statusText == widget->statusTip())
        return;
    widget->setStatusTip(statusText);
    // The status bar shows the tip of the widget under the pointer, taken
    // when the pointer came in and dropped when it leaves, but only while the
    // widget still has one: a tip that changes meanwhile takes the status bar
    // along, so an old tip never outlives its reason.
    if (widget->underMouse()) {
        QStatusTipEvent tip(statusText);
        QCoreApplication::sendEvent(widget, &tip);
    }
}

void setHint(QAction* action, const QString& hint) {
    action->setToolTip(shortPart(hint));
    action->setStatusTip(longPart(hint));
}
