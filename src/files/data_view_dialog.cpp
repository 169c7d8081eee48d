/*
 * Shows the recorded points of a measurement as text in a fixed-size, always-on-top dialog: a
 * header line above a DataTextView, with column check boxes and buttons to copy or save. refresh
 * rebuilds the header and table_ from the measurement, scale and unit list given by setSource and
 * hands table_ to the view by pointer, so table_ must stay put while the view shows it. Copies and
 * file writes go through runWithProgress, which sets busy_ while they run; refresh, copyLines and
 * writeDataToFile return at once meanwhile, including calls that arrive from the event processing
 * inside the job. The column choice starts from the profile, and the save folder and name are kept
 * between uses.
 */
#include "files/data_view_dialog.h"

#include "core/atomic_file.h"
#include "core/background_call.h"
#include "core/profile_file.h"
#include "core/settings_keys.h"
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

// A long copy or file shows its progress box once it has run this long, so
// that the window never stands still longer than a moment without one.
constexpr qint64 kProgressDelayMs = 50;
// The bar runs 0 to 1000 whatever the line count, so large counts fit its int range: 8192 of 20000
// lines shows 409.
constexpr int kProgressSteps = 1000;

QCheckBox* makeCheck(QWidget* parent, const char* name, const QString& text) {
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

// The button shows only an icon, so the hint doubles as tooltip, status tip and accessible name;
// without auto-default, Enter stays with the Close button.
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

DataViewDialog::DataViewDialog(const ProfileDocument& ini, QWidget* parent)
    : QDialog(parent), prompts_(std::make_unique<DialogPrompts>(this)) {
    setObjectName(QStringLiteral("Viewdata"));
    setWindowTitle(tr("View data text"));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint);

    headerView = new QPlainTextEdit(this);
    headerView->setObjectName(QStringLiteral("Memo2"));
    headerView->setAccessibleName(tr("Header"));
    headerView->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Scroll bars off and disabled: the header only shows, one text line tall.
    headerView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    headerView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    headerView->setFixedHeight(headerView->fontMetrics().height() + 12);
    headerView->setEnabled(false);

    dataView = new DataTextView(this);
    dataView->setObjectName(QStringLiteral("Memo1"));
    dataView->setAccessibleName(tr("Data"));
    dataView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Columns line up under the header.
    const qreal tab = dataView->fontMetrics().horizontalAdvance(QStringLiteral("00000000"));
    dataView->setTabStopDistance(tab);
    headerView->setTabStopDistance(tab);

    columnsBox = new QGroupBox(tr(" Show data "), this);
    columnsBox->setObjectName(QStringLiteral("GroupBox1"));
    pointNumberCheck = makeCheck(columnsBox, "CheckBox1", tr("Point number"));
    cycleNumberCheck = makeCheck(columnsBox, "CheckBox2", tr("Cycle number"));
    timeCheck = makeCheck(columnsBox, "CheckBox3", tr("Time"));
    potentialCheck = makeCheck(columnsBox, "CheckBox4", tr("Potential"));
    capacitanceCheck = makeCheck(columnsBox, "CheckBox5", tr("Capacitance"));
    auto* checks = new QVBoxLayout(columnsBox);
    for (QCheckBox* c :
         {pointNumberCheck, cycleNumberCheck, timeCheck, potentialCheck, capacitanceCheck})
        checks->addWidget(c);

    copyButton = makePictureButton(
        this, "BitBtn1",
        QIcon::fromTheme(QStringLiteral("edit-copy"), style()->standardIcon(QStyle::SP_FileIcon)),
        tr("Copy data to clipboard"));
    writeFileButton =
        makePictureButton(this, "BitBtn2", style()->standardIcon(QStyle::SP_DialogSaveButton),
                          tr("Write data to text file"));
    closeButton = new QPushButton(tr("&Close"), this);
    closeButton->setObjectName(QStringLiteral("Button1"));
    closeButton->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(copyButton);
    buttons->addWidget(writeFileButton);
    auto* side = new QVBoxLayout;
    side->addWidget(columnsBox);
    side->addLayout(buttons);
    side->addStretch();
    side->addWidget(closeButton);
    auto* body = new QHBoxLayout;
    body->addWidget(dataView, 1);
    body->addLayout(side);
    auto* top = new QVBoxLayout(this);
    top->addWidget(headerView);
    top->addLayout(body);
    setFixedSize(600, 420);

    // A missing key leaves the folder empty and each column shown.
    saveDirectory = ini.readString(SetupKeys::kSection, SetupKeys::kInitialDirectory, QString());
    pointNumberCheck->setChecked(
        ini.readBool(ViewDataKeys::kSection, ViewDataKeys::kPointNumber, true));
    cycleNumberCheck->setChecked(
        ini.readBool(ViewDataKeys::kSection, ViewDataKeys::kCycleNumber, true));
    timeCheck->setChecked(ini.readBool(ViewDataKeys::kSection, ViewDataKeys::kTime, true));
    potentialCheck->setChecked(
        ini.readBool(ViewDataKeys::kSection, ViewDataKeys::kPotential, true));
    capacitanceCheck->setChecked(
        ini.readBool(ViewDataKeys::kSection, ViewDataKeys::kCapacitance, true));

    for (QCheckBox* c :
         {pointNumberCheck, cycleNumberCheck, timeCheck, potentialCheck, capacitanceCheck})
        connect(c, &QCheckBox::clicked, this, &DataViewDialog::columnsChanged);
    connect(dataView, &DataTextView::copyRequested, this, &DataViewDialog::copySelectedLines);
    connect(copyButton, &QPushButton::clicked, this, &DataViewDialog::copyAllToClipboard);
    connect(writeFileButton, &QPushButton::clicked, this, &DataViewDialog::writeDataToFile);
    connect(closeButton, &QPushButton::clicked, this, &DataViewDialog::closeView);

    // No source is set yet at this point, so this makes an empty table; showEvent refreshes again
    // with the source.
    refresh();
}

