#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A throw-away program directory for tests that read or write morvane.ini.
class TempProgramDir {
public:
    QString path() const { return dir_.path(); }
    QString iniPath() const { return dir_.filePath("morvane.ini"); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }
    void writeIni(const QByteArray& bytes) const;
    QByteArray readIni() const;

private:
    QTemporaryDir dir_;
};
