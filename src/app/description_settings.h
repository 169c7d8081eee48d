#pragma once

#include <QStringList>

class ProfileDocument;

// The experiment description lives in section "Info" of the settings file:
// each line is a key with an empty value ("line="). Lines that form cannot
// hold unchanged (blank lines, lines with "=", leading or trailing blanks, a
// leading ";", "[" or "~", a line repeating an earlier one apart from case)
// are written as "~N=~line", N being the line's number. A key whose value
// starts with "~" reads back as that value without the "~"; any other key
// reads back as its name, so a file written by hand in the plain form reads
// as always.
QStringList readDescription(const ProfileDocument& ini);
void writeDescription(ProfileDocument& ini, const QStringList& lines);
