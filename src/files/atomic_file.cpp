/*
 * Writes a file whole through QSaveFile, which writes a temporary file and renames it over the
 * target only on commit. Reads a file whole, with a cap on its size and a catch for running out of
 * memory. Both functions report failure by their return value, with an optional message made of
 * the action, the native path, a line break and the system's reason.
 */
#include "files/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <new>

namespace {

// A null `error` drops the message; the failure still shows in the caller's return value.
void setError(QString* error, const QString& what, const QString& path, const QString& reason) {
    if (error)
        *error = what + QDir::toNativeSeparators(path) + QStringLiteral("\n") + reason;
}

} // namespace

bool replaceFile(const QString& path, QByteArrayView bytes, QString* error) {
    QSaveFile file(path);
    // Writing in place would put the old file at risk; fail instead.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        setError(error, QStringLiteral("Cannot create "), path, file.errorString());
        return false;
    }
    qint64 done = 0;
    // QIODevice::write may take fewer bytes than asked, so the loop resumes from `done`. A count
    // of zero or less is a failure, and cancelWriting keeps the pending temporary file from ever
    // replacing the target.
    while (done < bytes.size()) {
        const qint64 n = file.write(bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            const QString reason = file.errorString();
            file.cancelWriting();
            setError(error, QStringLiteral("Cannot write "), path, reason);
            return false;
        }
        done += n;
    }
    if (!file.commit()) {
        setError(error, QStringLiteral("Cannot write "), path, file.errorString());
        return false;
    }
    return true;
}

std::optional<QByteArray> readWholeFile(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("Cannot open "), path, file.errorString());
        return std::nullopt;
    }
    // Far beyond any measurement the program can hold; refused before the
    // allocation could fail.
    constexpr qint64 kMaxBytes = qint64(2) << 30;
    if (file.size() > kMaxBytes) {
        setError(error, QStringLiteral("Cannot open "), path,
                 QStringLiteral("The file is too large to be a measurement."));
        return std::nullopt;
    }
    QByteArray bytes;
    try {
        bytes = file.readAll();
    } catch (const std::bad_alloc&) {
        setError(error, QStringLiteral("Cannot read "), path,
                 QStringLiteral("Not enough memory to read the file."));
        return std::nullopt;
    }
    // readAll hands back whatever it got even when reading failed. Without this check, a short
    // read would pass as the whole file.
    if (file.error() != QFileDevice::NoError) {
        setError(error, QStringLiteral("Cannot read "), path, file.errorString());
        return std::nullopt;
    }
    return bytes;
}
