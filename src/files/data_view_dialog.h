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
class DataViewDialog : public QDialog {
    Q_OBJECT
public:
    explicit DataViewDialog(const ProfileDocument& ini, QWidget* parent = nullptr);
    ~DataViewDialog() override;

    // The main window's measurement, display scale and unit list, read at
    // each refresh.
    void setSource(const MeasurementState* measurement, const GraphScale* scale,
                   const QComboBox* unitBox);
    // Replaces the file dialog and messages (tests answer them).
    void setPrompts(std::unique_ptr<UserPrompts> prompts);
    UserPrompts& prompts() const { return *prompts_; }

    void refresh();
    void copyAllToClipboard();
    void writeDataToFile();
    void closeView();
    // The copy key in the table: the selected lines to the clipboard.
    void copySelectedLines();
    // A column box clicked: refresh, staying at the same lines.
    void columnsChanged();

    DataViewColumns columns() const;
    // The table as the last refresh made it.
    const DataViewTable& table() const { return table_; }

    QPlainTextEdit* headerView;
    DataTextView* dataView;
    QGroupBox* columnsBox;
    QCheckBox* pointNumberCheck;
    QCheckBox* cycleNumberCheck;
    QCheckBox* timeCheck;
    QCheckBox* potentialCheck;
    QCheckBox* capacitanceCheck;
    QPushButton* copyButton;
    QPushButton* writeFileButton;
    QPushButton* closeButton;

    // The save dialog keeps its folder and name between uses.
    QString saveDirectory;
    QString saveFileName;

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
