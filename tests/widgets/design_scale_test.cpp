/*
 * Checks how the design grid grows with the font and with the MORVANE_DESIGN_SCALE factor: the
 * factor taken from a font, single rectangles and sizes, and a whole dialog whose children are
 * scaled in one pass. The tests that set a factor hold it through a ScopedScale, so later tests
 * see the factor the test main set.
 */
#include "widgets/anchors.h"
#include "widgets/design_scale.h"

#include <QDialog>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Sets the design scale for one test and puts the earlier value back when the test ends.
class ScopedScale {
public:
    explicit ScopedScale(const char* factor) : saved_(qgetenv("MORVANE_DESIGN_SCALE")) {
        qputenv("MORVANE_DESIGN_SCALE", factor);
    }
    ~ScopedScale() { qputenv("MORVANE_DESIGN_SCALE", saved_); }

private:
    QByteArray saved_;
};

QFont dejaVu(int pixels) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    return font;
}

TEST(DesignScale, FollowsTheFontAndNeverShrinks) {
    // Fonts at or below the design's size keep the factor at 1; a larger font raises it roughly in
    // proportion.
    EXPECT_DOUBLE_EQ(designScaleFor(dejaVu(11)), 1.0);
    EXPECT_DOUBLE_EQ(designScaleFor(dejaVu(8)), 1.0);
    EXPECT_NEAR(designScaleFor(dejaVu(22)), 2.0, 0.15);
    QFont points(QStringLiteral("DejaVu Sans"), 9);
    QFont larger = points;
    larger.setPointSizeF(13.5);
    EXPECT_GT(designScaleFor(larger), designScaleFor(points) * 1.3);
}

TEST(DesignScale, PlacesGrowEdgeByEdgeSoNeighboursStillTouch) {
    ScopedScale scale("1.5");
    // Both edges are scaled, not the size: 8 and 209 become 12 and 313.5, rounded to 314, so the
    // width is 302 rather than a separately rounded 201 × 1.5.
    EXPECT_EQ(scaledDesign(QRect(8, 32, 201, 591)), QRect(12, 48, 302, 887));
    const QRect a = scaledDesign(QRect(0, 0, 11, 11));
    const QRect b = scaledDesign(QRect(11, 0, 11, 11));
    // Each width of 11 becomes 16.5; because the shared edge is rounded once, the two squares
    // still meet.
    EXPECT_EQ(a.right() + 1, b.left());
    EXPECT_EQ(scaledDesign(QSize(805, 664)), QSize(1208, 996));
}

TEST(DesignScale, WindowAndItsPlacedChildrenScaleOnce) {
    ScopedScale scale("2");
    QDialog dialog;
    dialog.setFixedSize(100, 50);
    auto* label = new QLabel(QStringLiteral("Zero"), &dialog);
    label->setGeometry(10, 10, 40, 16);
    auto* box = new QWidget(&dialog);
    box->setGeometry(50, 0, 50, 50);
    auto* inner = new QLineEdit(box);
    inner->setGeometry(5, 5, 30, 20);
    auto* spin = new QSpinBox(&dialog);
    spin->setGeometry(0, 30, 40, 20);
    // The spin box's own line edit is noted before scaling, to show it is left where the spin box
    // puts it.
    const QRect spinField = spin->findChild<QLineEdit*>()->geometry();
    // Placed by anchors: already on the scaled grid.
    Anchors anchors(&dialog, QSize(100, 50));
    auto* anchored = new QLabel(QStringLiteral("Run time:"), &dialog);
    anchors.place(anchored, QRect(0, 40, 100, 10), Anchors::Left | Anchors::Right);
    // Managed by a layout: the layout places it.
    auto* managedParent = new QWidget(&dialog);
    managedParent->setGeometry(0, 0, 10, 10);
    auto* layout = new QVBoxLayout(managedParent);
    auto* managed = new QLabel(QStringLiteral("x"));
    layout->addWidget(managed);
    // A layout overrides this; the scaling must not touch it.
    managed->setGeometry(1, 2, 3, 4);

    scaleDesignGeometry(&dialog);
    EXPECT_EQ(dialog.minimumSize(), QSize(200, 100));
    EXPECT_EQ(dialog.maximumSize(), QSize(200, 100));
    EXPECT_EQ(label->geometry(), QRect(20, 20, 80, 32));
    // The inner edit is doubled relative to its box, once and not again through the box.
    EXPECT_EQ(inner->geometry(), QRect(10, 10, 60, 40));
    EXPECT_EQ(spin->geometry(), QRect(0, 60, 80, 40));
    EXPECT_EQ(spin->findChild<QLineEdit*>()->geometry(), spinField); // the spin box's own part
    EXPECT_EQ(managed->geometry(), QRect(1, 2, 3, 4));
    dialog.show(); // delivers the resize the anchors follow
    // The anchors were given the 100 × 50 design and follow the doubled window to 200 × 100.
    EXPECT_EQ(anchored->geometry(), QRect(0, 80, 200, 20));
}

} // namespace
