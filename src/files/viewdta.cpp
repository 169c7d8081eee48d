/*
 * Shows the recorded points as a text table with a header line above it, and copies that table to
 * the clipboard or writes it to a file. The constructor builds the widgets and reads the column
 * choices and save folder from the profile. Refresh rebuilds the header and the table from the
 * measurement, scale and unit box given by setSource, and hands Memo1 a pointer to table_. A copy
 * or a file write goes through runWithProgress, which sets busy_ for as long as the job runs.
 * While busy_ is set, Refresh and any new copy or write return at once, so the table cannot change
 * under a running job.
 */
#include "files/viewdta.h"

#include "core/background_call.h"
#include "core/profile_file.h"
#include "files/atomic_file.h"
#include "files/data_text_view.h"
#include "files/measurement_file.h"
#include "graph/graph_scale.h"
#include "measurement/measurement_state.h"
#include "widgets/prompts.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <new>

namespace {

// Profile section that holds the five column choices.
const QString kViewData = QStringLiteral("View data");

// A long copy or file shows its progress box once it has run this long, so
// that the window never stands still longer than a moment without one.
constexpr qint64 kProgressDelayMs = 50;
constexpr int kProgressSteps = 1000;

QCheckBox* makeCheck(QWidget* parent, const char* name, const QString& text) {
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

// The button shows no text, so the hint is also its tooltip, status tip and accessible name. With
// autoDefault off, Enter goes to the Close button, which is the default button.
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
    // One text line plus 12 pixels, with no scroll bars, leaves room for the header line only.
    Memo2->setFixedHeight(Memo2->fontMetrics().height() + 12);
    Memo2->setEnabled(false);

    Memo1 = new DataTextView(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setAccessibleName(QStringLiteral("Data"));
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Columns line up under the header.
    const qreal tab = Memo1->fontMetrics().horizontalAdvance(QStringLiteral("00000000"));
    // Both boxes share one tab distance, the width of eight zeros, so each header tab stop falls
    // on the stop of its data column.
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

    // A missing key gives an empty folder; each column box below is checked when its key is
    // missing.
    SaveDialogDirectory =
        ini.readString(QStringLiteral("Setup"), QStringLiteral("Initial directory"), QString());
    CheckBox1->setChecked(ini.readBool(kViewData, QStringLiteral("Point number"), true));
    CheckBox2->setChecked(ini.readBool(kViewData, QStringLiteral("Cycle number"), true));
    CheckBox3->setChecked(ini.readBool(kViewData, QStringLiteral("Time"), true));
    CheckBox4->setChecked(ini.readBool(kViewData, QStringLiteral("Potential"), true));
    CheckBox5->setChecked(ini.readBool(kViewData, QStringLiteral("Current"), true));

    // These are connected after the boxes are set from the profile, and clicked fires only on a
    // click rather than on setChecked, so loading the choices triggers no columnsChanged.
    for (QCheckBox* c : {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5})
        connect(c, &QCheckBox::clicked, this, &TViewdata::columnsChanged);
    connect(Memo1, &DataTextView::copyRequested, this, &TViewdata::copySelectedLines);
    connect(BitBtn1, &QPushButton::clicked, this, &TViewdata::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TViewdata::BitBtn2Click);
    connect(Button1, &QPushButton::clicked, this, &TViewdata::Button1Click);

    // Until setSource is called, this shows the header with an empty unit and an empty table.
    Refresh();
}

// Members are destroyed before QDialog deletes its child widgets, so without this Memo1 would hold
// a pointer to the destroyed table_ while it is being torn down.
TViewdata::~TViewdata() {
    // The table goes before the box that shows it.
    Memo1->setTable(nullptr);
}

// The pointers are not owned and may be null; with any of the first two null, Refresh shows an
// empty table. They must stay valid while the dialog can refresh.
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
    // A copy or a file being written reads the table: it stays until done.
    if (busy_)
        return;
    // Without a unit box, the unit text is empty and index -1 is passed for the factor.
    const QString unit = unitBox_ ? unitBox_->currentText() : QString();
    header_ = dataViewHeader(columns(), unit);
    Memo2->setPlainText(header_);
    if (measurement_ && scale_) {
        const double factor =
            displayUnitFactor(unitBox_ ? unitBox_->currentIndex() : -1, scale_->CapUnitFactor);
        table_ = DataViewTable(columns(), *measurement_, *scale_, factor);
    } else {
        table_ = DataViewTable();
    }
    // Memo1 keeps this pointer to the member, so table_ must not be replaced or destroyed except
    // through another setTable call.
    Memo1->setTable(&table_);
}

void TViewdata::columnsChanged() {
    // The table is listed again with the new columns where the operator was
    // reading it.
    const qsizetype first = Memo1->firstVisibleLine();
    const qsizetype current = Memo1->currentLine();
    Refresh();
    if (current < Memo1->lineCount()) {
        Memo1->verticalScrollBar()->setValue(int(first));
        Memo1->setCurrentLine(current);
    }
}

bool TViewdata::runWithProgress(const QString& label,
                                const std::function<bool(const DataViewProgress&)>& work) {
    // The guard clears busy_ even when the work throws, as with bad_alloc caught by the callers,
    // so later refreshes and copies are not blocked for good.
    struct Busy {
        bool& flag;
        explicit Busy(bool& f) : flag(f) { flag = true; }
        ~Busy() { flag = false; }
    } busy(busy_);
    // The box is created lazily inside the progress callback and is destroyed, which closes it,
    // when this function returns.
    std::unique_ptr<QProgressDialog> box;
    QElapsedTimer clock;
    clock.start();
    const DataViewProgress progress = [&](qsizetype done, qsizetype total) {
        // No box is made when the job finishes within 50 ms. Otherwise, the first progress call
        // after that point creates it.
        if (!box && clock.elapsed() >= kProgressDelayMs) {
            box = std::make_unique<QProgressDialog>(label, QStringLiteral("Cancel"), 0,
                                                    kProgressSteps, this);
            box->setWindowTitle(windowTitle());
            box->setWindowModality(Qt::WindowModal);
            // Reaching the maximum would otherwise hide or reset the box while the work still
            // continues, for instance while the file is written after its bytes are built.
            box->setAutoReset(false);
            box->setAutoClose(false);
            box->setMinimumDuration(0);
            box->show();
        }
        if (!box) {
            // The windows paint meanwhile; input waits until the box shows
            // or the job is done.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            return true;
        }
        // For example, 300 of 1200 lines done gives 0.25 × 1000 = 250. A total of 0 is divided as
        // 1, which avoids dividing by zero.
        box->setValue(int(double(done) / double(std::max<qsizetype>(total, 1)) * kProgressSteps));
        // The box is modal: only it takes input meanwhile.
        QCoreApplication::processEvents();
        // Returning false asks the work to stop.
        return !box->wasCanceled();
    };
    return work(progress);
}

void TViewdata::copyLines(qsizetype first, qsizetype count) {
    if (busy_)
        return;
    // Stays empty when dataViewText stops early, which leaves the clipboard untouched.
    std::optional<QString> text;
    try {
        runWithProgress(QStringLiteral("Copying data..."), [&](const DataViewProgress& progress) {
            text = dataViewText(table_, first, count, progress);
            return text.has_value();
        });
    } catch (const std::bad_alloc&) {
        prompts_->showError(
            windowTitle(),
            QStringLiteral("Not enough memory to copy %1 lines to the clipboard.").arg(count));
        return;
    }
    if (text)
        QApplication::clipboard()->setText(*text);
}

void TViewdata::BitBtn1Click() {
    // The selection only marks the lines on screen; the copy takes every line of table_.
    Memo1->selectAll();
    copyLines(0, table_.lineCount());
}

void TViewdata::copySelectedLines() {
    if (const auto lines = Memo1->selectedLines())
        copyLines(lines->first, lines->second - lines->first + 1);
}

void TViewdata::BitBtn2Click() {
    if (busy_)
        return;
    FileDialogRequest request;
    request.caption = QStringLiteral("Write data to text file");
    request.filters = {QStringLiteral("Data text file (*.txt)")};
    request.defaultSuffixes = {QStringLiteral(".txt")};
    request.directory = SaveDialogDirectory;
    request.fileName = SaveDialogFileName;
    request.confirmOverwrite = true;
    const auto choice = prompts_->chooseSaveFile(request);
    // A null choice or an empty path means the operator cancelled, and nothing is written.
    if (!choice || choice->path.isEmpty())
        return;
    // The name and folder are kept for the next save dialog even if the write below fails.
    SaveDialogFileName = choice->path;
    SaveDialogDirectory = QFileInfo(choice->path).absolutePath();
    const QString path = choice->path;
    QString error;
    try {
        runWithProgress(QStringLiteral("Writing data..."), [&](const DataViewProgress& progress) {
            // The header and the table as the window shows them, written
            // from the measurement.
            const std::optional<QByteArray> bytes = dataViewFileBytes(header_, table_, progress);
            // No bytes means the operator cancelled while they were built, so no file is touched.
            if (!bytes)
                return false;
            // The disk may take its time: the windows keep painting.
            return runInBackground([&] { return replaceFile(path, *bytes, &error); });
        });
    } catch (const std::bad_alloc&) {
        error = QStringLiteral("Not enough memory to write %1 lines to %2.")
                    .arg(table_.lineCount())
                    .arg(QDir::toNativeSeparators(path));
    }
    // The error stays empty on success and on cancel, so only a failed write or a lack of memory
    // shows a message.
    if (!error.isEmpty())
        prompts_->showError(windowTitle(), error);
}

void TViewdata::Button1Click() {
    accept();
}

// The table is rebuilt each time the window is shown, so it shows the current measurement, columns
// and unit.
void TViewdata::showEvent(QShowEvent* event) {
    Refresh();
    QDialog::showEvent(event);
}
