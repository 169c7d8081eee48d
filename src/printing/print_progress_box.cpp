#include "printing/print_progress_box.h"

#include <algorithm>

#include <QLabel>
#include <QProgressBar>

PrintProgressBox::PrintProgressBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PrintBox1"));
    setWindowTitle(tr("Printing"));
    setFixedSize(170, 58);
    setModal(false);

    captionLabel = new QLabel(tr("Printing: "), this);
    captionLabel->setObjectName(QStringLiteral("Label1"));
    captionLabel->setGeometry(8, 8, 48, 16);
    // The caption's trailing blank must show: the status follows right after it.
    captionLabel->resize(std::max(48, captionLabel->sizeHint().width()), 16);

    statusLabel = new QLabel(tr("Status"), this);
    statusLabel->setObjectName(QStringLiteral("Status"));
    const int statusLeft = captionLabel->geometry().right() + 4;
    statusLabel->setGeometry(statusLeft, 8, width() - statusLeft - 4, 16);
    statusLabel->setAccessibleDescription(tr("Print status"));

    progressBar = new QProgressBar(this);
    progressBar->setObjectName(QStringLiteral("Progress"));
    progressBar->setGeometry(8, 32, 150, 16);
    progressBar->setRange(0, 100);
    progressBar->setValue(0);
    progressBar->setTextVisible(false);
    progressBar->setAccessibleName(tr("Print progress"));
}
