/*
 * Reads and writes the description lines kept in the Info section of a ProfileDocument.
 * writeDescription uses plainFormHolds to choose, line by line, between the plain key form and the
 * numbered "~N" form, and replaces the whole section at once. readDescription undoes either form
 * in the section's order.
 */
#include "app/description_settings.h"

#include "core/profile_file.h"
#include "core/settings_keys.h"

#include <QSet>

namespace {

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

// `earlierKeys` holds the case-folded lines already written plainly. For example, "cell a" after
// "Cell A" is refused and goes to the numbered form.
bool plainFormHolds(const QString& line, const QSet<QString>& earlierKeys) {
    if (line.isEmpty() || line.contains(u'=') || isBlank(line.front()) || isBlank(line.back()))
        return false;
    const QChar first = line.front();
    if (first == u';' || first == u'[' || first == u'~')
        return false;
    return !earlierKeys.contains(line.toCaseFolded());
}

} // namespace

QStringList readDescription(const ProfileDocument& ini) {
    QStringList lines;
    for (const ProfileDocument::Entry& e : ini.sectionEntries(InfoKeys::kSection)) {
        // Both the key and the value must start with "~". The value "~" then reads back as a blank
        // line.
        if (e.key.startsWith(u'~') && e.value.startsWith(u'~'))
            lines << e.value.mid(1);
        else
            lines << e.key;
    }
    return lines;
}

void writeDescription(ProfileDocument& ini, const QStringList& lines) {
    std::vector<ProfileDocument::Entry> entries;
    entries.reserve(static_cast<size_t>(lines.size()));
    QSet<QString> written;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (plainFormHolds(line, written)) {
            entries.push_back({line, QString()});
            written.insert(line.toCaseFolded());
        } else {
            // N counts from 1 over all lines, plain ones included. For example, an empty third
            // line becomes the key "~3" with the value "~".
            entries.push_back({QStringLiteral("~%1").arg(i + 1), u'~' + line});
        }
    }
    ini.replaceSection(InfoKeys::kSection, entries);
}
