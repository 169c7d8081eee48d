#pragma once

#include <QDialog>

class ProfileDocument;

// The "Print report" dialog: page settings of the printed report.
class TPage : public QDialog {
    Q_OBJECT
public:
    explicit TPage(const ProfileDocument& ini, QWidget* parent = nullptr);

    // Section "Page setup", written by the main window's close.
    void writeSettings(ProfileDocument& ini) const;
};
