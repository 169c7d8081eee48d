/*
 * Keeps a newest-first list of at most kMaximum file paths, each a cleaned absolute path held
 * once. add moves a path to the front and drops the oldest; read rebuilds the list from a profile
 * section, and write replaces that section in list order. recentFileMenuText turns one entry into
 * menu text.
 */
#include "files/recent_files.h"

#include "core/profile_file.h"
#include "core/settings_keys.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Both add and remove compare paths in this form, so "a/../b.txt" and "b.txt" in the current
// folder match.
QString cleanAbsolute(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool storable(const QString& path) {
    return !path.isEmpty() && !path.contains(u'\n') && !path.contains(u'\r');
}

} // namespace

void RecentFiles::add(const QString& path) {
    if (!storable(path))
        return;
    const QString clean = cleanAbsolute(path);
    // Removing before prepending keeps each path once; adding a listed path moves it to the front.
    paths_.removeAll(clean);
    paths_.prepend(clean);
    while (paths_.size() > kMaximum)
        paths_.removeLast();
}

void RecentFiles::remove(const QString& path) {
    paths_.removeAll(cleanAbsolute(path));
}

void RecentFiles::read(const ProfileDocument& settings) {
    paths_.clear();
    for (int i = 0; i < kMaximum; ++i) {
        const QString path =
            settings.readString(RecentFilesKeys::kSection, RecentFilesKeys::fileKey(i), QString());
        // Only absolute paths: a relative one would depend on the folder the
        // program happened to start in.
        if (!storable(path) || !QDir::isAbsolutePath(path))
            continue;
        const QString clean = QDir::cleanPath(path);
        // A profile naming one file twice still yields one entry.
        if (!paths_.contains(clean))
            paths_.append(clean);
    }
}

void RecentFiles::write(ProfileDocument& settings) const {
    std::vector<ProfileDocument::Entry> entries;
    entries.reserve(static_cast<size_t>(paths_.size()));
    // Keys follow list order, so fileKey(0) holds the newest path.
    for (int i = 0; i < paths_.size(); ++i)
        entries.push_back({RecentFilesKeys::fileKey(i), paths_[i]});
    settings.replaceSection(RecentFilesKeys::kSection, entries);
}

QString recentFileMenuText(int index, const QString& path) {
    QString name = QFileInfo(path).fileName();
    // A single "&" would make the next letter the accelerator; "&&" shows it as text.
    name.replace(u'&', QStringLiteral("&&"));
    // Only 1 to 9 can be typed as the accelerator.
    if (index < 9)
        return QStringLiteral("&%1 %2").arg(index + 1).arg(name);
    return QStringLiteral("%1 %2").arg(index + 1).arg(name);
}
