#pragma once

#include <QStringList>

class QWidget;

// Shows the operator's manual: the first of `candidates` that exists
// (helpFileCandidates: beside the program, then the installed data folder),
// in one help window that later calls bring to the front again; when none
// exists, a message names the places looked in.
void showHelp(QWidget* parent, const QStringList& candidates);
