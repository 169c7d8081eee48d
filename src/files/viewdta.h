#pragma once

#include "files/data_view_text.h"

#include <QDialog>
#include <memory>

class ProfileDocument;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class UserPrompts;
struct GraphScale;
struct MeasurementState;

// The "View data text" window: the recorded points as a table of text, with
// a choice of columns, a copy to the clipboard and a text file.
class TViewdata : public QDialog {
    Q_OBJECT
public:
    explicit TViewdata(const ProfileDocument& ini, QWidget* parent = nullptr);
    ~TViewdata() override;

    // The main window's measurement, display scale and unit list, read at
    // each Refresh.
    void setSource(const MeasurementState* measurement, const GraphScale* scale,
                   const QComboBox* unitBox);
    // Replaces the file dialog and messages (tests answer them).
    void setPrompts(std::unique_ptr<UserPrompts> prompts);
    UserPrompts& prompts() const { return *prompts_; }

    void Refresh();
    void BitBtn1Click();
    void BitBtn2Click();
    void Button1Click();

    DataViewColumns columns() const;

    QPlainTextEdit* Memo2;
    QPlainTextEdit* Memo1;
    QGroupBox* GroupBox1;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QCheckBox* CheckBox3;
    QCheckBox* CheckBox4;
    QCheckBox* CheckBox5;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* Button1;

    // SaveDialog1 keeps its folder and name between uses.
    QString SaveDialogDirectory;
    QString SaveDialogFileName;

protected:
    void showEvent(QShowEvent* event) override;

private:
    const MeasurementState* measurement_ = nullptr;
    const GraphScale* scale_ = nullptr;
    const QComboBox* unitBox_ = nullptr;
    std::unique_ptr<UserPrompts> prompts_;
};
