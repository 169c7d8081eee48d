#pragma once

#include <QString>

class QWidget;

// Shows the operator's manual that ships beside the program, or says where it
// was looked for when it is missing.
QString helpFilePath(const QString& programDir);
void showHelp(QWidget* parent, const QString& programDir);
