#include "printing/printwn.h"

#include "core/profile_file.h"

TPage::TPage(const ProfileDocument& ini, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Page"));
    setWindowTitle(QStringLiteral("Print report"));
    (void)ini;
}

void TPage::writeSettings(ProfileDocument& ini) const { (void)ini; }
