#include "files/viewdta.h"

#include "core/profile_file.h"
#include "files/atomic_file.h"
#include "files/measurement_file.h"
#include "graph/graph_scale.h"
#include "measurement/measurement_state.h"
#include "widgets/prompts.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

const QString kViewData = QStringLiteral("View data");

QCheckBox* makeCheck(QWidget* parent, const char* name, const QString& text) {
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

QPushButton* makePictureButton(QWidget* parent, const char* name, const QIcon& icon,
                               const QString& hint) {
    auto* b = new QPushButton(icon, QString(), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(hint);
    b->setStatusTip(hint);
    b->setAccessibleName(hint);
    b->setAutoDefault(false);
    return b;
}

} // namespace

TViewdata::TViewdata(const ProfileDocument& ini, QWidget* parent)
    : QDialog(parent), prompts_(std::make_unique<DialogPrompts>(this)) {
    setObjectName(QStringLiteral("Viewdata"));
    setWindowTitle(QStringLiteral("View data text"));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint);

    Memo2 = new QPlainTextEdit(this);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    Memo2->setAccessibleName(QStringLiteral("Header"));
    Memo2->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo2->setFixedHeight(Memo2->fontMetrics().height() + 12);
    Memo2->setEnabled(false);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setAccessibleName(QStringLiteral("Data"));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Columns line up under the header.
    const qreal tab = Memo1->fontMetrics().horizontalAdvance(QStringLiteral("00000000"));
    Memo1->setTabStopDistance(tab);
    Memo2->setTabStopDistance(tab);

    GroupBox1 = new QGroupBox(QStringLiteral(" Show data "), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    CheckBox1 = makeCheck(GroupBox1, "CheckBox1", QStringLiteral("Point number"));
    CheckBox2 = makeCheck(GroupBox1, "CheckBox2", QStringLiteral("Cycle number"));
    CheckBox3 = makeCheck(GroupBox1, "CheckBox3", QStringLiteral("Time"));
    CheckBox4 = makeCheck(GroupBox1, "CheckBox4", QStringLiteral("Potential"));
    CheckBox5 = makeCheck(GroupBox1, "CheckBox5", QStringLiteral("Capacitance"));
    auto* checks = new QVBoxLayout(GroupBox1);
    for (QCheckBox* c : {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5})
        checks->addWidget(c);

    BitBtn1 = makePictureButton(
        this, "BitBtn1",
        QIcon::fromTheme(QStringLiteral("edit-copy"), style()->standardIcon(QStyle::SP_FileIcon)),
        QStringLiteral("Copy data to clipboard"));
    BitBtn2 = makePictureButton(this, "BitBtn2", style()->standardIcon(QStyle::SP_DialogSaveButton),
                                QStringLiteral("Write data to text file"));
    Button1 = new QPushButton(QStringLiteral("&Close"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* side = new QVBoxLayout;
    side->addWidget(GroupBox1);
    side->addLayout(buttons);
    side->addStretch();
    side->addWidget(Button1);
    auto* body = new QHBoxLayout;
    body->addWidget(Memo1, 1);
    body->addLayout(side);
    auto* top = new QVBoxLayout(this);
    top->addWidget(Memo2);
    top->addLayout(body);
    setFixedSize(600, 420);

    SaveDialogDirectory =
        ini.readString(QStringLiteral("Setup"), QStringLiteral("Initial directory"), QString());
    CheckBox1->setChecked(ini.readBool(kViewData, QStringLiteral("Point number"), true));
    CheckBox2->setChecked(ini.readBool(kViewData, QStringLiteral("Cycle number"), true));
    CheckBox3->setChecked(ini.readBool(kViewData, QStringLiteral("Time"), true));
    CheckBox4->setChecked(ini.readBool(kViewData, QStringLiteral("Potential"), true));
    CheckBox5->setChecked(ini.readBool(kViewData, QStringLiteral("Current"), true));

    for (QCheckBox* c : {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5})
        connect(c, &QCheckBox::clicked, this, &TViewdata::Refresh);
    connect(BitBtn1, &QPushButton::clicked, this, &TViewdata::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TViewdata::BitBtn2Click);
    connect(Button1, &QPushButton::clicked, this, &TViewdata::Button1Click);

    Refresh();
}

TViewdata::~TViewdata() = default;

void TViewdata::setSource(const MeasurementState* measurement, const GraphScale* scale,
                          const QComboBox* unitBox) {
    measurement_ = measurement;
    scale_ = scale;
    unitBox_ = unitBox;
}

void TViewdata::setPrompts(std::unique_ptr<UserPrompts> prompts) {
    prompts_ = std::move(prompts);
}

DataViewColumns TViewdata::columns() const {
    return {CheckBox1->isChecked(), CheckBox2->isChecked(), CheckBox3->isChecked(),
            CheckBox4->isChecked(), CheckBox5->isChecked()};
}

void TViewdata::Refresh() {
    const QString unit = unitBox_ ? unitBox_->currentText() : QString();
    Memo2->setPlainText(dataViewHeader(columns(), unit));
    if (!measurement_ || !scale_) {
        Memo1->setPlainText(QStringLiteral("No data"));
        return;
    }
    const double factor =
        displayUnitFactor(unitBox_ ? unitBox_->currentIndex() : -1, scale_->CapUnitFactor);
    // Built apart and handed over in one piece: a large table would take
    // long line by line.
    Memo1->setPlainText(dataViewTable(columns(), *measurement_, *scale_, factor));
}

void TViewdata::BitBtn1Click() {
    Memo1->selectAll();
    QApplication::clipboard()->setText(Memo1->toPlainText());
}

void TViewdata::BitBtn2Click() {
    FileDialogRequest request;
    request.caption = QStringLiteral("Write data to text file");
    request.filters = {QStringLiteral("Data text file (*.txt)")};
    request.defaultSuffixes = {QStringLiteral(".txt")};
    request.directory = SaveDialogDirectory;
    request.fileName = SaveDialogFileName;
    request.confirmOverwrite = true;
    const auto choice = prompts_->chooseSaveFile(request);
    if (!choice || choice->path.isEmpty())
        return;
    SaveDialogFileName = choice->path;
    SaveDialogDirectory = QFileInfo(choice->path).absolutePath();
    QString error;
    if (!replaceFile(choice->path, dataViewFileBytes(Memo2->toPlainText(), Memo1->toPlainText()),
                     &error))
        prompts_->showError(windowTitle(), error);
}

void TViewdata::Button1Click() {
    accept();
}

void TViewdata::showEvent(QShowEvent* event) {
    Refresh();
    QDialog::showEvent(event);
}
