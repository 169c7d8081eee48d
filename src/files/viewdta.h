#pragma once

#include "files/data_text_view.h"
#include "files/data_view_text.h"

#include <QDialog>
#include <functional>
#include <memory>

class ProfileDocument;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QPlainTextEdit;
class QProgressDialog;
class QPushButton;
class UserPrompts;
struct GraphScale;
struct MeasurementState;

// The "View data text" window: the recorded points as a table of text, with
// a choice of columns, a copy to the clipboard and a text file. The table
// is written line by line as it comes on screen, so the window opens at
// once on any measurement; the copy and the file are written from the
// measurement, with a progress box when they take a while.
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
    // The copy key in the table: the selected lines to the clipboard.
    void copySelectedLines();
    // A column box clicked: Refresh, staying at the same lines.
    void columnsChanged();

    DataViewColumns columns() const;
    // The table as the last Refresh made it.
    const DataViewTable& table() const { return table_; }

    QPlainTextEdit* Memo2;
    DataTextView* Memo1;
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
    // Lines first .. first + count - 1 of the table to the clipboard.
    void copyLines(qsizetype first, qsizetype count);
    // Runs `work` (which calls the progress it is given between pieces) with
    // a progress box that appears once the job has taken a moment; false
    // when the operator cancelled it.
    bool runWithProgress(const QString& label,
                         const std::function<bool(const DataViewProgress&)>& work);

    const MeasurementState* measurement_ = nullptr;
    const GraphScale* scale_ = nullptr;
    const QComboBox* unitBox_ = nullptr;
    std::unique_ptr<UserPrompts> prompts_;
    DataViewTable table_;
    QString header_;
    // A copy or a file is being written: nothing else starts meanwhile.
    bool busy_ = false;
};
