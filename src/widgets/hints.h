#pragma once

class QAction;
class QString;
class QWidget;

// A hint holds a short part and, after "|", the long part: the short part is
// the tool tip, the long part the status bar's text. A hint without "|" is
// both.
void setHint(QWidget* widget, const QString& hint);
void setHint(QAction* action, const QString& hint);
