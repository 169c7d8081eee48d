#include "app/help_window.h"

#include <QDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

QString helpFilePath(const QString& programDir) {
    return programDir + QStringLiteral("/morvane-help.html");
}

void showHelp(QWidget* parent, const QString& programDir) {
    const QString path = helpFilePath(programDir);
    if (!QFileInfo::exists(path)) {
        QMessageBox::warning(parent, QStringLiteral("Morvane Help"),
                             QStringLiteral("The help file was not found: ") + path);
        return;
    }
    auto* dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("HelpWindow"));
    dialog->setWindowTitle(QStringLiteral("Morvane Help"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(dialog);
    auto* browser = new QTextBrowser(dialog);
    browser->setAccessibleName(QStringLiteral("Help text"));
    browser->setOpenExternalLinks(false);
    browser->setSource(QUrl::fromLocalFile(path));
    layout->addWidget(browser);
    dialog->resize(640, 560);
    dialog->show();
}
