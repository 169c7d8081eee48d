/*
 * Checks where a file dialog opens: the remembered folder while it exists, otherwise Documents, or
 * home when Documents is missing.
 */
#include "widgets/prompts.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(FileDialogFolder, RememberedFolderElseDocumentsNeverTheCurrentOne) {
    QTemporaryDir remembered;
    EXPECT_EQ(fileDialogFolder(remembered.path()), remembered.path());

    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString fallback = QDir(documents).exists() ? documents : QDir::homePath();
    QTemporaryDir started; // the folder the program was started from
    const QString savedCwd = QDir::currentPath();
    // The current folder is moved so a fallback to it would show.
    QDir::setCurrent(started.path());
    for (const QString& gone : {QString(), remembered.filePath(QStringLiteral("deleted"))}) {
        EXPECT_EQ(fileDialogFolder(gone), fallback) << gone.toStdString();
        EXPECT_NE(fileDialogFolder(gone), started.path());
    }
    // EXPECT failures do not return early, so this restore always runs.
    QDir::setCurrent(savedCwd);
}

} // namespace
