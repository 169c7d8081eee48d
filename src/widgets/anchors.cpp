/*
 * Keeps child widgets at anchored places as their parent is resized. place stores each child's
 * scaled design rectangle and edges, and an event filter on the parent reapplies every entry on
 * each resize. apply always starts from the stored design rectangle and the parent's current size
 * minus the scaled design size, so repeated resizes never add up.
 */
#include "widgets/anchors.h"

#include "widgets/design_scale.h"

#include <QEvent>
#include <QWidget>

Anchors::Anchors(QWidget* parent, QSize designSize)
    : QObject(parent), parent_(parent), design_(scaledDesign(designSize)) {
    parent->installEventFilter(this);
}

void Anchors::place(QWidget* child, QRect designRect, int edges) {
    // Marks the child so that scaleDesignGeometry does not scale it a second time.
    child->setProperty(kDesignScaledProperty, true);
    entries_.push_back({child, scaledDesign(designRect), edges});
    apply(entries_.back());
}

bool Anchors::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent_ && event->type() == QEvent::Resize)
        for (const Entry& e : entries_)
            apply(e);
    return QObject::eventFilter(watched, event);
}

void Anchors::apply(const Entry& e) const {
    const QSize now = parent_->size();
    const int dw = now.width() - design_.width();
    const int dh = now.height() - design_.height();
    QRect r = e.design;
    // Example: design width 400, child left 300 width 80, parent now 500 so dw is 100: Right alone
    // moves it to left 400, Left with Right widens it to 180; a shrink of 200 clamps the width at
    // 0.
    if ((e.edges & Left) && (e.edges & Right))
        r.setWidth(std::max(0, r.width() + dw));
    else if (e.edges & Right)
        r.moveLeft(r.left() + dw);
    if ((e.edges & Top) && (e.edges & Bottom))
        r.setHeight(std::max(0, r.height() + dh));
    else if (e.edges & Bottom)
        r.moveTop(r.top() + dh);
    e.child->setGeometry(r);
}
