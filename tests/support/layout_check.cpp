/*
 * Finds what a person would see cut off in a laid-out window, and scales the application font for
 * a test's lifetime. clippedControls renders the window once, then looks at every descendant
 * widget that is a visible control in its own right. For each, outsideOfParent climbs the
 * ancestors for one whose geometry leaves its parent, and clippedText compares the control's text
 * against its size; both name controls through nameOf. ScopedFontScale saves the font and an
 * environment variable in its constructor and puts both back in its destructor.
 */
#include "support/layout_check.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QTabBar>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

namespace {

// An unnamed push button with the text OK gives QPushButton "OK"; a control of any other kind
// gives only its class name.
QString nameOf(const QWidget* w) {
    if (!w->objectName().isEmpty())
        return w->objectName();
    QString text;
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        text = b->text();
    else if (auto* l = qobject_cast<const QLabel*>(w))
        text = l->text();
    else if (auto* g = qobject_cast<const QGroupBox*>(w))
        text = g->title();
    return QString::fromLatin1(w->metaObject()->className()) +
           (text.isEmpty() ? QString() : QStringLiteral(" \"") + text + u'"');
}

// Only these kinds are checked; plain containers are not, though they still serve as parents in
// outsideOfParent.
bool isControl(const QWidget* w) {
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLabel*>(w) ||
           qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QGroupBox*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QProgressBar*>(w) || qobject_cast<const QTabBar*>(w);
}

// Parts of another control (a spin box's field, a combo box's list, a tool
// bar's own buttons, a scroll area's bars) are judged with that control.
bool isPartOfAnotherControl(const QWidget* w, const QWidget* window) {
    // The climb stops below `window`, so the window itself never makes a widget a part.
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
            qobject_cast<const QTabBar*>(p) || qobject_cast<const QPlainTextEdit*>(p) ||
            qobject_cast<const QTextEdit*>(p))
            return true;
    // Qt gives many of its internal child widgets names with a qt_ prefix.
    return w->objectName().startsWith(QLatin1String("qt_"));
}

// A scroll area shows its page inside a viewport, so the page's grandparent is the QScrollArea and
// its widget() is the page, which may be larger than the viewport.
bool isScrolledPage(const QWidget* child) {
    const QWidget* viewport = child->parentWidget();
    const QWidget* area = viewport ? viewport->parentWidget() : nullptr;
    auto* scroll = qobject_cast<const QScrollArea*>(area);
    return scroll && scroll->widget() == child;
}

// The first ancestor step at which `w` leaves the room its parent shows.
QString outsideOfParent(const QWidget* w, const QWidget* window) {
    // A separate top-level widget on the way ends the search without a fault, since its geometry
    // is not in its parent's coordinates.
    for (const QWidget* c = w; c != window && c->parentWidget(); c = c->parentWidget()) {
        if (c->isWindow())
            return {};
        if (isScrolledPage(c))
            continue; // reached by scrolling
        const QWidget* parent = c->parentWidget();
        // Both rectangles are in the parent's coordinates: a child at x=90, 20 wide, in a parent
        // 100 wide fails because 110 > 100.
        if (!parent->rect().contains(c->geometry()))
            return nameOf(c) + QStringLiteral(" lies outside ") + nameOf(parent) +
                   QStringLiteral(" (%1,%2 %3x%4 in %5x%6)")
                       .arg(c->x())
                       .arg(c->y())
                       .arg(c->width())
                       .arg(c->height())
                       .arg(parent->width())
                       .arg(parent->height());
    }
    return {};
}

// Checks width only; callers test the height themselves.
bool textFits(const QWidget* w, const QString& text, int extra) {
    return w->fontMetrics().horizontalAdvance(text) + extra <= w->width();
}

