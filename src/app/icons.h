#pragma once

#include <QIcon>

// The pictures of the tool bar, the menus and the program, drawn at run time
// so that the program needs no icon theme.
enum class IconKind { New, Open, Save, Cut, Copy, Paste, Print, ViewData, Run, Stop };

QIcon makeIcon(IconKind kind);
QIcon appIcon();
