// The settings file: every getter on every section and key the file names,
// writes that read back and change no other key, a save that reads back the
// same, and the description's round trip.
//
// Input: the file, optionally followed by a NUL byte and a write of its
// own: section, NUL, key, NUL, value.

#include "app/description_settings.h"
#include "core/number_reader.h"
#include "core/profile_file.h"
#include "core/text_encoding.h"
#include "fuzz_check.h"

#include <map>
#include <optional>
#include <vector>

namespace {

// Caps on how many names are gathered, so a snapshot holds at most 6 × 10 = 60 section and key
// pairs, or 7 × 11 = 77 once a write adds its own names.
constexpr int kMaxSections = 6;
constexpr int kMaxKeys = 10;
// Only the file's first 64 lines become the description that is written back.
constexpr int kMaxDescriptionLines = 64;

// Line ends are not blanks here, since splitLines has already removed them.
bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Trims blanks from both ends, so a line of blanks alone becomes empty.
QByteArrayView trimmedBytes(QByteArrayView v) {
    while (!v.isEmpty() && isBlank(v.front()))
        v = v.sliced(1);
    while (!v.isEmpty() && isBlank(v.back()))
        v.chop(1);
    return v;
}

// Names that differ only in case count as one name, both when names are gathered and when
// duplicated keys are judged.
bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Drops empty names, names already present in any case, and names past the limit, so the first
// spelling seen is the one kept.
void addName(QStringList& names, const QString& name, int limit) {
    if (name.isEmpty() || names.size() >= limit)
        return;
    for (const QString& n : names)
        if (sameName(n, name))
            return;
    names << name;
}

// The section and key names a file's lines name, read from the lines apart
// from the document's own parser.
struct Names {
    QStringList sections;
    QStringList keys;
};

// A header runs from '[' to the first ']', or to the line's end when there is none, so "  [ Units
// ] x" names Units and a bare "[" names nothing; any other line with '=' names the trimmed text
// before its first '=', unless it starts with ';'.
Names namesIn(const QByteArray& bytes) {
    Names names;
    for (const QByteArrayView line : splitLines(bytes)) {
        const QByteArrayView t = trimmedBytes(line);
        if (t.startsWith('[')) {
            qsizetype close = t.indexOf(']');
            if (close < 0)
                close = t.size();
            addName(names.sections, decodeLine(trimmedBytes(t.sliced(1, close - 1))), kMaxSections);
        } else if (const qsizetype eq = line.indexOf('='); eq >= 0 && !t.startsWith(';')) {
            addName(names.keys, decodeLine(trimmedBytes(line.first(eq))), kMaxKeys);
        }
    }
    return names;
}

using Snapshot = std::map<std::pair<QString, QString>, std::optional<QString>>;

// Every pair is recorded, absent ones as nullopt, so comparing two snapshots catches values that
// change, appear or vanish.
Snapshot snapshot(const ProfileDocument& doc, const Names& names) {
    Snapshot s;
    for (const QString& section : names.sections)
        for (const QString& key : names.keys)
            s[{section, key}] = doc.value(section, key);
    return s;
}

std::string pairText(const QString& section, const QString& key) {
    return "[" + section.toStdString() + "] " + key.toStdString();
}

// Every getter agrees with value() and with the section's listing.
void checkGetters(const ProfileDocument& doc, const Names& names) {
    // A fixed extra name makes the getters also run on a section the file need not hold.
    QStringList sections = names.sections;
    sections << QStringLiteral("No such section");
    for (const QString& section : sections) {
        const auto entries = doc.sectionEntries(section);
        const QStringList keys = doc.sectionKeys(section);
        FUZZ_CHECK(keys.size() == static_cast<qsizetype>(entries.size()),
                   "sectionKeys and sectionEntries of [" + section.toStdString() + "] differ");
        // The two listings must agree key by key, in the same order.
        for (size_t i = 0; i < entries.size(); ++i) {
            FUZZ_CHECK(keys[static_cast<qsizetype>(i)] == entries[i].key,
                       "sectionKeys and sectionEntries name another key");
            FUZZ_CHECK(!entries[i].key.isEmpty(), "a listing holds an empty key");
            // Among keys that match case-insensitively, only the first must agree with value();
            // later duplicates are only listed.
            bool earlier = false;
            for (size_t j = 0; j < i; ++j)
                earlier = earlier || sameName(entries[j].key, entries[i].key);
            if (!earlier) // the first of duplicated keys wins
                FUZZ_CHECK(doc.value(section, entries[i].key) == entries[i].value,
                           pairText(section, entries[i].key) + ": value() is not the listed " +
                               shown(entries[i].value));
        }
        for (const QString& key : names.keys) {
            const auto value = doc.value(section, key);
            const std::string where = pairText(section, key);
            // A default that a stored value is unlikely to equal, so readString falling back to it
            // is told apart from a stored value.
            const QString marker = QStringLiteral("\x01none");
            FUZZ_CHECK(doc.readString(section, key, marker) == value.value_or(marker),
                       where + ": readString differs from value()");
            // The expected integer is the stored value's strict integer; anything else, or no
            // value, must give the default.
            bool isInteger = false;
            int integer = 0;
            if (value) {
                if (const auto i = parseStrictInteger(*value)) {
                    isInteger = true;
                    integer = *i;
                }
            }
            // Two different defaults are tried so that a default which equals the stored number
            // cannot hide a fallback: a value of "x" must give 7 and then -7, while "7" gives 7
            // both times.
            FUZZ_CHECK(doc.readInteger(section, key, 7) == (isInteger ? integer : 7) &&
                           doc.readInteger(section, key, -7) == (isInteger ? integer : -7),
                       where + ": readInteger is not the strict integer or the default");
            // A strict integer reads as true when nonzero; any other value gives the default,
            // which is tried both ways.
            FUZZ_CHECK(doc.readBool(section, key, true) == (isInteger ? integer != 0 : true) &&
                           doc.readBool(section, key, false) == (isInteger && integer != 0),
                       where + ": readBool is not the strict integer or the default");
            // value() must be the first listed entry whose key matches case-insensitively.
            for (const auto& e : entries) {
                if (sameName(e.key, key)) {
                    FUZZ_CHECK(value == e.value, where + ": value() is not the first listed");
                    break;
                }
            }
        }
    }
}

// Saved and read again, the document gives every value back and saves to
// the same bytes.
void checkSaveReadsBack(const ProfileDocument& doc, const Names& names, const char* after) {
    // The saved bytes must read back to every value and save again to the same bytes, so one save
    // is enough to reach a fixed form.
    const QByteArray saved = doc.toBytes();
    const ProfileDocument again = ProfileDocument::fromBytes(saved);
    const Snapshot before = snapshot(doc, names);
    const Snapshot reread = snapshot(again, names);
    // Both snapshots come from the same names, so at() finds every pair.
    for (const auto& [pair, value] : before)
        FUZZ_CHECK(reread.at(pair) == value, std::string("after ") + after + ", " +
                                                 pairText(pair.first, pair.second) +
                                                 " reads otherwise once saved");
    FUZZ_CHECK(again.toBytes() == saved,
               std::string("after ") + after + ", the saved file saves to other bytes");
}

// Pairs in the touched section are skipped, all of them when no key is given and otherwise only
// that key; every other pair must be as before.
void checkOthersUnchanged(const Snapshot& before, const Snapshot& after, const QString& section,
                          const std::optional<QString>& key, const char* what) {
    for (const auto& [pair, value] : before) {
        if (sameName(pair.first, section) && (!key || sameName(pair.second, *key)))
            continue;
        FUZZ_CHECK(after.at(pair) == value, std::string(what) + " [" + section.toStdString() +
                                                "] changed " + pairText(pair.first, pair.second));
    }
}

// What a written value reads back as: one line, CR and LF as blanks.
QString storedValue(QString value) {
    // CR and LF each become a space, so "a\r\nb" reads back as "a  b" with two spaces.
    value.replace(u'\r', u' ');
    value.replace(u'\n', u' ');
    return value;
}

// A section name a header could hold and give back unchanged; only the input's own write is
// filtered by it.
bool usableSectionName(const QString& s) {
    return !s.isEmpty() && s == s.trimmed() && !s.contains(u']') && !s.contains(u'\r') &&
           !s.contains(u'\n') && !s.contains(u'\t');
}

// A key may not start with ';' or '[', which would read as a comment or a header, or hold '=',
// which would end the key early.
bool usableKeyName(const QString& k) {
    return !k.isEmpty() && k == k.trimmed() && !k.contains(u'=') && !k.contains(u'\r') &&
           !k.contains(u'\n') && !k.contains(u'\t') && !k.startsWith(u';') && !k.startsWith(u'[');
}

// The names are a copy, and the written section and key join it with limits one higher, so they
// are snapshotted even when the lists are full; doc is shared, so writes pile up across calls.
void checkWrite(ProfileDocument& doc, Names names, const QString& section, const QString& key,
                const QString& value) {
    addName(names.sections, section, kMaxSections + 1);
    addName(names.keys, key, kMaxKeys + 1);
    const Snapshot before = snapshot(doc, names);
    doc.writeString(section, key, value);
    FUZZ_CHECK(doc.value(section, key) == storedValue(value),
               "written " + pairText(section, key) + " = " + shown(value) + " reads " +
                   shown(doc.value(section, key).value_or("(none)")));
    checkOthersUnchanged(before, snapshot(doc, names), section, key, "writing");
    checkSaveReadsBack(doc, names, "a write");
}

// The document is a copy, so an erase leaves the later checks on the full document.
void checkErase(ProfileDocument doc, const Names& names, const QString& section) {
    const Snapshot before = snapshot(doc, names);
    doc.eraseSection(section);
    FUZZ_CHECK(doc.sectionEntries(section).empty(), "an erased section still lists keys");
    for (const QString& key : names.keys)
        FUZZ_CHECK(!doc.value(section, key), "an erased section still gives a value");
    checkOthersUnchanged(before, snapshot(doc, names), section, std::nullopt, "erasing");
}

// The description lives in the Info section, so only that section may change; the check runs on a
// copy of the document.
void checkDescription(ProfileDocument doc, const Names& names, const QStringList& lines) {
    const QString info = QStringLiteral("Info");
    const Snapshot before = snapshot(doc, names);
    writeDescription(doc, lines);
    FUZZ_CHECK(readDescription(doc) == lines, "the description reads back otherwise");
    checkOthersUnchanged(before, snapshot(doc, names), info, std::nullopt,
                         "writing the description to");
    const ProfileDocument again = ProfileDocument::fromBytes(doc.toBytes());
    FUZZ_CHECK(readDescription(again) == lines, "the saved description reads back otherwise");
}

} // namespace

