/*
 * Builds the small, non-modal "Printing" box at a fixed 170 × 58 size: a caption, a status label
 * placed just after it, and a 0–100 progress bar with no text. It only creates and places the
 * widgets; the printing code fills Status and Progress.
 */
#include "printing/printbox.h"

#include <algorithm>

#include <QLabel>
#include <QProgressBar>

TPrintBox1::TPrintBox1(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PrintBox1"));
    setWindowTitle(QStringLiteral("Printing"));
    setFixedSize(170, 58);
    setModal(false);

    Label1 = new QLabel(QStringLiteral("Printing: "), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(8, 8, 48, 16);
    // The caption's trailing blank must show: the status follows right after it.
    Label1->resize(std::max(48, Label1->sizeHint().width()), 16);

    Status = new QLabel(QStringLiteral("Status"), this);
    Status->setObjectName(QStringLiteral("Status"));
    // Status starts 4 px past the caption's real right edge. A 48 px caption at x 8 ends at 55, so
    // Status starts at 59 and is 170 − 59 − 4 = 107 px wide; a wider caption pushes it right and
    // narrows it.
    const int statusLeft = Label1->geometry().right() + 4;
    Status->setGeometry(statusLeft, 8, width() - statusLeft - 4, 16);
    Status->setAccessibleDescription(QStringLiteral("Print status"));

    Progress = new QProgressBar(this);
    Progress->setObjectName(QStringLiteral("Progress"));
    Progress->setGeometry(8, 32, 150, 16);
    Progress->setRange(0, 100);
    Progress->setValue(0);
    Progress->setTextVisible(false);
    Progress->setAccessibleName(QStringLiteral("Print progress"));
}
