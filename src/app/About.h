/*
 * Declares an About dialog whose OK button is exposed as a public member.
 */
#pragma once

#include <QDialog>

class QPushButton;

// The "About" box.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    QPushButton* OKButton;
};
