#include "printing/printbox.h"

#include <QLabel>
#include <QProgressBar>

TPrintBox1::TPrintBox1(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PrintBox1"));
    setWindowTitle(QStringLiteral("Printing"));
    setFixedSize(170, 58);
    setModal(false);

    Label1 = new QLabel(QStringLiteral("Printing: "), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(8, 8, 48, 16);

    Status = new QLabel(QStringLiteral("Status"), this);
    Status->setObjectName(QStringLiteral("Status"));
    Status->setGeometry(56, 8, 106, 16);
    Status->setAccessibleDescription(QStringLiteral("Print status"));

    Progress = new QProgressBar(this);
    Progress->setObjectName(QStringLiteral("Progress"));
    Progress->setGeometry(8, 32, 150, 16);
    Progress->setRange(0, 100);
    Progress->setValue(0);
    Progress->setTextVisible(false);
    Progress->setAccessibleName(QStringLiteral("Print progress"));
}
