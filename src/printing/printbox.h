#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

// The "Printing" progress box shown while a report is printed: a status
// text and the share of cycles printed. It has no logic of its own.
class TPrintBox1 : public QDialog {
    Q_OBJECT
public:
    explicit TPrintBox1(QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* Status;
    QProgressBar* Progress;
};