// A text that does not fit its control; empty when it fits.
QString clippedText(const QWidget* w) {
    auto tooSmall = [w](QSize needed) {
        return w->width() < needed.width() || w->height() < needed.height();
    };
    QString what;
    QSize needed;
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        // Wrapped text reflows, so one line's width says nothing about a wrapped label.
        if (l->text().isEmpty() || l->wordWrap() || !l->pixmap().isNull())
            return {};
        // A status text may show in full as its tool tip instead.
        if (l->toolTip().contains(l->text()))
            return {};
        needed = l->minimumSizeHint();
        if (tooSmall(needed))
            what = l->text();
    } else if (auto* b = qobject_cast<const QAbstractButton*>(w)) {
        // The room the text needs, not the style's preferred button size
        // (a push button's minimum width of 80 or an icon tool button's
        // padding cut nothing).
        const bool iconOnly =
            qobject_cast<const QToolButton*>(w) &&
            static_cast<const QToolButton*>(w)->toolButtonStyle() == Qt::ToolButtonIconOnly;
        if (!b->text().isEmpty() && !iconOnly) {
            QString shown = b->text();
            // The & marks a mnemonic and is not drawn, so &Save is measured as Save, plus 8 px of
            // padding.
            shown.remove(u'&');
            int width = w->fontMetrics().horizontalAdvance(shown) + 8;
            // A check or radio button's size hint includes its indicator; an icon adds its width
            // and a 4 px gap.
            if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w))
                width = b->sizeHint().width();
            else if (!b->icon().isNull())
                width += b->iconSize().width() + 4;
            needed = QSize(width, w->fontMetrics().height());
            if (tooSmall(needed))
                what = b->text();
        }
    } else if (auto* g = qobject_cast<const QGroupBox*>(w)) {
        if (!g->title().isEmpty() && w->width() < g->minimumSizeHint().width())
            what = g->title();
    } else if (auto* c = qobject_cast<const QComboBox*>(w)) {
        // The scroll bar extent plus 12 px stands for the drop-down arrow; every item must fit,
        // since any may be chosen, and the last misfit is the one reported.
        const int arrow = w->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 12;
        for (int i = 0; i < c->count(); ++i)
            if (!textFits(w, c->itemText(i), arrow))
                what = c->itemText(i);
        // A height too small replaces any item text with the current text.
        if (w->height() < w->fontMetrics().height() + 2)
            what = c->currentText();
    } else if (auto* e = qobject_cast<const QLineEdit*>(w)) {
        if (!textFits(w, e->text(), 8) || w->height() < w->fontMetrics().height() + 2)
            what = e->text();
    } else if (auto* s = qobject_cast<const QAbstractSpinBox*>(w)) {
        // The step buttons take 16 px unless they are hidden.
        const int buttons = s->buttonSymbols() == QAbstractSpinBox::NoButtons ? 0 : 16;
        if (!textFits(w, s->text(), 8 + buttons) || w->height() < w->fontMetrics().height() + 2)
            what = s->text();
    } else if (auto* t = qobject_cast<const QTabBar*>(w)) {
        // The whole bar's size hint is compared, but only the first tab's text is named.
        if (tooSmall(t->sizeHint()))
            what = t->tabText(0);
    }
    if (what.isNull())
        return {};
    QString text = nameOf(w) + QStringLiteral(": text \"") + what +
                   QStringLiteral("\" does not fit ") +
                   QStringLiteral("%1x%2").arg(w->width()).arg(w->height());
    // `needed` is set only for labels and buttons, so only their lines carry a needs part.
    if (needed.isValid())
        text += QStringLiteral(" (needs %1x%2)").arg(needed.width()).arg(needed.height());
    return text;
}

} // namespace

QStringList clippedControls(QWidget* window) {
    QStringList faults;
    // Drawn once first: a status text that does not fit sets its tool tip then.
    window->grab();
    const auto children = window->findChildren<QWidget*>();
    for (QWidget* w : children) {
        if (!isControl(w) || !w->isVisibleTo(window) || isPartOfAnotherControl(w, window))
            continue;
        // Buttons a tool bar has moved into its overflow menu stay reachable.
        if (qobject_cast<QToolBar*>(w->parentWidget()) && !w->isVisible())
            continue;
        const QString outside = outsideOfParent(w, window);
        if (!outside.isEmpty())
            faults << outside;
        const QString clipped = clippedText(w);
        if (!clipped.isEmpty())
            faults << clipped;
    }
    // A container outside its parent is reported once for each control inside it, so the same line
    // repeats.
    faults.removeDuplicates();
    return faults;
}

// The environment variable is unset so that the windows' design grid follows the scaled font.
ScopedFontScale::ScopedFontScale(int percent)
    : saved_(QApplication::font()), savedScale_(qgetenv("MORVANE_DESIGN_SCALE")) {
    qunsetenv("MORVANE_DESIGN_SCALE");
    QFont font = saved_;
    // A font set in pixels has no point size; 9 pt at 150 becomes 13.5 pt, and 12 px at 150
    // becomes 18 px through integer division.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * percent / 100.0);
    else
        font.setPixelSize(font.pixelSize() * percent / 100);
    QApplication::setFont(font);
}

ScopedFontScale::~ScopedFontScale() {
    QApplication::setFont(saved_);
    // A variable that was unset before stays unset after.
    if (!savedScale_.isNull())
        qputenv("MORVANE_DESIGN_SCALE", savedScale_);
}
