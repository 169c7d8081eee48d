#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <optional>

// What replaceFile does when no temporary file can be made beside the target
// because the folder may not be written.
enum class ReadOnlyFolder {
    Fail,         // report it: the target stays as it was
    WriteInPlace, // overwrite a writable target in place (see replaceFile)
};

// Why a replaceFile failed, for callers that can offer a way out.
enum class WriteFailure {
    None,
    // The target may be written, but its folder refuses the temporary file
    // a safe save needs beside it: another folder will do.
    FolderRefusesNewFiles,
    Other,
};

// Replaces the file at `path` with `bytes` so that it is either the old file
// or the new one, never half of each: the bytes go to a temporary file in
// the same folder, which is written, flushed to disk and closed, every step
// checked, and only then renamed over the target. A symbolic link is
// followed: the file it points to is replaced, and it keeps its permissions
// and, where the process may give them, its owner and group. A loop of
// links is refused with its reason. Hard links are split by design: the
// target's name gets the new file, its other names keep the old one.
//
// Only a regular file is replaced: a target that is a device (/dev/null),
// a pipe, a socket or a folder is refused and left as it is.
//
// On failure (a full disk, a folder that does not exist, a read-only file)
// the old file is left byte for byte, the temporary file is removed, and
// `error` (when given) receives writeFailureMessage: "Unable to write to
// <path>", a line end and the system's reason; `failure` (when given) says
// whether another folder would do.
//
// While the bytes are written the temporary file of an existing target may
// be read by its owner only; it gets the target's permissions just before
// it takes its place. Where the file system offers unnamed temporary files
// the bytes go to one, which gets its name only at the end: a crash leaves
// nothing behind. Elsewhere temporary files are named
// "<file name>.morvane-<process>-<random>.tmp" and a crash may leave one
// behind; each save removes those of its target that no running program of
// this machine is still writing.
//
// With ReadOnlyFolder::WriteInPlace, a folder that refuses the temporary
// file while the target itself may be written gets the target rewritten in
// place: the room for the new bytes is reserved before the first old byte is
// touched, and if writing fails nevertheless the old bytes are put back.
bool replaceFile(const QString& path, QByteArrayView bytes, QString* error = nullptr,
                 ReadOnlyFolder readOnlyFolder = ReadOnlyFolder::Fail,
                 WriteFailure* failure = nullptr);

// The one form of every failed write's message, whichever writer failed:
// "Unable to write to <path>", a line end and `reason`.
QString writeFailureMessage(const QString& path, const QString& reason);

// The largest file readWholeFile takes unless told other: far beyond any
// measurement the program can hold.
inline constexpr qint64 kMaxReadFileBytes = qint64(2) << 30;

// The whole contents of the file, or none with the message in `error`
// ("Cannot open <path>" or "Cannot read <path>", a line end and the reason).
// Only a regular file is read: a pipe or a device is refused at once ("<path>
// is not a regular file"), never waited on. Reading stops at `maxBytes`
// whatever size the file reports, so that a file that keeps growing is
// refused rather than read without end.
std::optional<QByteArray> readWholeFile(const QString& path, QString* error = nullptr,
                                        qint64 maxBytes = kMaxReadFileBytes);

// The same file read a part at a time (at most 256 KiB each), by the same
// rules and with the same messages, for a reader that converts as it reads
// instead of holding the whole file. `take` is given each part in order; it
// returns false to stop reading (the rest is not needed). False with the
// message in `error` when the file cannot be read.
bool readFileInParts(const QString& path, const std::function<bool(QByteArrayView)>& take,
                     QString* error = nullptr, qint64 maxBytes = kMaxReadFileBytes);

// For tests that make a disk hang or go slow: called on the writing thread
// with the file's path just before its bytes are written, by replaceFile
// (the target's path) and by a run journal's writer (the journal's path).
// An empty hook, the default, does nothing.
using FileWriteHook = std::function<void(const QString& path)>;
void setFileWriteHook(FileWriteHook hook);
void callFileWriteHook(const QString& path);
