#include "widgets/hints.h"

#include <QAction>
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
    widget->setStatusTip(longPart(hint));
}

void setHint(QAction* action, const QString& hint) {
    action->setToolTip(shortPart(hint));
    action->setStatusTip(longPart(hint));
}
