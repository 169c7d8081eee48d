#pragma once

#include <QObject>
#include <QRect>
#include <QSize>
#include <vector>

class QWidget;

// Keeps children at their design places when their parent is resized: an
// edge that is anchored keeps its distance to the same edge of the parent.
// Design places and the design size are on the design grid and grow with the
// desktop's font (design_scale.h).
class Anchors : public QObject {
    Q_OBJECT
public:
    enum Edge { Left = 1, Top = 2, Right = 4, Bottom = 8, All = 15 };

    // `designSize` is the parent's size the design places refer to.
    Anchors(QWidget* parent, QSize designSize);

    // Places `child` at `designRect` and keeps the anchored edges.
    void place(QWidget* child, QRect designRect, int edges = Left | Top);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        QWidget* child;
        QRect design;
        int edges;
    };
    void apply(const Entry& e) const;

    QWidget* parent_;
    QSize design_;
    std::vector<Entry> entries_;
};
