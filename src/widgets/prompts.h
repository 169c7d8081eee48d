#pragma once

#include <QMessageBox>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

// What a file dialog shows: its caption, the filters ("Data Files (*.cyc)"),
// the one selected first, the extension each filter adds to a name typed
// without one (".cyc"; empty adds none), the folder and file name it opens
// with, and whether it asks before replacing an existing file.
struct FileDialogRequest {
    QString caption;
    QStringList filters;
    int selectedFilter = 0;
    QStringList defaultSuffixes;
    QString directory;
    QString fileName;
    bool confirmOverwrite = false;
};

// The operator's choice: the full path (with the filter's extension added
// where the name had none) and the filter that was selected.
struct FileChoice {
    QString path;
    int filterIndex = 0;
};

// Gives `path` the extension `suffix` (".txt") when its name has none.
QString withDefaultSuffix(const QString& path, const QString& suffix);

// The folder a file dialog opens in: `remembered` (the folder of the last
// file opened or saved) while it exists, else the user's documents folder,
// else the home folder; never the folder the program was started from.
QString fileDialogFolder(const QString& remembered);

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
    // A question with Yes and No; closing the box is No. By default asked
    // with askYesNoCancel, Cancel counting as No.
    virtual bool askYesNo(const QString& caption, const QString& text) {
        return askYesNoCancel(caption, text) == QMessageBox::Yes;
    }

    // File dialogs; none when the operator cancels.
    virtual std::optional<FileChoice> chooseOpenFile(const FileDialogRequest&) { return {}; }
    virtual std::optional<FileChoice> chooseSaveFile(const FileDialogRequest&) { return {}; }
    // The size of a picture in pixels, each side `smallest` .. `largest`,
    // `suggested` filled in; none when the operator cancels.
    virtual std::optional<QSize> choosePictureSize(const QString&, const QSize& suggested, int,
                                                   int) {
        return suggested;
    }
};

// The real message boxes, parented to a window and carrying its caption.
class DialogPrompts : public UserPrompts {
public:
    explicit DialogPrompts(QWidget* parent) : parent_(parent) {}
    QMessageBox::StandardButton askYesNoCancel(const QString& caption,
                                               const QString& text) override;
    bool askYesNo(const QString& caption, const QString& text) override;
    void showError(const QString& caption, const QString& text) override;
    void showInformation(const QString& caption, const QString& text) override;
    std::optional<FileChoice> chooseOpenFile(const FileDialogRequest& request) override;
    std::optional<FileChoice> chooseSaveFile(const FileDialogRequest& request) override;
    std::optional<QSize> choosePictureSize(const QString& caption, const QSize& suggested,
                                           int smallest, int largest) override;

private:
    std::optional<FileChoice> chooseFile(const FileDialogRequest& request, bool save);

    QWidget* parent_;
};
