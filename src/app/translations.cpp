#include "app/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool wantsGermanTexts(const QLocale& locale) {
    // The first of the languages the operator reads; "C" and every English
    // locale keep the texts in the code.
    const QStringList languages = locale.uiLanguages();
    return !languages.isEmpty() && QLocale(languages.constFirst()).language() == QLocale::German;
}

bool installTranslations(QCoreApplication& app, const QLocale& locale) {
    if (!wantsGermanTexts(locale))
        return false;
    const QLocale german(QLocale::German, QLocale::Germany);
    // Qt's own texts (the standard buttons of message boxes, the file
    // dialog) come from the system's Qt translations, when installed.
    auto* qt = new QTranslator(&app);
    if (qt->load(german, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
    // The program's texts are built into it.
    auto* own = new QTranslator(&app);
    if (!own->load(german, QStringLiteral("morvane"), QStringLiteral("_"),
                   QStringLiteral(":/i18n"))) {
        delete own;
        return false;
    }
    return QCoreApplication::installTranslator(own);
}
