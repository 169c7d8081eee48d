#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

// Replaces the file at `path` with `bytes` so that it is either the old file
// or the new one, never half of each: the bytes go to a temporary file in
// the same folder, which is flushed to disk and then renamed over the target.
// On failure the old file is left exactly as it was, and `error` (when
// given) receives a message naming the path and the system's reason.
bool replaceFile(const QString& path, QByteArrayView bytes, QString* error = nullptr);

// The whole contents of the file, or none with the message in `error`.
std::optional<QByteArray> readWholeFile(const QString& path, QString* error = nullptr);
