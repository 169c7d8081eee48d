#pragma once

#include <QDialog>

// The "Printing" progress box shown while a report is printed.
class TPrintBox1 : public QDialog {
    Q_OBJECT
public:
    explicit TPrintBox1(QWidget* parent = nullptr);
};