DataViewDialog::~DataViewDialog() {
    // The table goes before the box that shows it.
    dataView->setTable(nullptr);
}

void DataViewDialog::setSource(const MeasurementState* measurement, const GraphScale* scale,
                               const QComboBox* unitBox) {
    // Only the pointers are kept; the caller keeps the objects alive, and they are read again at
    // each refresh.
    measurement_ = measurement;
    scale_ = scale;
    unitBox_ = unitBox;
}

void DataViewDialog::setPrompts(std::unique_ptr<UserPrompts> prompts) {
    prompts_ = std::move(prompts);
}

DataViewColumns DataViewDialog::columns() const {
    return {pointNumberCheck->isChecked(), cycleNumberCheck->isChecked(), timeCheck->isChecked(),
            potentialCheck->isChecked(), capacitanceCheck->isChecked()};
}

void DataViewDialog::refresh() {
    // A copy or a file being written reads the table: it stays until done.
    if (busy_)
        return;
    const QString unit = unitBox_ ? unitBox_->currentText() : QString();
    header_ = dataViewHeader(columns(), unit);
    headerView->setPlainText(header_);
    // Without a measurement or a scale the table is empty; without a unit list the unit text is
    // empty and the index passed is -1.
    if (measurement_ && scale_) {
        const double factor =
            displayUnitFactor(unitBox_ ? unitBox_->currentIndex() : -1, scale_->capUnitFactor);
        table_ = DataViewTable(columns(), *measurement_, *scale_, factor);
    } else {
        table_ = DataViewTable();
    }
    // setTable moves back to the first line and clears the selection, which columnsChanged then
    // restores.
    dataView->setTable(&table_);
}

void DataViewDialog::columnsChanged() {
    // The table is listed again with the new columns where the operator was
    // reading it.
    const qsizetype first = dataView->firstVisibleLine();
    const qsizetype current = dataView->currentLine();
    // The rows stay the same when only columns change; the check keeps a line that no longer
    // exists from being set.
    refresh();
    if (current < dataView->lineCount()) {
        // The previous top line is restored first, then the current line is set again, which also
        // brings it into view.
        dataView->verticalScrollBar()->setValue(int(first));
        dataView->setCurrentLine(current);
    }
}

