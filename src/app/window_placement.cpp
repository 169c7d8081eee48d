/*
 * Fits a window into the screen's available area less its frame, and turns a geometry into and
 * back from the comma text it is stored as.
 */
#include "app/window_placement.h"

#include "core/number_reader.h"

#include <QList>
#include <algorithm>

QRect fittedWindowGeometry(const std::optional<QRect>& stored, QSize designSize,
                           const QRect& available, const QMargins& frame) {
    const QRect room = available.marginsRemoved(frame);
    // The size is capped by the room and kept at least 1 by 1, so an empty room still gives a
    // valid rectangle.
    const QSize size =
        (stored ? stored->size() : designSize).boundedTo(room.size()).expandedTo(QSize(1, 1));
    if (!stored) {
        QRect centred(QPoint(0, 0), size);
        centred.moveCenter(room.center());
        return centred;
    }
    // Moved in only as far as needed: a window that fits stays where it was.
    const int left = std::clamp(stored->left(), room.left(),
                                std::max(room.left(), room.right() + 1 - size.width()));
    const int top = std::clamp(stored->top(), room.top(),
                               std::max(room.top(), room.bottom() + 1 - size.height()));
    return QRect(QPoint(left, top), size);
}

QString windowGeometryText(const QRect& geometry) {
    return QStringLiteral("%1,%2,%3,%4")
        .arg(geometry.left())
        .arg(geometry.top())
        .arg(geometry.width())
        .arg(geometry.height());
}

std::optional<QRect> parseWindowGeometry(QStringView text) {
    const QList<QStringView> parts = text.split(u',');
    if (parts.size() != 4)
        return std::nullopt;
    int v[4];
    for (int i = 0; i < 4; ++i) {
        const auto n = parseStrictInteger(parts[i].trimmed());
        if (!n)
            return std::nullopt;
        v[i] = *n;
    }
    // A width or height of 0 or less is refused like text that is not a number.
    if (v[2] <= 0 || v[3] <= 0)
        return std::nullopt;
    return QRect(v[0], v[1], v[2], v[3]);
}
