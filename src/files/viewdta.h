#pragma once

#include <QDialog>

class ProfileDocument;

// The "View data text" window: the recorded points as a table of text.
class TViewdata : public QDialog {
    Q_OBJECT
public:
    explicit TViewdata(const ProfileDocument& ini, QWidget* parent = nullptr);
};