bool DataViewDialog::runWithProgress(const QString& label,
                                     const std::function<bool(const DataViewProgress&)>& work) {
    // Clears busy_ on every way out, including a bad_alloc thrown by the work and caught by the
    // caller.
    struct Busy {
        bool& flag;
        explicit Busy(bool& f) : flag(f) { flag = true; }
        ~Busy() { flag = false; }
    } busy(busy_);
    // The box exists only once the job has run kProgressDelayMs; the unique_ptr deletes it when
    // the job returns.
    std::unique_ptr<QProgressDialog> box;
    QElapsedTimer clock;
    clock.start();
    const DataViewProgress progress = [&](qsizetype done, qsizetype total) {
        if (!box && clock.elapsed() >= kProgressDelayMs) {
            box = std::make_unique<QProgressDialog>(label, tr("Cancel"), 0, kProgressSteps, this);
            box->setWindowTitle(windowTitle());
            // With auto-reset and auto-close off, reaching the last step does not hide the box
            // while a file is still being written; minimum duration 0 shows it at once, since the
            // delay was already waited for here.
            box->setWindowModality(Qt::WindowModal);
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
        // total is kept at least 1 so an empty job does not divide by zero.
        box->setValue(int(double(done) / double(std::max<qsizetype>(total, 1)) * kProgressSteps));
        // The box is modal: only it takes input meanwhile.
        QCoreApplication::processEvents();
        // A false return makes the work stop early, as appendInPieces does when given it.
        return !box->wasCanceled();
    };
    return work(progress);
}

void DataViewDialog::copyLines(qsizetype first, qsizetype count) {
    if (busy_)
        return;
    // text stays empty when the copy is cancelled, and the clipboard keeps what it held.
    std::optional<QString> text;
    try {
        runWithProgress(tr("Copying data..."), [&](const DataViewProgress& progress) {
            text = dataViewText(table_, first, count, progress);
            return text.has_value();
        });
    } catch (const std::bad_alloc&) {
        prompts_->showError(windowTitle(),
                            tr("Not enough memory to copy %1 lines to the clipboard.").arg(count));
        return;
    }
    if (text)
        QApplication::clipboard()->setText(*text);
}

void DataViewDialog::copyAllToClipboard() {
    // The whole table is selected first so the view shows what is being copied.
    dataView->selectAll();
    copyLines(0, table_.lineCount());
}

void DataViewDialog::copySelectedLines() {
    if (const auto lines = dataView->selectedLines())
        copyLines(lines->first, lines->second - lines->first + 1);
}

void DataViewDialog::writeDataToFile() {
    if (busy_)
        return;
    FileDialogRequest request;
    request.caption = tr("Write data to text file");
    request.filters = {tr("Data text file (*.txt)")};
    request.defaultSuffixes = {QStringLiteral(".txt")};
    request.directory = saveDirectory;
    request.fileName = saveFileName;
    request.confirmOverwrite = true;
    const auto choice = prompts_->chooseSaveFile(request);
    // A cancelled dialog or an empty path writes nothing.
    if (!choice || choice->path.isEmpty())
        return;
    saveFileName = choice->path;
    // The folder and name are kept even if the write then fails, so the next save offers them
    // again.
    saveDirectory = QFileInfo(choice->path).absolutePath();
    const QString path = choice->path;
    QString error;
    try {
        runWithProgress(tr("Writing data..."), [&](const DataViewProgress& progress) {
            // The header and the table as the window shows them, written
            // from the measurement.
            const std::optional<QByteArray> bytes = dataViewFileBytes(header_, table_, progress);
            // A cancel while the text is built returns false with error still empty, so no message
            // is shown.
            if (!bytes)
                return false;
            // The disk may take its time: the windows keep painting.
            return runInBackground([&] { return replaceFile(path, *bytes, &error); });
        });
    } catch (const std::bad_alloc&) {
        // Building the whole file text at once can run out of memory; that case is reported in the
        // same form as a failed write.
        error = writeFailureMessage(
            path, tr("Not enough memory to write %1 lines.").arg(table_.lineCount()));
    }
    if (!error.isEmpty())
        prompts_->showError(windowTitle(), error);
}

void DataViewDialog::closeView() {
    accept();
}

void DataViewDialog::showEvent(QShowEvent* event) {
    // Refreshing before the window shows means that a reopened window lists the current
    // measurement and unit.
    refresh();
    QDialog::showEvent(event);
}
