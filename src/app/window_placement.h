#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringView>
#include <optional>

// Where the main window opens. The first time (nothing stored) it takes its
// design size, centred; afterwards the place and size it had when the
// program last ended. Either way it lies wholly inside the screen's
// available area (without panels and docks), its frame included: a large
// desktop font or a smaller screen than last time shrinks it and moves it
// in.
QRect fittedWindowGeometry(const std::optional<QRect>& stored, QSize designSize,
                           const QRect& available, const QMargins& frame);

// The stored form of a window's place and size, "left,top,width,height"
// ("120,80,1100,700"); a text that is not four whole numbers with a width
// and height above 0 gives none.
QString windowGeometryText(const QRect& geometry);
std::optional<QRect> parseWindowGeometry(QStringView text);
