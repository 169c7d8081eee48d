#include "support/temp_program_dir.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

// The main window's menu titles as the program shows them under `lang`,
// the only locale setting in the child's environment.
QStringList menuTitlesUnder(const QString& lang) {
    TempProgramDir program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LC_NUMERIC", "LANGUAGE"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("LANG"), lang);
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QStringLiteral(TRANSLATION_CHILD), {program.path()});
    if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::NormalExit ||
        child.exitCode() != 0) {
        ADD_FAILURE() << "the child under LANG=" << lang.toStdString() << " failed";
        return {};
    }
    return QString::fromUtf8(child.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

const QStringList kEnglishMenus = {"&File", "&Edit", "&Work", "Se&tup", "&Help"};
const QStringList kGermanMenus = {"&Datei", "&Bearbeiten", "&Messung", "&Einstellungen", "&Hilfe"};

} // namespace

// German menus under a German locale and only there: C and English locales
// keep the texts written in the code.
TEST(Translation, MenusFollowTheLocaleLanguage) {
    const struct {
        const char* lang;
        const QStringList& menus;
    } cases[] = {
        {"de_DE.UTF-8", kGermanMenus},  {"de_AT.UTF-8", kGermanMenus},  {"C", kEnglishMenus},
        {"en_US.UTF-8", kEnglishMenus}, {"en_GB.UTF-8", kEnglishMenus},
    };
    for (const auto& c : cases)
        EXPECT_EQ(menuTitlesUnder(QString::fromLatin1(c.lang)), c.menus) << "LANG=" << c.lang;
}
