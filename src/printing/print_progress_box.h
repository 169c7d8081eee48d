#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

// The "Printing" progress box shown while a report is printed: a status
// text, the share of cycles printed and "&Cancel" for a job on a printer.
// It has no logic of its own: "&Cancel", Escape and closing the box ask the
// job to stop through `cancelRequested`; the box stays until the job ends.
class PrintProgressBox : public QDialog {
    Q_OBJECT
public:
    explicit PrintProgressBox(QWidget* parent = nullptr);

    QLabel* captionLabel;
    QLabel* statusLabel;
    QProgressBar* progressBar;
    QPushButton* cancelButton;

    void reject() override;

signals:
    void cancelRequested();
    // The print server took the job under this number.
    void jobCreated(int jobId);

protected:
    void closeEvent(QCloseEvent* event) override;
};
