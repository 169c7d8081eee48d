/*
 * Puts up the program's modal dialogs. DialogPrompts shows message boxes parented to its window
 * and turns their answers into UserPrompts results. chooseOpenFile and chooseSaveFile share
 * chooseFile. It builds a QFileDialog from a FileDialogRequest, opens it in the folder
 * fileDialogFolder picks, keeps the default extension in step with the chosen filter and completes
 * the returned path with withDefaultSuffix. choosePictureSize builds a small form with two spin
 * boxes. Every dialog is a local that lives for one exec call, so nothing is kept between calls.
 */
#include "widgets/prompts.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QSpinBox>
#include <QStandardPaths>
#include <algorithm>

QMessageBox::StandardButton DialogPrompts::askYesNoCancel(const QString& caption,
                                                          const QString& text) {
    QMessageBox box(QMessageBox::Warning, caption, text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent_);
    // Escape and closing the box count as Cancel.
    box.setEscapeButton(QMessageBox::Cancel);
    const int answer = box.exec();
    // exec returns the clicked standard button; any answer other than Yes or No becomes Cancel.
    return answer == QMessageBox::Yes || answer == QMessageBox::No
               ? static_cast<QMessageBox::StandardButton>(answer)
               : QMessageBox::Cancel;
}

bool DialogPrompts::askYesNo(const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Yes | QMessageBox::No,
                    parent_);
    // Escape and closing the box count as No, so only a click on Yes returns true.
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void DialogPrompts::showError(const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, parent_);
    box.exec();
}

void DialogPrompts::showInformation(const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Information, caption, text, QMessageBox::Ok, parent_);
    box.exec();
}

QString withDefaultSuffix(const QString& path, const QString& suffix) {
    // An empty path or suffix, or a name that already has an extension, is returned unchanged.
    // "run.1" counts as having the extension "1".
    if (path.isEmpty() || suffix.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    // The dot is added when missing: "data" with "cyc" or ".cyc" both give "data.cyc".
    return path + (suffix.startsWith(u'.') ? suffix : u'.' + suffix);
}

QString fileDialogFolder(const QString& remembered) {
    // A remembered folder that was deleted or is now a file is skipped.
    if (!remembered.isEmpty() && QFileInfo(remembered).isDir())
        return remembered;
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

std::optional<FileChoice> DialogPrompts::chooseOpenFile(const FileDialogRequest& request) {
    return chooseFile(request, false);
}

std::optional<FileChoice> DialogPrompts::chooseSaveFile(const FileDialogRequest& request) {
    return chooseFile(request, true);
}

std::optional<FileChoice> DialogPrompts::chooseFile(const FileDialogRequest& request, bool save) {
    // The dialog opens in the remembered folder, the documents folder or the home folder, in that
    // order.
    QFileDialog dialog(parent_, request.caption, fileDialogFolder(request.directory));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilters(request.filters);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    dialog.setOption(QFileDialog::ReadOnly, false);
    // The extension for a filter index, without its leading dot: ".cyc" becomes "cyc". An index
    // outside the list, such as -1 from indexOf, gives an empty extension.
    auto suffixOf = [&](int index) {
        QString s = index >= 0 && index < request.defaultSuffixes.size()
                        ? request.defaultSuffixes[index]
                        : QString();
        return s.startsWith(u'.') ? s.mid(1) : s;
    };
    // The first filter is clamped into range: with 3 filters a selectedFilter of 7 gives 2, and -1
    // gives 0.
    const int first =
        request.filters.isEmpty()
            ? 0
            : std::clamp(request.selectedFilter, 0, static_cast<int>(request.filters.size()) - 1);
    if (!request.filters.isEmpty())
        dialog.selectNameFilter(request.filters[first]);
    if (save) {
        dialog.setDefaultSuffix(suffixOf(first));
        // The extension follows the filter the operator picks, so that the
        // dialog's own overwrite question sees the final name.
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                         [&](const QString& filter) {
                             dialog.setDefaultSuffix(
                                 suffixOf(static_cast<int>(request.filters.indexOf(filter))));
                         });
    }
    // An empty file name leaves the dialog's own suggestion.
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    // Cancelling, or accepting with no file, gives no choice.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    FileChoice choice;
    // indexOf returns -1 for an unknown filter text; max turns that into 0.
    choice.filterIndex =
        std::max(0, static_cast<int>(request.filters.indexOf(dialog.selectedNameFilter())));
    // Only the first selected file is used.
    const QString typed = dialog.selectedFiles().constFirst();
    // A file that exists is opened by its own name, extension or not.
    choice.path = !save && QFileInfo::exists(typed)
                      ? typed
                      : withDefaultSuffix(typed, suffixOf(choice.filterIndex));
    // A platform dialog may not have added the extension before its own
    // question; ask here for the name that will really be written.
    if (save && request.confirmOverwrite && choice.path != typed &&
        QFileInfo::exists(choice.path)) {
        // Asks only when withDefaultSuffix changed the name and the completed file exists. Any
        // answer but Yes cancels the whole choice.
        QMessageBox box(QMessageBox::Warning, request.caption,
                        QCoreApplication::translate(
                            "UserPrompts", "%1 already exists.\nDo you want to replace it?")
                            .arg(QDir::toNativeSeparators(choice.path)),
                        QMessageBox::Yes | QMessageBox::No, parent_);
        if (box.exec() != QMessageBox::Yes)
            return std::nullopt;
    }
    return choice;
}

std::optional<QSize> DialogPrompts::choosePictureSize(const QString& caption,
                                                      const QSize& suggested, int smallest,
                                                      int largest) {
    // The spin boxes, layout and buttons are children of this local dialog and are destroyed with
    // it when the function returns.
    QDialog dialog(parent_);
    dialog.setWindowTitle(caption);
    auto* form = new QFormLayout(&dialog);
    auto side = [&](const QString& label, int value) {
        auto* box = new QSpinBox(&dialog);
        // The range keeps each side between smallest and largest, whatever the suggested size.
        box->setRange(smallest, largest);
        box->setValue(value);
        box->setSuffix(QCoreApplication::translate("UserPrompts", " pixels"));
        form->addRow(label, box);
        return box;
    };
    QSpinBox* width =
        side(QCoreApplication::translate("UserPrompts", "&Width:"), suggested.width());
    QSpinBox* height =
        side(QCoreApplication::translate("UserPrompts", "&Height:"), suggested.height());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // Both values are read after exec, while the dialog and its spin boxes still exist.
    return QSize(width->value(), height->value());
}
