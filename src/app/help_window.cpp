/*
 * Finds the first candidate path that exists as a file and shows it in a help dialog; when there
 * is none, it warns and lists every path it searched. A function-static guarded pointer remembers
 * the dialog. The dialog deletes itself on close, which turns the pointer null, so the next call
 * builds a new dialog.
 */
#include "app/help_window.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

void showHelp(QWidget* parent, const QStringList& candidates) {
    QString path;
    for (const QString& candidate : candidates)
        if (QFileInfo(candidate).isFile()) {
            path = candidate;
            break;
        }
    if (path.isEmpty()) {
        QMessageBox::warning(
            parent, QCoreApplication::translate("HelpWindow", "Morvane Help"),
            QCoreApplication::translate("HelpWindow",
                                        "The help file was not found. It was looked for in:\n") +
                candidates.join(u'\n'));
        return;
    }
    // One help window: F1 again brings it back to the front.
    static QPointer<QDialog> shown;
    // The open dialog is reused only when it belongs to the same parent; any other parent gets a
    // fresh dialog, which replaces the remembered one.
    if (shown && shown->parentWidget() == parent) {
        shown->show();
        shown->raise();
        shown->activateWindow();
        return;
    }
    auto* dialog = new QDialog(parent);
    shown = dialog;
    dialog->setObjectName(QStringLiteral("HelpWindow"));
    dialog->setWindowTitle(QCoreApplication::translate("HelpWindow", "Morvane Help"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(dialog);
    auto* browser = new QTextBrowser(dialog);
    browser->setAccessibleName(QCoreApplication::translate("HelpWindow", "Help text"));
    browser->setOpenExternalLinks(false);
    browser->setSource(QUrl::fromLocalFile(path));
    layout->addWidget(browser);
    const int lineHeight = dialog->fontMetrics().height();
    // The size is in lines of the dialog's font, so it follows the font: at a 16-pixel line height
    // it is 768 by 640 pixels.
    dialog->resize(48 * lineHeight, 40 * lineHeight);
    dialog->show();
}
