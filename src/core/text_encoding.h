#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <vector>

// Text files are 8-bit text. We write UTF-8; a line that is not valid UTF-8
// was written on an older Windows installation and is read as Windows-1252.
QString decodeLine(QByteArrayView bytes);

// Splits file contents into lines at CR LF, LF or a lone CR. A final line end
// does not start another line.
std::vector<QByteArrayView> splitLines(QByteArrayView bytes);
