#pragma once

class DataTextView;
class QAccessibleInterface;
class QObject;
class QString;

// The data view for screen readers and other assistive tools: a list whose
// children are the lines on screen, with the number of lines and any line
// by its number through the table interface (one column). A walk of the
// window therefore costs the same for three lines as for millions, and line
// items live only while they are on screen or current (a bounded few).
// The current line is the focused child; moving it sends a focus event for
// the new line, so a reader follows the cursor line by line.
QAccessibleInterface* dataTextViewAccessible(const QString& className, QObject* object);

// Tells the view's accessible list that the lines on screen changed (a
// scroll, a resize, a new table); nothing when no assistive tool listens.
void dataTextViewLinesMoved(DataTextView* view);
