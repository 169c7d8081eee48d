/*
 * Checks that a status panel too narrow for its text marks it as cut and adds the full text to its
 * tooltip, and drops it again once the text fits.
 */
#include "widgets/status_text_label.h"

#include <gtest/gtest.h>

namespace {

TEST(StatusTextLabel, CutTextShowsInFullInTheToolTip) {
    StatusTextLabel panel;
    panel.setFrameShape(QFrame::Panel);
    panel.setToolTip(QStringLiteral("Current status of the program"));
    // Only wide enough for "Saving", so the longer text does not fit.
    panel.resize(panel.fontMetrics().horizontalAdvance(QStringLiteral("Saving")) + 12, 22);

    panel.setText(QStringLiteral("1760 values skipped"));
    // Whether the text is cut is found when the panel is drawn.
    panel.grab(); // draws it
    EXPECT_TRUE(panel.isTextCut());
    // The base tooltip and the full text are joined with ": ".
    EXPECT_EQ(panel.toolTip(),
              QStringLiteral("Current status of the program: 1760 values skipped"));
    EXPECT_EQ(panel.text(), QStringLiteral("1760 values skipped")); // what a screen reader reads

    panel.setText(QStringLiteral("Saving"));
    panel.grab();
    EXPECT_FALSE(panel.isTextCut());
    // A text that fits restores the bare tooltip.
    EXPECT_EQ(panel.toolTip(), QStringLiteral("Current status of the program"));

    // Wide enough: the long text is shown whole.
    panel.setText(QStringLiteral("1760 values skipped"));
    panel.resize(panel.fontMetrics().horizontalAdvance(panel.text()) + 12, 22);
    panel.grab();
    EXPECT_FALSE(panel.isTextCut());
    EXPECT_EQ(panel.toolTip(), QStringLiteral("Current status of the program"));
}

} // namespace
