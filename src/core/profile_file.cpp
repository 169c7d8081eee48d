#include "core/profile_file.h"

#include "core/atomic_file.h"
#include "core/number_reader.h"
#include "core/text_encoding.h"

#include <QFileInfo>

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

QByteArrayView trimmed(QByteArrayView v) {
    qsizetype b = 0;
    qsizetype e = v.size();
    while (b < e && isBlank(v[b]))
        ++b;
    while (e > b && isBlank(v[e - 1]))
        --e;
    return v.sliced(b, e - b);
}

// The name of a section header line, or nullopt when the line is none.
std::optional<QByteArrayView> headerName(QByteArrayView line) {
    const QByteArrayView t = trimmed(line);
    if (t.isEmpty() || t[0] != '[')
        return std::nullopt;
    qsizetype close = t.indexOf(']');
    if (close < 0)
        close = t.size();
    return trimmed(t.sliced(1, close - 1));
}

// The key name of a key line, or nullopt when the line is no key.
std::optional<QByteArrayView> keyName(QByteArrayView line) {
    const qsizetype eq = line.indexOf('=');
    if (eq < 0)
        return std::nullopt;
    const QByteArrayView name = trimmed(line.first(eq));
    const QByteArrayView lead = trimmed(line);
    if (!lead.isEmpty() && lead[0] == ';')
        return std::nullopt;
    return name;
}

constexpr QByteArrayView kByteOrderMark("\xEF\xBB\xBF");

char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameName(QByteArrayView raw, const QString& name) {
    // A decoded name is never longer than its bytes.
    if (raw.size() < name.size())
        return false;
    bool ascii = raw.size() == name.size();
    for (qsizetype i = 0; ascii && i < raw.size(); ++i)
        ascii = static_cast<unsigned char>(raw[i]) < 0x80 && name[i].unicode() < 0x80;
    if (ascii) {
        // The common case, without decoding: most lines are ASCII.
        for (qsizetype i = 0; i < raw.size(); ++i)
            if (asciiLower(raw[i]) != asciiLower(static_cast<char>(name[i].unicode())))
                return false;
        return true;
    }
    return decodeLine(raw).compare(name, Qt::CaseInsensitive) == 0;
}

QByteArray encodeOneLine(const QString& s) {
    QByteArray b = s.toUtf8();
    b.replace('\r', ' ');
    b.replace('\n', ' ');
    return b;
}

} // namespace

ProfileDocument ProfileDocument::load(const QString& path, QString* error) {
    if (error)
        error->clear();
    // A missing file is no fault: it is made at the first normal end. A
    // dangling link counts as missing too.
    if (!QFileInfo::exists(path))
        return {};
    auto bytes = readWholeFile(path, error, kMaxFileBytes);
    if (!bytes)
        return {};
    return fromBytes(*bytes);
}

ProfileDocument ProfileDocument::fromBytes(const QByteArray& bytes) {
    ProfileDocument doc;
    QByteArrayView text(bytes);
    // Every mark at the start goes, should a tool have added one to a file
    // that had one: a mark left in the first line would hide its header
    // until the next save dropped the mark and the section came to light,
    // with other values.
    const bool byteOrderMark = text.startsWith(kByteOrderMark);
    while (text.startsWith(kByteOrderMark))
        text = text.sliced(kByteOrderMark.size());
    const auto lines = splitLines(text);
    doc.lines_.reserve(lines.size());
    for (const QByteArrayView l : lines)
        doc.lines_.emplace_back(l.toByteArray());
    if (byteOrderMark)
        doc.dropSectionHiddenByTheMark();
    return doc;
}

void ProfileDocument::dropSectionHiddenByTheMark() {
    // Older copies of this program took the first header behind a byte-order
    // mark for no header: they never read its keys and wrote that section
    // again at the end of the file when they closed. That later copy holds
    // the last session's values; the hidden one holds older ones and must
    // not win now.
    if (lines_.empty())
        return;
    const auto first = headerName(lines_.front());
    if (!first)
        return;
    const QString name = decodeLine(*first);
    size_t end = 1;
    while (end < lines_.size() && !headerName(lines_[end]))
        ++end;
    for (size_t i = end; i < lines_.size(); ++i) {
        const auto later = headerName(lines_[i]);
        if (later && sameName(*later, name)) {
            lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(end));
            return;
        }
    }
}

QByteArray ProfileDocument::toBytes() const {
    QByteArray out;
    qsizetype size = 0;
    for (const QByteArray& l : lines_)
        size += l.size() + 2;
    out.reserve(size);
    for (const QByteArray& l : lines_) {
        out += l;
        out += "\r\n";
    }
    return out;
}

bool ProfileDocument::save(const QString& path, QString* error) const {
    // A folder the operator may not write, holding a settings file they may,
    // still keeps the settings: the file is then rewritten in place.
    return replaceFile(path, toBytes(), error, ReadOnlyFolder::WriteInPlace);
}

