#pragma once

#include <QByteArray>
#include <QFont>
#include <QStringList>

class QWidget;

// What a person would see cut off in `window` as it is laid out now: each
// visible control that does not lie wholly inside the part of its parent
// that shows it (the window itself, a group box, a scroll area's page), and
// each text (label, button, check box, group box title, combo box item) that
// is wider or taller than the room it has. Controls inside a scroll area
// count as shown when they lie inside the scrolled page. One line per fault,
// naming the control by its objectName, else its class and text.
QStringList clippedControls(QWidget* window);

// The application font at `percent` of the desktop's default size, for as
// long as the object lives, with the windows' design grid following it (the
// fixed factor the tests otherwise keep is lifted meanwhile).
class ScopedFontScale {
public:
    explicit ScopedFontScale(int percent);
    ~ScopedFontScale();
    ScopedFontScale(const ScopedFontScale&) = delete;
    ScopedFontScale& operator=(const ScopedFontScale&) = delete;

private:
    QFont saved_;
    QByteArray savedScale_;
};
