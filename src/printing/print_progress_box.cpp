#include "printing/print_progress_box.h"

#include <algorithm>

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

PrintProgressBox::PrintProgressBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PrintBox1"));
    setWindowTitle(tr("Printing"));
    // Wide enough for the states of a job on a printer, high enough for
    // its "Cancel".
    setFixedSize(230, 90);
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

    cancelButton = new QPushButton(tr("&Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("CancelPrint"));
    cancelButton->setGeometry(141, 57, 81, 25);
    cancelButton->setAutoDefault(false);
    connect(cancelButton, &QPushButton::clicked, this, &PrintProgressBox::cancelRequested);
}

void PrintProgressBox::reject() {
    // The box goes when the job has ended, not before: the job is told.
    if (cancelButton->isEnabled())
        emit cancelRequested();
}

void PrintProgressBox::closeEvent(QCloseEvent* event) {
    event->ignore();
    reject();
}