std::optional<ProfileDocument::Span> ProfileDocument::findSection(const QString& section) const {
    for (size_t i = 0; i < lines_.size(); ++i) {
        const auto name = headerName(lines_[i]);
        if (!name || !sameName(*name, section))
            continue;
        size_t end = i + 1;
        while (end < lines_.size() && !headerName(lines_[end]))
            ++end;
        return Span{i, end};
    }
    return std::nullopt;
}

std::optional<size_t> ProfileDocument::findKey(const Span& span, const QString& key,
                                               QString* spelling) const {
    for (size_t i = span.header + 1; i < span.end; ++i) {
        const auto name = keyName(lines_[i]);
        if (name && sameName(*name, key)) {
            if (spelling)
                *spelling = decodeLine(*name);
            return i;
        }
    }
    return std::nullopt;
}

std::optional<QString> ProfileDocument::value(const QString& section, const QString& key) const {
    const auto span = findSection(section);
    if (!span)
        return std::nullopt;
    const auto at = findKey(*span, key, nullptr);
    if (!at)
        return std::nullopt;
    const QByteArray& line = lines_[*at];
    return decodeLine(QByteArrayView(line).sliced(line.indexOf('=') + 1));
}

QString ProfileDocument::readString(const QString& section, const QString& key,
                                    const QString& def) const {
    return value(section, key).value_or(def);
}

int ProfileDocument::readInteger(const QString& section, const QString& key, int def) const {
    const auto v = value(section, key);
    if (!v)
        return def;
    return parseStrictInteger(*v).value_or(def);
}

bool ProfileDocument::readBool(const QString& section, const QString& key, bool def) const {
    const auto v = value(section, key);
    if (!v)
        return def;
    const auto i = parseStrictInteger(*v);
    return i ? *i != 0 : def;
}

std::vector<ProfileDocument::Entry> ProfileDocument::sectionEntries(const QString& section) const {
    std::vector<Entry> entries;
    const auto span = findSection(section);
    if (!span)
        return entries;
    for (size_t i = span->header + 1; i < span->end; ++i) {
        const auto name = keyName(lines_[i]);
        if (!name)
            continue;
        if (name->isEmpty())
            break;
        const QByteArray& line = lines_[i];
        entries.push_back(
            {decodeLine(*name), decodeLine(QByteArrayView(line).sliced(line.indexOf('=') + 1))});
    }
    return entries;
}

QStringList ProfileDocument::sectionKeys(const QString& section) const {
    QStringList keys;
    for (const Entry& e : sectionEntries(section))
        keys << e.key;
    return keys;
}

void ProfileDocument::writeString(const QString& section, const QString& key,
                                  const QString& value) {
    const QByteArray v = encodeOneLine(value);
    auto span = findSection(section);
    if (!span) {
        if (!lines_.empty() && !trimmed(lines_.back()).isEmpty())
            lines_.emplace_back();
        lines_.push_back('[' + encodeOneLine(section) + ']');
        lines_.push_back(encodeOneLine(key) + '=' + v);
        return;
    }
    QString spelling;
    if (const auto at = findKey(*span, key, &spelling)) {
        lines_[*at] = spelling.toUtf8() + '=' + v;
        return;
    }
    size_t after = span->header;
    for (size_t i = span->header + 1; i < span->end; ++i)
        if (!trimmed(lines_[i]).isEmpty())
            after = i;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(after + 1),
                  encodeOneLine(key) + '=' + v);
}

void ProfileDocument::writeInteger(const QString& section, const QString& key, int value) {
    writeString(section, key, QString::number(value));
}

void ProfileDocument::writeBool(const QString& section, const QString& key, bool value) {
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void ProfileDocument::eraseSection(const QString& section) {
    // Every section of the name goes: a second one left behind would bring
    // its stale keys back as soon as the first is gone.
    std::vector<QByteArray> kept;
    kept.reserve(lines_.size());
    bool erasing = false;
    for (QByteArray& line : lines_) {
        if (const auto name = headerName(line))
            erasing = sameName(*name, section);
        if (!erasing)
            kept.push_back(std::move(line));
    }
    lines_ = std::move(kept);
}

void ProfileDocument::replaceSection(const QString& section, const std::vector<Entry>& entries) {
    eraseSection(section);
    if (entries.empty())
        return;
    lines_.reserve(lines_.size() + entries.size() + 2);
    if (!lines_.empty() && !trimmed(lines_.back()).isEmpty())
        lines_.emplace_back();
    lines_.push_back('[' + encodeOneLine(section) + ']');
    for (const Entry& e : entries)
        lines_.push_back(encodeOneLine(e.key) + '=' + encodeOneLine(e.value));
}
