#include "files/viewdta.h"

#include "core/profile_file.h"

TViewdata::TViewdata(const ProfileDocument& ini, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Viewdata"));
    setWindowTitle(QStringLiteral("View data text"));
    (void)ini;
}