void fuzzSettingsFile(const std::uint8_t* data, std::size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // The first NUL ends the file; the bytes after it are split at further NULs into the input's
    // own write.
    const qsizetype nul = input.indexOf('\0');
    const QByteArray file = nul < 0 ? input : input.left(nul);
    const QList<QByteArray> ownWrite =
        nul < 0 ? QList<QByteArray>() : input.mid(nul + 1).split('\0');

    ProfileDocument doc = ProfileDocument::fromBytes(file);
    // Names are gathered from the saved form, so they are the ones that survived parsing.
    const Names names = namesIn(doc.toBytes());
    checkGetters(doc, names);
    checkSaveReadsBack(doc, names, "reading");

    // At most the first two sections are erased, each from its own copy.
    for (qsizetype s = 0; s < std::min<qsizetype>(names.sections.size(), 2); ++s)
        checkErase(doc, names, names.sections[s]);

    QStringList description;
    // The file's own lines become the description, up to 64 of them.
    for (const QByteArrayView line : splitLines(file)) {
        if (description.size() == kMaxDescriptionLines)
            break;
        description << decodeLine(line);
    }
    checkDescription(doc, names, description);

    // Writes over keys that are there, new keys, a new section, numbers.
    const QString value =
        decodeLine(QByteArrayView(file).last(std::min<qsizetype>(file.size(), 40)));
    // The value is the file's last 40 bytes at most and may hold line ends, which storedValue
    // accounts for; each of up to two sections gets its first key overwritten and a new key added.
    for (qsizetype s = 0; s < std::min<qsizetype>(names.sections.size(), 2); ++s) {
        for (qsizetype k = 0; k < std::min<qsizetype>(names.keys.size(), 1); ++k)
            checkWrite(doc, names, names.sections[s], names.keys[k], value);
        checkWrite(doc, names, names.sections[s], QStringLiteral("Added key"), value);
    }
    checkWrite(doc, names, QStringLiteral("Added section"), QStringLiteral("Key"), value);
    // The number follows the input's hash and may be negative; -3 % 2 is -1, which still counts as
    // odd, so the flag is true.
    const int number = static_cast<int>(qHash(file));
    doc.writeInteger(QStringLiteral("Added section"), QStringLiteral("Number"), number);
    FUZZ_CHECK(doc.readInteger(QStringLiteral("Added section"), QStringLiteral("Number"), 0) ==
                   number,
               "a written integer reads back otherwise");
    doc.writeBool(QStringLiteral("Added section"), QStringLiteral("Flag"), number % 2 != 0);
    // The default given is the opposite of the flag written, so a read that fell back to it would
    // fail.
    FUZZ_CHECK(doc.readBool(QStringLiteral("Added section"), QStringLiteral("Flag"),
                            number % 2 == 0) == (number % 2 != 0),
               "a written flag reads back otherwise");

    // A section and a key are needed; a missing value is written as an empty one, and unusable
    // names skip the write.
    if (ownWrite.size() >= 2) {
        const QString section = decodeLine(ownWrite[0]);
        const QString key = decodeLine(ownWrite[1]);
        if (usableSectionName(section) && usableKeyName(key))
            checkWrite(doc, names, section, key,
                       ownWrite.size() > 2 ? decodeLine(ownWrite[2]) : QString());
    }
}
