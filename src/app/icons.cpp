/*
 * Draws the tool bar's icons and the program icon with QPainter on transparent pixmaps, using
 * coordinates on a 32-pixel grid written out in each case. makeIcon renders each kind twice: plain
 * for the normal mode and at reduced opacity for the disabled mode, so a disabled action shows a
 * faded copy of the same picture. page and lines are shared helpers that several kinds build on.
 * draw sets the dark outline pen first, and every shape uses it unless its case sets another pen.
 */
#include "app/icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

constexpr int kSize = 32;

// Draws a white sheet filling r. With fold, the top-right corner is cut off by 30% of the width
// and the folded triangle is outlined; a width of 18 gives a fold of 5.4. The brush stays white
// for later shapes.
void page(QPainter& p, QRectF r, bool fold = true) {
    QPainterPath path;
    const qreal f = fold ? r.width() * 0.3 : 0;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - f, r.top());
    path.lineTo(r.right(), r.top() + f);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setBrush(Qt::white);
    p.drawPath(path);
    if (fold)
        p.drawPolyline(
            QPolygonF({QPointF(r.right() - f, r.top()), QPointF(r.right() - f, r.top() + f),
                       QPointF(r.right(), r.top() + f)}));
}

// Spaces count rules evenly, with equal gaps above and below: for a height of 17 and a count of 3,
// the rules lie 4.25, 8.5 and 12.75 below the top. The grey pen stays set, so the ViewData divider
// drawn afterwards uses it too.
void lines(QPainter& p, QRectF r, int count) {
    p.setPen(QPen(QColor(90, 90, 90), 1.5));
    for (int i = 0; i < count; ++i) {
        const qreal y = r.top() + (i + 1) * r.height() / (count + 1);
        p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
    }
}

void draw(QPainter& p, IconKind kind) {
    const QPen outline(QColor(40, 40, 40), 1.5);
    p.setPen(outline);
    switch (kind) {
    case IconKind::New:
        page(p, QRectF(7, 3, 18, 26));
        break;
    case IconKind::Open: {
        p.setBrush(QColor(240, 200, 90));
        p.drawRect(QRectF(3, 8, 24, 18));
        p.setBrush(QColor(250, 220, 120));
        QPolygonF front({QPointF(6, 13), QPointF(30, 13), QPointF(27, 26), QPointF(3, 26)});
        p.drawPolygon(front);
        break;
    }
    case IconKind::Save:
        p.setBrush(QColor(60, 100, 180));
        p.drawRoundedRect(QRectF(4, 4, 24, 24), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 5, 14, 9));
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(QRectF(9, 19, 14, 8));
        break;
    case IconKind::Cut:
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(40, 40, 40), 2));
        p.drawEllipse(QPointF(10, 24), 4, 4);
        p.drawEllipse(QPointF(22, 24), 4, 4);
        p.drawLine(QPointF(12, 21), QPointF(22, 4));
        p.drawLine(QPointF(20, 21), QPointF(10, 4));
        break;
    case IconKind::Copy:
        page(p, QRectF(4, 3, 15, 20), false);
        page(p, QRectF(12, 9, 15, 20), false);
        lines(p, QRectF(15, 10, 9, 17), 3);
        break;
    case IconKind::Paste:
        p.setBrush(QColor(190, 140, 80));
        p.drawRoundedRect(QRectF(5, 5, 22, 25), 2, 2);
        p.setBrush(QColor(160, 160, 160));
        p.drawRect(QRectF(11, 2, 10, 6));
        page(p, QRectF(9, 11, 14, 16), false);
        break;
    case IconKind::Print:
        page(p, QRectF(9, 3, 14, 10), false);
        p.setBrush(QColor(150, 150, 160));
        p.drawRoundedRect(QRectF(3, 12, 26, 12), 2, 2);
        page(p, QRectF(9, 20, 14, 9), false);
        break;
    case IconKind::ViewData:
        page(p, QRectF(5, 3, 22, 26), false);
        lines(p, QRectF(8, 4, 16, 24), 6);
        p.drawLine(QPointF(15, 6), QPointF(15, 26));
        break;
    case IconKind::Run:
        p.setPen(QPen(QColor(20, 110, 20), 1.5));
        p.setBrush(QColor(40, 170, 40));
        p.drawPolygon(QPolygonF({QPointF(8, 5), QPointF(27, 16), QPointF(8, 27)}));
        break;
    case IconKind::Stop:
        p.setPen(QPen(QColor(130, 20, 20), 1.5));
        p.setBrush(QColor(200, 40, 40));
        p.drawRoundedRect(QRectF(7, 7, 18, 18), 2, 2);
        break;
    }
}

// Opacity set before drawing applies to every later stroke and fill, so 0.35 fades the whole
// picture evenly.
QPixmap render(IconKind kind, bool disabled) {
    QPixmap pm(kSize, kSize);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    if (disabled)
        p.setOpacity(0.35);
    draw(p, kind);
    return pm;
}

} // namespace

QIcon makeIcon(IconKind kind) {
    QIcon icon;
    icon.addPixmap(render(kind, false), QIcon::Normal);
    icon.addPixmap(render(kind, true), QIcon::Disabled);
    return icon;
}

// Builds the program's own icon at 64 pixels: a white rounded square with two crossing curves, one
// blue and one red, each made of two cubic segments.
QIcon appIcon() {
    QPixmap pm(64, 64);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(30, 30, 30), 2));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(3, 3, 58, 58), 6, 6);
    p.setPen(QPen(QColor(0, 0, 255), 3));
    QPainterPath curve;
    curve.moveTo(8, 44);
    curve.cubicTo(20, 42, 24, 12, 32, 14);
    curve.cubicTo(40, 16, 44, 40, 56, 38);
    p.setBrush(Qt::NoBrush);
    p.drawPath(curve);
    p.setPen(QPen(QColor(255, 0, 0), 2));
    QPainterPath back;
    back.moveTo(8, 48);
    back.cubicTo(22, 48, 28, 26, 36, 28);
    back.cubicTo(44, 30, 46, 46, 56, 44);
    p.drawPath(back);
    return QIcon(pm);
}
