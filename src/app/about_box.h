#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The "About" box.
class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent = nullptr);

    // The program's version from the build, and which settings file is in
    // use and why (settingsPlaceText).
    void setProgramFacts(const QString& version, const QString& settingsFile);

    QPushButton* okButton;

private:
    QLabel* versionLabel;
    QLabel* settingsFileLabel;
};
