#pragma once

#include <QDialog>

class QPushButton;

// The "About" box.
class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent = nullptr);

    QPushButton* okButton;
};
