#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

// Every modal question, message and file dialog of the main window goes
// through this interface, so that tests can answer them without a screen.
class UserPrompts {
public:
    virtual ~UserPrompts() = default;

    // A warning question with Yes, No and Cancel; closing the box is Cancel.
    virtual QMessageBox::StandardButton askYesNoCancel(const QString& caption,
                                                       const QString& text) = 0;
    virtual void showError(const QString& caption, const QString& text) = 0;
    virtual void showInformation(const QString& caption, const QString& text) = 0;
};

// The real message boxes, parented to a window and carrying its caption.
class DialogPrompts : public UserPrompts {
public:
    explicit DialogPrompts(QWidget* parent) : parent_(parent) {}
    QMessageBox::StandardButton askYesNoCancel(const QString& caption,
                                               const QString& text) override;
    void showError(const QString& caption, const QString& text) override;
    void showInformation(const QString& caption, const QString& text) override;

private:
    QWidget* parent_;
};
