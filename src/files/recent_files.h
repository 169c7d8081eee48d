#pragma once

#include <QString>
#include <QStringList>

class ProfileDocument;

// The measurement files opened or saved most recently, newest first, for the
// File menu. They are kept in the settings file in a section of their own,
// "Recent files", as File1=<path> ... File8=<path>.
class RecentFiles {
public:
    static constexpr int kMaximum = 8;

    const QStringList& paths() const { return paths_; }
    bool isEmpty() const { return paths_.isEmpty(); }

    // Puts `path` (made absolute and clean) first; an entry for the same file
    // moves up instead of appearing twice, and the oldest beyond the maximum
    // drops off. A path a settings line cannot hold (one with a line break) is
    // not kept.
    void add(const QString& path);
    void remove(const QString& path);

    // Reads the section: File1 to File8 in that order, empty values, paths
    // listed twice and relative paths skipped. A missing section gives none.
    void read(const ProfileDocument& settings);
    // Writes the section anew (erased when the list is empty).
    void write(ProfileDocument& settings) const;

private:
    QStringList paths_;
};

// The text of the menu item for the entry at `index` (from 0): an
// accelerator number and the file's name, such as "&1 run.cyc", with any
// "&" of the name doubled so that it is shown as written.
QString recentFileMenuText(int index, const QString& path);
