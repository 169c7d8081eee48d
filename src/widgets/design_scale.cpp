#include "widgets/design_scale.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QFontMetricsF>
#include <QLayout>
#include <QLineEdit>
#include <QTabBar>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kDesignPixelSize = 11;

// A text with the letters, digits and signs the windows show.
const QString kSample = QStringLiteral("Sweep speed [mV/s] Potential step 0123456789 WMQ");

double ratio(const QFontMetricsF& now, const QFont& reference) {
    const QFontMetricsF ref(reference);
    const double width = ref.horizontalAdvance(kSample);
    const double height = ref.height();
    if (width <= 0 || height <= 0)
        return 1.0;
    return std::max(now.horizontalAdvance(kSample) / width, now.height() / height);
}

} // namespace

double designScaleFor(const QFont& font) {
    const QFontMetricsF now(font);
    QFont sameFamily = font;
    sameFamily.setPixelSize(kDesignPixelSize);
    QFont checked(QStringLiteral("DejaVu Sans"));
    checked.setPixelSize(kDesignPixelSize);
    return std::max({1.0, ratio(now, sameFamily), ratio(now, checked)});
}

double designScale() {
    // MORVANE_DESIGN_SCALE sets the factor by hand (1 keeps the design grid
    // as it is, as tests of its pixel rules need).
    bool ok = false;
    const double forced = qEnvironmentVariable("MORVANE_DESIGN_SCALE").toDouble(&ok);
    if (ok && forced > 0 && forced <= 10)
        return forced;
    return designScaleFor(QApplication::font());
}

int scaledDesign(int value) {
    return static_cast<int>(std::lround(value * designScale()));
}

QSize scaledDesign(QSize size) {
    const double s = designScale();
    return QSize(static_cast<int>(std::lround(size.width() * s)),
                 static_cast<int>(std::lround(size.height() * s)));
}

QRect scaledDesign(QRect rect) {
    const double s = designScale();
    auto at = [s](int v) { return static_cast<int>(std::lround(v * s)); };
    // Edges are scaled, not sizes, so that neighbours that touch on the
    // design grid still touch.
    const int left = at(rect.left());
    const int top = at(rect.top());
    return QRect(left, top, at(rect.left() + rect.width()) - left,
                 at(rect.top() + rect.height()) - top);
}

namespace {

bool managedByLayout(const QWidget* w) {
    const QWidget* parent = w->parentWidget();
    return parent && parent->layout() && parent->layout()->indexOf(w) >= 0;
}

// Controls place their own parts (a spin box its field, a scroll area its
// view) whenever they are resized: only plain containers are walked into.
bool placesItsOwnParts(const QWidget* w) {
    return qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QTabBar*>(w) ||
           qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w);
}

void scaleChildren(QWidget* parent) {
    for (QObject* object : parent->children()) {
        auto* w = qobject_cast<QWidget*>(object);
        if (!w || w->isWindow())
            continue;
        if (!managedByLayout(w) && !w->property(kDesignScaledProperty).toBool())
            w->setGeometry(scaledDesign(w->geometry()));
        if (!placesItsOwnParts(w))
            scaleChildren(w);
    }
}

} // namespace

void scaleDesignGeometry(QWidget* window) {
    const double s = designScale();
    if (s == 1.0)
        return;
    const bool fixed = window->minimumSize() == window->maximumSize();
    const QSize size = scaledDesign(window->size());
    scaleChildren(window);
    if (fixed)
        window->setFixedSize(size);
    else
        window->resize(size);
}
