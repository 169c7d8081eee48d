#include "printing/printbox.h"

TPrintBox1::TPrintBox1(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PrintBox1"));
    setWindowTitle(QStringLiteral("Printing"));
}
