#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// A settings file of sections and keys with the classic profile-file rules:
// section and key names compared without case, the value is the text after
// the first "=", the first of duplicated sections or keys wins, lines without
// "=" and lines starting with ";" are no keys. Values and listings are read
// whole, whatever their length: nothing the program wrote is cut on the way
// back.
//
// A ProfileDocument is the file's text in memory: load it, read or change it,
// save it. Lines nobody changed are written back byte for byte, except a
// UTF-8 byte-order mark at the start of the file, which is skipped when read
// and not written again (programs that do not expect one take the first line
// behind it for no section header).
class ProfileDocument {
public:
    // A settings file is a few kilobytes; a larger one is refused.
    static constexpr qint64 kMaxFileBytes = qint64(16) << 20;

    // A missing or unreadable file gives an empty document. A file that is
    // there but cannot be read (no right to read it, a pipe or a device, more
    // than kMaxFileBytes) puts the message naming it and the reason into
    // `error`, which stays empty otherwise; such a file must not be saved
    // over, or everything in it the program did not read would be lost.
    // Never waits on a pipe nor reads a device without end.
    static ProfileDocument load(const QString& path, QString* error = nullptr);
    static ProfileDocument fromBytes(const QByteArray& bytes);
    QByteArray toBytes() const;

    // Writes the whole document to `path` so that the file is either the old
    // one or the new one, never half of each (replaceFile): a full disk fails
    // and leaves the old file byte for byte. Where no temporary file can be
    // made beside it (a folder the operator may not write) a writable file is
    // rewritten in place. On failure returns false and, when `error` is
    // given, a message naming the file and the system's reason.
    bool save(const QString& path, QString* error = nullptr) const;

    std::optional<QString> value(const QString& section, const QString& key) const;

    // Typed reads. A missing key gives the default; so does an integer or flag
    // value that is no integer.
    QString readString(const QString& section, const QString& key, const QString& def) const;
    int readInteger(const QString& section, const QString& key, int def) const;
    bool readBool(const QString& section, const QString& key, bool def) const;

    // The key names of a section in file order; stops at an empty name.
    QStringList sectionKeys(const QString& section) const;

    // The same listing with each key's value.
    struct Entry {
        QString key;
        QString value;
    };
    std::vector<Entry> sectionEntries(const QString& section) const;

    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value);
    // Erases every section of that name, with all its keys.
    void eraseSection(const QString& section);
    // Erases every section of that name and writes it anew at the end of the
    // file with `entries` in order, as eraseSection followed by writeString
    // for each entry would with distinct keys, but in one pass: the time grows
    // with the size of the file, not with its square. No entries: only erased.
    void replaceSection(const QString& section, const std::vector<Entry>& entries);

private:
    struct Span {
        size_t header; // index of the section's header line
        size_t end;    // one past its last line
    };
    std::optional<Span> findSection(const QString& section) const;
    std::optional<size_t> findKey(const Span& span, const QString& key, QString* spelling) const;
    void dropSectionHiddenByTheMark();

    std::vector<QByteArray> lines_;
};
