#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

// The "Printing" progress box shown while a report is printed: a status
// text and the share of cycles printed. It has no logic of its own.
class PrintProgressBox : public QDialog {
    Q_OBJECT
public:
    explicit PrintProgressBox(QWidget* parent = nullptr);

    QLabel* captionLabel;
    QLabel* statusLabel;
    QProgressBar* progressBar;
};
