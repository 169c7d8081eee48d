/*
 * Reads and writes the temporary program directory's ini file whole.
 */
#include "support/temp_program_dir.h"

#include <QFile>

void TempProgramDir::writeIni(const QByteArray& bytes) const {
    QFile f(iniPath());
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

QByteArray TempProgramDir::readIni() const {
    QFile f(iniPath());
    // A file that cannot be opened reads as empty bytes.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
