#pragma once

class QCoreApplication;
class QLocale;

// Whether the operator's language, as the locale gives it first, is German:
// the one language the program has texts for besides English.
bool wantsGermanTexts(const QLocale& locale);

// Installs the program's German texts, and Qt's own where the system has
// them, when the locale asks for German; under any other locale the texts
// stay the English ones written in the code. Numbers written to files do not
// depend on this: they never use the system's locale. Returns whether the
// program's German texts were installed.
bool installTranslations(QCoreApplication& app, const QLocale& locale);
