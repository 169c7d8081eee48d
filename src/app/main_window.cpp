#include "app/main_window.h"

#include "app/about_box.h"
#include "app/app_windows.h"
#include "app/description_settings.h"
#include "app/document_binding.h"
#include "app/help_window.h"
#include "app/icons.h"
#include "app/journal_recovery.h"
#include "app/settings_keys.h"
#include "core/fixed_notation.h"
#include "core/number_reader.h"
#include "core/profile_file.h"
#include "files/data_view_dialog.h"
#include "files/document_commands.h"
#include "graph/axis_scale.h"
#include "graph/curve_plot.h"
#include "graph/graph_colors_dialog.h"
#include "graph/mouse_readout.h"
#include "graph/plot_widgets.h"
#include "instrument/clock.h"
#include "instrument/device_dialog.h"
#include "instrument/port_driver_factory.h"
#include "measurement/run_control.h"
#include "printing/print_command.h"
#include "printing/print_progress_box.h"
#include "printing/print_setup_dialog.h"
#include "widgets/anchors.h"
#include "widgets/prompts.h"
#include "widgets/radio_group.h"
#include "widgets/spin_edit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#if QT_CONFIG(sessionmanager)
#include <QSessionManager>
#endif
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

namespace {

// Design client size without the status bar (the menu bar lies outside it).
constexpr QSize kClientDesign(805, 664 - 19);
constexpr QSize kPanel1Design(201, 591);
constexpr QSize kPanel2Design(585, 591);

// A hint holds a short part and, after "|", the long part for the status bar.
void setHint(QWidget* w, const QString& hint) {
    const qsizetype bar = hint.indexOf(u'|');
    w->setToolTip(bar < 0 ? hint : hint.left(bar));
    w->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
}

void setHint(QAction* a, const QString& hint) {
    const qsizetype bar = hint.indexOf(u'|');
    a->setToolTip(bar < 0 ? hint : hint.left(bar));
    a->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
}

QLineEdit* makeEdit(QWidget* parent, const char* name, const QString& readable) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setAccessibleName(readable);
    return e;
}

QComboBox* makeList(QWidget* parent, const char* name, const QStringList& items,
                    const QString& readable) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->addItems(items);
    c->setCurrentIndex(-1);
    c->setAccessibleName(readable);
    c->setAccessibleDescription(readable);
    return c;
}

QLabel* makeLabel(QWidget* parent, const QString& text, QRect r, QWidget* buddy = nullptr) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(r);
    if (buddy)
        l->setBuddy(buddy);
    return l;
}

// A status panel: a sunken box showing a value, described by its hint.
QLabel* makePanel(QWidget* parent, const char* name, const QString& hint) {
    auto* p = new QLabel(parent);
    p->setObjectName(QString::fromLatin1(name));
    p->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    p->setAlignment(Qt::AlignCenter);
    setHint(p, hint);
    p->setAccessibleDescription(hint);
    return p;
}

bool isTextControl(QWidget* w) {
    return editedLineEdit(w) || qobject_cast<QPlainTextEdit*>(w);
}

} // namespace

MainWindow::MainWindow(const QString& programDir, InstrumentClock& clock, QWidget* parent)
    : QMainWindow(parent), programDir_(programDir), prompts_(std::make_unique<DialogPrompts>(this)),
      clock_(&clock) {
    setObjectName(QStringLiteral("SDIAppForm"));
    setWindowTitle(QStringLiteral("Morvane"));
    setWindowIcon(appIcon());

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(client);
    client->resize(kClientDesign);

    createActions();
    createMenus();
    createToolBar(client);
    createParameterPanel(client);
    createGraphPanel(client);

    auto* bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("StatusBar"));
    bar->setMinimumWidth(420);
    setStatusBar(bar);
    InstrumentsLabel = new QLabel(bar);
    InstrumentsLabel->setObjectName(QStringLiteral("InstrumentsLabel"));
    InstrumentsLabel->setAccessibleDescription(QStringLiteral("Instruments"));
    bar->addPermanentWidget(InstrumentsLabel);

    acquisition_ = new Acquisition(this);
    acquisition_->setObjectName(QStringLiteral("Acquisition"));
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(100);
    Timer2->setSingleShot(true);

    resize(805, 664 + menuBar()->sizeHint().height());
    setMinimumHeight(508);

    documentWindow_ = makeDocumentWindow(*this);
    documents_ = std::make_unique<DocumentCommands>(*documentWindow_,
                                                    [this]() -> UserPrompts& { return *prompts_; });
    crashProtection_ = std::make_unique<WindowCrashProtection>(*this);
    connectEvents();
    FormCreate();
}

MainWindow::~MainWindow() {
    // The worker must be done with the port driver before it goes.
    stopRunBeforeShutdown();
}

QString MainWindow::iniPath() const {
    return programDir_ + QStringLiteral("/morvane.ini");
}

void MainWindow::setPrompts(std::unique_ptr<UserPrompts> prompts) {
    prompts_ = std::move(prompts);
}

void MainWindow::createActions() {
    auto make = [this](const char* name, const QString& caption, const QString& hint,
                       QKeySequence key = {}) {
        auto* a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        if (!hint.isEmpty())
            setHint(a, hint);
        if (!key.isEmpty())
            a->setShortcut(key);
        return a;
    };
    FileNew1 = make("FileNew1", QStringLiteral("&New"), QStringLiteral("New|Create a new file"),
                    QKeySequence(Qt::CTRL | Qt::Key_N));
    FileOpen1 = make("FileOpen1", QStringLiteral("&Open"), QStringLiteral("Open|Open a file"),
                     QKeySequence(Qt::CTRL | Qt::Key_O));
    FileSave1 = make("FileSave1", QStringLiteral("&Save"), QStringLiteral("Save|Save current file"),
                     QKeySequence(Qt::CTRL | Qt::Key_S));
    FileSaveAs1 = make("FileSaveAs1", QStringLiteral("Save &As..."),
                       QStringLiteral("Save As|Save current file with different name"));
    FileExit1 = make("FileExit1", QStringLiteral("E&xit"), QStringLiteral("Exit|Exit application"));
    EditCut1 = make("EditCut1", QStringLiteral("Cu&t"),
                    QStringLiteral("Cut|Cuts the selection and puts it on the Clipboard"),
                    QKeySequence(Qt::CTRL | Qt::Key_X));
    EditCopy1 = make("EditCopy1", QStringLiteral("&Copy"),
                     QStringLiteral("Copy|Copies the selection and puts it on the Clipboard"),
                     QKeySequence(Qt::CTRL | Qt::Key_C));
    EditPaste1 = make("EditPaste1", QStringLiteral("&Paste"),
                      QStringLiteral("Paste|Inserts Clipboard contents"),
                      QKeySequence(Qt::CTRL | Qt::Key_V));
    HelpAbout1 = make("HelpAbout1", QStringLiteral("&About..."), QStringLiteral("About"));
    Printersetup1 = make("Printersetup1", QStringLiteral("Pri&nter setup"), QString());
    Print1 = make("Print1", QStringLiteral("&Print"), QString());
    Viewdatatext1 = make("Viewdatatext1", QStringLiteral("&View data text"), QString());
    Run1 = make("Run1", QStringLiteral("&Run"), QString());
    Stop1 = make("Stop1", QStringLiteral("&Stop"), QString(), QKeySequence(Qt::Key_Escape));
    Stop1->setEnabled(false);
    Graphsetup1 = make("Graphsetup1", QStringLiteral("&Graph setup"), QString());
    Devicesetup1 = make("Devicesetup1", QStringLiteral("&Device setup"), QString());
    Helpindex1 =
        make("Helpindex1", QStringLiteral("&Help index"), QString(), QKeySequence(Qt::Key_F1));

    FileNew1->setIcon(makeIcon(IconKind::New));
    FileOpen1->setIcon(makeIcon(IconKind::Open));
    FileSave1->setIcon(makeIcon(IconKind::Save));
    FileSaveAs1->setIcon(makeIcon(IconKind::Save));
    EditCut1->setIcon(makeIcon(IconKind::Cut));
    EditCopy1->setIcon(makeIcon(IconKind::Copy));
    EditPaste1->setIcon(makeIcon(IconKind::Paste));
    Print1->setIcon(makeIcon(IconKind::Print));
    Viewdatatext1->setIcon(makeIcon(IconKind::ViewData));
    Run1->setIcon(makeIcon(IconKind::Run));
    Stop1->setIcon(makeIcon(IconKind::Stop));
    HelpAbout1->setIcon(appIcon());
}

void MainWindow::createMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    auto menu = [bar](const char* name, const QString& title, const QString& hint) {
        QMenu* m = bar->addMenu(title);
        m->setObjectName(QString::fromLatin1(name));
        if (!hint.isEmpty())
            m->menuAction()->setStatusTip(hint);
        return m;
    };
    auto item = [](QMenu* m, QAction* a, const char* itemName) {
        m->addAction(a);
        // The menu item is the action itself; the item's name is kept for lookup.
        a->setProperty("menuItemName", QString::fromLatin1(itemName));
    };
    QMenu* file = menu("File1", QStringLiteral("&File"), QStringLiteral("File related commands"));
    item(file, FileNew1, "FileNewItem");
    item(file, FileOpen1, "FileOpenItem");
    item(file, FileSave1, "FileSaveItem");
    item(file, FileSaveAs1, "FileSaveAsItem");
    file->addSeparator();
    file->addAction(Printersetup1);
    file->addAction(Print1);
    file->addSeparator();
    item(file, FileExit1, "FileExitItem");

    QMenu* edit = menu("Edit1", QStringLiteral("&Edit"), QStringLiteral("Edit commands"));
    item(edit, EditCut1, "CutItem");
    item(edit, EditCopy1, "CopyItem");
    item(edit, EditPaste1, "PasteItem");
    edit->addSeparator();
    edit->addAction(Viewdatatext1);

    QMenu* work = menu("Work1", QStringLiteral("&Work"), QString());
    work->addAction(Run1);
    work->addAction(Stop1);

    QMenu* setup = menu("Setup1", QStringLiteral("&Setup"), QString());
    setup->addAction(Graphsetup1);
    setup->addAction(Devicesetup1);

    QMenu* help = menu("Help1", QStringLiteral("&Help"), QStringLiteral("Help topics"));
    help->addAction(Helpindex1);
    item(help, HelpAbout1, "HelpAboutItem");
}

void MainWindow::createToolBar(QWidget* client) {
    ToolBar1 = new QToolBar(client);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setIconSize(QSize(20, 20));
    auto* anchors = new Anchors(client, kClientDesign);
    anchors->place(ToolBar1, QRect(0, 0, 805, 30), Anchors::Left | Anchors::Top | Anchors::Right);

    auto button = [this](QAction* a, const char* name) {
        ToolBar1->addAction(a);
        auto* b = qobject_cast<QToolButton*>(ToolBar1->widgetForAction(a));
        b->setObjectName(QString::fromLatin1(name));
        b->setAccessibleName(a->toolTip());
        return b;
    };
    ToolButton9 = button(FileNew1, "ToolButton9");
    ToolButton1 = button(FileOpen1, "ToolButton1");
    ToolButton2 = button(FileSave1, "ToolButton2");
    ToolBar1->addSeparator();
    ToolButton4 = button(EditCut1, "ToolButton4");
    ToolButton5 = button(EditCopy1, "ToolButton5");
    ToolButton6 = button(EditPaste1, "ToolButton6");
    ToolBar1->addSeparator();

    auto plain = [this](const char* name, const QIcon& icon, const QString& hint) {
        auto* b = new QToolButton(ToolBar1);
        b->setObjectName(QString::fromLatin1(name));
        b->setIcon(icon);
        b->setAutoRaise(true);
        setHint(b, hint);
        b->setAccessibleName(hint);
        ToolBar1->addWidget(b);
        return b;
    };
    ToolButton8 = plain("ToolButton8", makeIcon(IconKind::Print),
                        QStringLiteral("Printing of report from measurements"));
    SpeedButton1 =
        plain("SpeedButton1", makeIcon(IconKind::ViewData), QStringLiteral("View data text"));
    ToolBar1->addSeparator();
    ToolBar1->addSeparator();

    auto bitButton = [this](const char* name, const QString& caption, IconKind icon,
                            const QString& hint) {
        auto* b = new QToolButton(ToolBar1);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(caption);
        b->setIcon(makeIcon(icon));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        setHint(b, hint);
        ToolBar1->addWidget(b);
        return b;
    };
    BitBtnRun = bitButton("BitBtnRun", QStringLiteral("&Run"), IconKind::Run,
                          QStringLiteral("Start of measurement"));
    ToolBar1->addSeparator();
    BitBtnStop = bitButton("BitBtnStop", QStringLiteral("&Stop"), IconKind::Stop,
                           QStringLiteral("Stop of measurement"));
    BitBtnStop->setEnabled(false);
}

void MainWindow::createParameterPanel(QWidget* client) {
    Panel1 = new QFrame(client);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* outer = new Anchors(client, kClientDesign);
    outer->place(Panel1, QRect(8, 32, 201, 591), Anchors::Left | Anchors::Top | Anchors::Bottom);
    auto* inner = new Anchors(Panel1, kPanel1Design);

    auto group = [&](const char* name, const QString& caption, QRect r, int edges) {
        auto* g = new QGroupBox(caption, Panel1);
        g->setObjectName(QString::fromLatin1(name));
        inner->place(g, r, edges);
        return g;
    };
    const int lt = Anchors::Left | Anchors::Top;

    // Three columns inside a group box 185 wide.
    const int colA = 8, colB = 64, colC = 120, wAB = 52, wC = 57, h = 22;

    CapacitanceAxisBox =
        group("GroupBox1", QStringLiteral(" Capacitance axis "), QRect(8, 4, 185, 105), lt);
    CurrMinEdit =
        makeEdit(CapacitanceAxisBox, "CurrMinEdit", QStringLiteral("Capacitance axis min"));
    CurrMinEdit->setGeometry(colA, 18, wAB, h);
    CurrMaxEdit =
        makeEdit(CapacitanceAxisBox, "CurrMaxEdit", QStringLiteral("Capacitance axis max"));
    CurrMaxEdit->setGeometry(colB, 18, wAB, h);
    CurrUnitBox = makeList(CapacitanceAxisBox, "CurrUnitBox",
                           {QStringLiteral("pF"), QStringLiteral("nF"), QStringLiteral("uF"),
                            QStringLiteral("mF"), QStringLiteral("F")},
                           QStringLiteral("Capacitance unit"));
    CurrUnitBox->setGeometry(colC, 18, wC, h);
    makeLabel(CapacitanceAxisBox, QStringLiteral("Differ"), QRect(colA, 49, wAB, 16));
    DiffMinEdit =
        makeEdit(CapacitanceAxisBox, "DiffMinEdit", QStringLiteral("Difference axis min"));
    DiffMinEdit->setGeometry(colB, 46, wAB, h);
    DiffMaxEdit =
        makeEdit(CapacitanceAxisBox, "DiffMaxEdit", QStringLiteral("Difference axis max"));
    DiffMaxEdit->setGeometry(colC, 46, wC, h);
    DampingEdit = makeEdit(CapacitanceAxisBox, "DampingEdit", QStringLiteral("Damping"));
    DampingEdit->setGeometry(colB, 74, wAB, h);
    makeLabel(CapacitanceAxisBox, QStringLiteral("Damping"), QRect(colA, 77, wAB, 16), DampingEdit);
    DampingBox = makeList(CapacitanceAxisBox, "DampingBox",
                          {QStringLiteral("%"), QStringLiteral("ms"), QStringLiteral("s")},
                          QStringLiteral("Damping unit"));
    DampingBox->setGeometry(colC, 74, wC, h);

    PotentialBox =
        group("GroupBox2", QStringLiteral(" Potential [mV] "), QRect(8, 112, 185, 57), lt);
    PotMinEdit = makeEdit(PotentialBox, "PotMinEdit", QStringLiteral("Potential min"));
    PotMinEdit->setGeometry(36, 24, 52, h);
    makeLabel(PotentialBox, QStringLiteral("Min"), QRect(8, 27, 26, 16));
    PotMaxEdit = makeEdit(PotentialBox, "PotMaxEdit", QStringLiteral("Potential max"));
    PotMaxEdit->setGeometry(125, 24, 52, h);
    makeLabel(PotentialBox, QStringLiteral("Max"), QRect(96, 27, 28, 16));

    SweepBox = group("GroupBox3", QStringLiteral(" Sweep "), QRect(8, 172, 185, 101), lt);
    SweepEdit = makeEdit(SweepBox, "SweepEdit", QStringLiteral("Sweep speed"));
    SweepEdit->setGeometry(125, 18, 52, h);
    makeLabel(SweepBox, QStringLiteral("Sweep speed [mV/s]"), QRect(8, 21, 115, 16));
    PotStepEdit = makeEdit(SweepBox, "PotStepEdit", QStringLiteral("Potential step"));
    PotStepEdit->setGeometry(125, 46, 52, h);
    makeLabel(SweepBox, QStringLiteral("Potential step [mV]"), QRect(8, 49, 115, 16));
    CyclesEdit = makeEdit(SweepBox, "CyclesEdit", QStringLiteral("Number of cycles"));
    CyclesEdit->setGeometry(125, 74, 52, h);
    makeLabel(SweepBox, QStringLiteral("Number of cycles"), QRect(8, 77, 115, 16));

    GraphSelection = new RadioGroup(QStringLiteral(" Graph selection "),
                                    {QStringLiteral("All cycles"), QStringLiteral("Last cycle"),
                                     QStringLiteral("Selected cycle")},
                                    Panel1);
    GraphSelection->setObjectName(QStringLiteral("GraphSelection"));
    GraphSelection->setItemIndex(0);
    inner->place(GraphSelection, QRect(8, 276, 185, 81), lt);
    SelectedCycle = new SpinEdit(Panel1);
    SelectedCycle->setObjectName(QStringLiteral("SelectedCycle"));
    SelectedCycle->setAccessibleName(QStringLiteral("Selected cycle number"));
    SelectedCycle->setRange(1, 1);
    SelectedCycle->setValue(1);
    inner->place(SelectedCycle, QRect(136, 324, 49, 26), lt);

    GraphType = new RadioGroup(QStringLiteral(" Graph type "),
                               {QStringLiteral("Normal graph"), QStringLiteral("Difference graph"),
                                QStringLiteral("Ref Normal"), QStringLiteral("Ref Difference")},
                               Panel1);
    GraphType->setObjectName(QStringLiteral("GraphType"));
    GraphType->setItemIndex(0);
    inner->place(GraphType, QRect(8, 360, 185, 97), lt);
    ReferenceCycle = new SpinEdit(Panel1);
    ReferenceCycle->setObjectName(QStringLiteral("ReferenceCycle"));
    ReferenceCycle->setAccessibleName(QStringLiteral("Reference cycle number"));
    ReferenceCycle->setRange(1, 1);
    ReferenceCycle->setValue(1);
    inner->place(ReferenceCycle, QRect(136, 424, 49, 26), lt);

    OptionsBox = group("GroupBox4", QStringLiteral(" Options "), QRect(8, 460, 185, 73), lt);
    Electrodes = new SpinEdit(OptionsBox);
    Electrodes->setObjectName(QStringLiteral("Electrodes"));
    Electrodes->setAccessibleName(QStringLiteral("Electrode system"));
    Electrodes->setRange(2, 4);
    Electrodes->setValue(2);
    Electrodes->setGeometry(125, 18, 52, h);
    makeLabel(OptionsBox, QStringLiteral("Electrode system"), QRect(8, 21, 115, 16), Electrodes);
    RangeBox =
        makeList(OptionsBox, "RangeBox", {QStringLiteral("I = 1 uA"), QStringLiteral("I = 5 uA")},
                 QStringLiteral("Charging current"));
    RangeBox->setCurrentIndex(0);
    RangeBox->setGeometry(104, 44, 73, h);
    makeLabel(OptionsBox, QStringLiteral("Charging current"), QRect(8, 47, 95, 16), RangeBox);

    InformationsBox = group("GroupBox5", QStringLiteral(" Informations "), QRect(8, 536, 185, 46),
                            Anchors::Left | Anchors::Top | Anchors::Bottom);
    Label3 =
        makeLabel(InformationsBox, QStringLiteral("Measurement period:"), QRect(6, 16, 176, 14));
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setAccessibleDescription(QStringLiteral("Measurement period"));
    Label10 = makeLabel(InformationsBox, QStringLiteral("Run time:"), QRect(6, 29, 176, 14));
    // A long date and time must still fit the narrow panel.
    QFont small = Label10->font();
    small.setPixelSize(10);
    Label10->setFont(small);
    Label10->setObjectName(QStringLiteral("Label10"));
    Label10->setAccessibleDescription(QStringLiteral("Run time"));
}

void MainWindow::createGraphPanel(QWidget* client) {
    Panel2 = new QFrame(client);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* outer = new Anchors(client, kClientDesign);
    outer->place(Panel2, QRect(216, 32, 585, 591), Anchors::All);
    auto* inner = new Anchors(Panel2, kPanel2Design);
    const int lt = Anchors::Left | Anchors::Top;

    Panel5 = makePanel(Panel2, "Panel5", QStringLiteral("Current status of the program"));
    inner->place(Panel5, QRect(8, 8, 97, 22), lt);
    Panel6 = makePanel(Panel2, "Panel6", QStringLiteral("Time"));
    inner->place(Panel6, QRect(112, 8, 41, 22), lt);
    Panel7 = makePanel(Panel2, "Panel7", QStringLiteral("Potential"));
    inner->place(Panel7, QRect(160, 8, 73, 22), lt);
    Panel8 = makePanel(Panel2, "Panel8", QStringLiteral("Capacitance"));
    inner->place(Panel8, QRect(240, 8, 81, 22), lt);
    Panel3 = makePanel(Panel2, "Panel3", QStringLiteral("Number of point"));
    inner->place(Panel3, QRect(328, 8, 49, 22), lt);
    Panel4 = makePanel(Panel2, "Panel4", QStringLiteral("Analysis result"));
    Panel4->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    inner->place(Panel4, QRect(384, 8, 193, 22), lt | Anchors::Right);

    PaintBox1 = new PlotFrame(Panel2);
    PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
    inner->place(PaintBox1, QRect(8, 40, 569, 479), Anchors::All);
    PaintBox2 = new PlotArea(Panel2);
    PaintBox2->setObjectName(QStringLiteral("PaintBox2"));
    PaintBox2->setAccessibleName(QStringLiteral("Plot"));
    setHint(PaintBox2, QStringLiteral("Graphic presentation of the signal"));
    inner->place(PaintBox2, QRect(56, 54, 502, 441), Anchors::All);

    auto axisLabel = [&](const char* name, QRect r, Qt::Alignment align, int edges) {
        auto* l = new QLabel(Panel2);
        l->setObjectName(QString::fromLatin1(name));
        l->setAlignment(align);
        inner->place(l, r, edges);
        return l;
    };
    const int lb = Anchors::Left | Anchors::Bottom;
    Label5 = axisLabel("Label5", QRect(10, 48, 44, 14), Qt::AlignRight | Qt::AlignVCenter, lt);
    Label5->setAccessibleDescription(QStringLiteral("Top of the vertical axis"));
    Label6 = axisLabel("Label6", QRect(10, 488, 44, 14), Qt::AlignRight | Qt::AlignVCenter, lb);
    Label6->setAccessibleDescription(QStringLiteral("Bottom of the vertical axis"));
    Label7 = axisLabel("Label7", QRect(26, 498, 60, 14), Qt::AlignHCenter | Qt::AlignTop, lb);
    Label7->setAccessibleDescription(QStringLiteral("Left end of the potential axis"));
    Label8 = axisLabel("Label8", QRect(498, 498, 60, 14), Qt::AlignRight | Qt::AlignTop,
                       Anchors::Right | Anchors::Bottom);
    Label8->setAccessibleDescription(QStringLiteral("Right end of the potential axis"));
    Label9 = axisLabel("Label9", QRect(40, 48, 14, 14), Qt::AlignRight | Qt::AlignVCenter, lt);
    Label9->setText(QStringLiteral("0"));
    Label9->setAccessibleDescription(QStringLiteral("Zero of the vertical axis"));
    Label9->hide();

    Memo1 = new QPlainTextEdit(Panel2);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setAccessibleName(QStringLiteral("Description of the experiment"));
    setHint(Memo1, QStringLiteral("Description of the experiment"));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    inner->place(Memo1, QRect(8, 526, 570, 57), Anchors::Left | Anchors::Right | Anchors::Bottom);
}

void MainWindow::connectEvents() {
    connect(HelpAbout1, &QAction::triggered, this, &MainWindow::HelpAbout1Execute);
    connect(Graphsetup1, &QAction::triggered, this, &MainWindow::Graphsetup1Click);
    connect(Printersetup1, &QAction::triggered, this, &MainWindow::Printersetup1Click);
    connect(Print1, &QAction::triggered, this, &MainWindow::Print1Click);
    connect(ToolButton8, &QToolButton::clicked, this, &MainWindow::Print1Click);
    connect(Viewdatatext1, &QAction::triggered, this, &MainWindow::Viewdatatext1Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &MainWindow::Viewdatatext1Click);
    connect(Devicesetup1, &QAction::triggered, this, &MainWindow::Devicesetup1Click);
    connect(Helpindex1, &QAction::triggered, this, &MainWindow::Helpindex1Click);
    connect(FileNew1, &QAction::triggered, this, &MainWindow::FileNew1Execute);
    connect(FileOpen1, &QAction::triggered, this, &MainWindow::FileOpen1Execute);
    connect(FileSave1, &QAction::triggered, this, &MainWindow::FileSaveAs1Execute);
    connect(FileSaveAs1, &QAction::triggered, this, &MainWindow::FileSaveAsItemClick);
    connect(FileExit1, &QAction::triggered, this, &MainWindow::FileExit1Execute);
    connect(BitBtnRun, &QToolButton::clicked, this, &MainWindow::BitBtnRunClick);
    connect(Run1, &QAction::triggered, this, &MainWindow::Run1Click);
    connect(BitBtnStop, &QToolButton::clicked, this, &MainWindow::BitBtnStopClick);
    connect(Stop1, &QAction::triggered, this, &MainWindow::Stop1Click);
    connect(acquisition_, &Acquisition::pointFinished, this, &MainWindow::storeRunPoint);
    connect(acquisition_, &Acquisition::readingCount, this, &MainWindow::showRunProgress);
    connect(acquisition_, &Acquisition::runEnded, this, &MainWindow::finishRun);

    // Every axis and curve control asks for a redraw; the sweep edits set
    // the sweep values.
    for (QLineEdit* e :
         {PotMinEdit, PotMaxEdit, CurrMinEdit, CurrMaxEdit, DampingEdit, DiffMinEdit, DiffMaxEdit})
        connect(e, &QLineEdit::textChanged, this, &MainWindow::Redraw);
    for (QComboBox* b : {CurrUnitBox, DampingBox})
        connect(b, &QComboBox::currentIndexChanged, this, &MainWindow::Redraw);
    for (SpinEdit* e : {SelectedCycle, ReferenceCycle})
        connect(e, &SpinEdit::changed, this, &MainWindow::Redraw);
    for (RadioGroup* g : {GraphSelection, GraphType})
        connect(g, &RadioGroup::clicked, this, &MainWindow::Redraw);
    connect(SweepEdit, &QLineEdit::textChanged, this, &MainWindow::SweepEditChange);
    connect(PotStepEdit, &QLineEdit::textChanged, this, &MainWindow::PotStepEditChange);
    connect(CyclesEdit, &QLineEdit::textChanged, this, &MainWindow::CyclesEditChange);
    connect(Timer2, &QTimer::timeout, this, &MainWindow::Timer2Timer);
    // After the handlers above have taken what they take, the fields show
    // whether their texts are in force.
    for (QLineEdit* e : {CurrMinEdit, CurrMaxEdit, DiffMinEdit, DiffMaxEdit, DampingEdit,
                         PotMinEdit, PotMaxEdit, SweepEdit, PotStepEdit, CyclesEdit})
        connect(e, &QLineEdit::textChanged, this, &MainWindow::refreshFieldMarks);
    for (QComboBox* b : {CurrUnitBox, DampingBox})
        connect(b, &QComboBox::currentIndexChanged, this, &MainWindow::refreshFieldMarks);
#if QT_CONFIG(sessionmanager)
    connect(qApp, &QGuiApplication::commitDataRequest, this, &MainWindow::commitSessionData);
#endif
    connect(PaintBox1, &PlotFrame::painted, this, &MainWindow::PaintBox1Paint);
    connect(PaintBox2, &PlotArea::resized, this, &MainWindow::Redraw);
    connect(PaintBox2, &PlotArea::doubleClicked, this, &MainWindow::PaintBox2DblClick);
    connect(PaintBox2, &PlotArea::mouseReleased, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers m, Qt::MouseButtons h, QPoint p) {
                PaintBox2MouseUp(PaintBox2, b, m, h, p);
            });
    connect(PaintBox1, &PlotFrame::mouseReleased, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers m, Qt::MouseButtons h, QPoint p) {
                PaintBox2MouseUp(PaintBox1, b, m, h, p);
            });

    // The standard edit actions act on the focused edit field or memo.
    connect(EditCut1, &QAction::triggered, this, [] {
        QWidget* w = QApplication::focusWidget();
        if (auto* e = editedLineEdit(w))
            e->cut();
        else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
            m->cut();
    });
    connect(EditCopy1, &QAction::triggered, this, [] {
        QWidget* w = QApplication::focusWidget();
        if (auto* e = editedLineEdit(w))
            e->copy();
        else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
            m->copy();
    });
    connect(EditPaste1, &QAction::triggered, this, [] {
        QWidget* w = QApplication::focusWidget();
        if (auto* e = editedLineEdit(w))
            e->paste();
        else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
            m->paste();
    });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (auto* e = editedLineEdit(old))
            disconnect(e, &QLineEdit::selectionChanged, this, nullptr);
        if (auto* m = qobject_cast<QPlainTextEdit*>(old))
            disconnect(m, &QPlainTextEdit::copyAvailable, this, nullptr);
        if (auto* e = editedLineEdit(now))
            connect(e, &QLineEdit::selectionChanged, this, &MainWindow::updateEditActions);
        if (auto* m = qobject_cast<QPlainTextEdit*>(now))
            connect(m, &QPlainTextEdit::copyAvailable, this, &MainWindow::updateEditActions);
        updateEditActions();
    });
    updateEditActions();
}

void MainWindow::updateEditActions() {
    QWidget* w = QApplication::focusWidget();
    bool selection = false;
    bool editable = false;
    if (auto* e = editedLineEdit(w)) {
        selection = e->hasSelectedText();
        editable = !e->isReadOnly();
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
        selection = m->textCursor().hasSelection();
        editable = !m->isReadOnly();
    }
    EditCut1->setEnabled(selection && editable);
    EditCopy1->setEnabled(selection);
    EditPaste1->setEnabled(isTextControl(w) && editable);
}

void MainWindow::FormCreate() {
    CurrUnitBox->setCurrentIndex(0);
    const ProfileDocument ini = ProfileDocument::load(iniPath());
    readSetupSettings(ini);
    XYFactors();
    Memo1->clear();
    Memo1->setPlainText(readDescription(ini).join(u'\n'));
    Measurement.Measuring = 0;
    Measurement.DataSaved = true;
    Measurement.NewData = true;
    Measurement.StartTimeText.clear();
    DocumentFileName.clear();
    Measurement.CycleIndex = 0;
    refreshFieldMarks();
    // Whether the driver opens is seen in the device dialog, not here.
    PortDriver = createPortDriver(ini, *clock_);
    PortDriver->open();
    PortDriver->setReadMode(true);
    InstrumentsLabel->setText(PortDriver->statusText());
    // Nobody may take simulated data for a measurement.
    InstrumentsLabel->setStyleSheet(
        PortDriver->isSimulated()
            ? QStringLiteral("QLabel { background: #f2b632; color: black; font-weight: bold; "
                             "padding: 0 8px; }")
            : QString());
}

void MainWindow::readSetupSettings(const ProfileDocument& ini) {
    using namespace SetupKeys;
    auto text = [&](const QString& key, const char* def) {
        return ini.readString(kSection, key, QString::fromLatin1(def));
    };
    // A drop-down list takes the item whose text equals the value exactly.
    auto selectText = [](QComboBox* box, const QString& value) {
        for (int i = 0; i < box->count(); ++i)
            if (box->itemText(i) == value) {
                box->setCurrentIndex(i);
                return;
            }
    };
    auto selectIndex = [](QComboBox* box, int index) {
        box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
    };
    CurrMinEdit->setText(text(kCMin, "0"));
    CurrMaxEdit->setText(text(kCMax, "100"));
    DiffMinEdit->setText(text(kDiffMin, "-1"));
    DiffMaxEdit->setText(text(kDiffMax, "1"));
    selectText(CurrUnitBox, text(kCUnits, "nF"));
    DampingEdit->setText(text(kDamping, "0"));
    selectText(DampingBox, text(kDampingUnits, "%"));
    PotMinEdit->setText(text(kPMin, "-100"));
    PotMaxEdit->setText(text(kPMax, "1000"));
    SweepEdit->setText(text(kSweepSpeed, "100"));
    PotStepEdit->setText(text(kPotentialStep, "1"));
    CyclesEdit->setText(text(kCycles, "1"));
    GraphSelection->setItemIndex(ini.readInteger(kSection, kGraphSelection, 0));
    SelectedCycle->setValue(ini.readInteger(kSection, kSelectedCycle, 1));
    GraphType->setItemIndex(ini.readInteger(kSection, kGraphType, 0));
    ReferenceCycle->setValue(ini.readInteger(kSection, kReferenceCycle, 1));
    Electrodes->setValue(ini.readInteger(kSection, kElectrodeSystem, 2));
    InitialDirectory = text(kInitialDirectory, "");
    startMaximized_ = ini.readBool(kSection, kWindowMaximized, false);
    selectIndex(RangeBox, ini.readInteger(kSection, kRange, 0));
}

void MainWindow::writeSetupSettings(ProfileDocument& ini) const {
    using namespace SetupKeys;
    ini.writeString(kSection, kCMin, CurrMinEdit->text());
    ini.writeString(kSection, kCMax, CurrMaxEdit->text());
    ini.writeString(kSection, kDiffMin, DiffMinEdit->text());
    ini.writeString(kSection, kDiffMax, DiffMaxEdit->text());
    ini.writeString(kSection, kCUnits, CurrUnitBox->currentText());
    ini.writeString(kSection, kDamping, DampingEdit->text());
    ini.writeString(kSection, kDampingUnits, DampingBox->currentText());
    ini.writeString(kSection, kPMin, PotMinEdit->text());
    ini.writeString(kSection, kPMax, PotMaxEdit->text());
    ini.writeString(kSection, kSweepSpeed, SweepEdit->text());
    ini.writeString(kSection, kPotentialStep, PotStepEdit->text());
    ini.writeString(kSection, kCycles, CyclesEdit->text());
    ini.writeInteger(kSection, kGraphSelection, GraphSelection->itemIndex());
    ini.writeInteger(kSection, kSelectedCycle, SelectedCycle->value());
    ini.writeInteger(kSection, kGraphType, GraphType->itemIndex());
    ini.writeInteger(kSection, kReferenceCycle, ReferenceCycle->value());
    ini.writeInteger(kSection, kElectrodeSystem, Electrodes->value());
    ini.writeString(kSection, kInitialDirectory, LastFileFolder);
    ini.writeBool(kSection, kWindowMaximized, isMaximized());
    ini.writeInteger(kSection, kRange, RangeBox->currentIndex());
}

void MainWindow::FormClose() {
    if (closed_)
        return;
    closed_ = true;
    // All writes of the close land together: the file is either the old one or
    // the new one, never a half-written mix.
    ProfileDocument ini = ProfileDocument::load(iniPath());
    writeSetupSettings(ini);
    if (windows) {
        windows->graphColorsDialog->writeSettings(ini);
        windows->printSetupDialog->writeSettings(ini);
        windows->deviceDialog->writeSettings(ini);
    }
    const QString description = Memo1->toPlainText();
    writeDescription(ini, description.isEmpty() ? QStringList() : description.split(u'\n'));
    if (!ini.save(iniPath()))
        prompts_->showError(windowTitle(), QStringLiteral("Unable to write to ") + iniPath());

    if (windows && windows->deviceDialog)
        windows->deviceDialog->detachPortDriver();
    if (PortDriver)
        PortDriver->close();
    PortDriver.reset();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // However the close was asked for, unsaved data are asked about first;
    // Cancel, or a save that failed, keeps the program as it was.
    if (!closed_ && !documents_->confirmClose()) {
        event->ignore();
        return;
    }
    // Nothing may measure once the port driver is closed: a run still going
    // on stops first (clock halted, meter off).
    stopRunBeforeShutdown();
    FormClose();
    event->accept();
}

void MainWindow::commitSessionData(QSessionManager& manager) {
#if QT_CONFIG(sessionmanager)
    // Without leave to ask, nothing can be asked: the close that may follow asks.
    if (closed_ || Measurement.DataSaved || !manager.allowsInteraction())
        return;
    const bool mayEnd = documents_->confirmClose();
    manager.release();
    if (!mayEnd)
        manager.cancel();
#else
    Q_UNUSED(manager);
#endif
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    FormKeyDown(event);
    if (!event->isAccepted())
        QMainWindow::keyPressEvent(event);
}

void MainWindow::FormKeyDown(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && BitBtnStop->isEnabled()) {
        BitBtnStopClick();
        event->accept();
        return;
    }
    event->ignore();
}

// ---- Run control ----

namespace {

// The run reaches the instruments through the device dialog's driver, on
// the acquisition's thread; steady time is the port driver's clock.
class DeviceInstruments final : public RunInstruments {
public:
    explicit DeviceInstruments(InstrumentDriver& driver) : d_(driver) {}
    double GetTime() override { return d_.GetTime(); }
    double CMTRGetCapacitance() override { return d_.CMTRGetCapacitance(); }
    void CMTRSetPotential(double potential) override { d_.CMTRSetPotential(potential); }
    void TimerReset() override { d_.TimerReset(); }
    void TimerStart() override { d_.TimerStart(); }
    void TimerStop() override { d_.TimerStop(); }
    void CMTROn(int electrodes, int range, double potential) override {
        d_.CMTROn(static_cast<std::uint8_t>(electrodes), static_cast<std::uint8_t>(range),
                  potential);
    }
    void CMTROff() override { d_.CMTROff(); }
    bool portFailed() override { return d_.portDriver() && d_.portDriver()->failed(); }
    QString portFailure() override {
        return d_.portDriver() ? d_.portDriver()->failure() : QString();
    }
    std::int64_t steadyNanoseconds() override { return d_.clock().now().count(); }

private:
    InstrumentDriver& d_;
};

const QString kDeviceSetupBusyHint =
    QStringLiteral("Not available while a run is in progress: the device test would stop the "
                   "instrument clock and switch the meter off");

} // namespace

void MainWindow::setRunning(bool running) {
    BitBtnRun->setEnabled(!running);
    Run1->setEnabled(!running);
    BitBtnStop->setEnabled(running);
    Stop1->setEnabled(running);
    Devicesetup1->setEnabled(!running);
    Devicesetup1->setStatusTip(running ? kDeviceSetupBusyHint : QString());
    Devicesetup1->setToolTip(running ? kDeviceSetupBusyHint : QString());
    refreshFieldMarks();
}

std::optional<QString> MainWindow::runStartRefusal() const {
    if (auto refusal = sweepFieldRefusal(sweepFieldTexts(), Measurement))
        return refusal;
    RunRequest request;
    request.potMin = readNumber(PotMinEdit->text()) * 0.001;
    request.potMax = readNumber(PotMaxEdit->text()) * 0.001;
    request.potentialStep = Measurement.PotentialStep;
    request.sweepSpeed = Measurement.SweepSpeed;
    request.cycleCount = Measurement.CycleCount;
    request.rangeIndex = RangeBox->currentIndex();
    return runRefusal(request);
}

void MainWindow::BitBtnRunClick() {
    if (runInProgress() || !windows)
        return;
    if (const auto refusal = runStartRefusal()) {
        prompts_->showError(windowTitle(), *refusal);
        return;
    }
    DeviceDialog& device = *windows->deviceDialog;
    if (!device.checkInstruments() && device.exec() != QDialog::Accepted)
        return;
    // Yes saves; a save that failed keeps the data and ends the command.
    if (!documents().confirmUnsavedData())
        return;

    // Everything that can fail comes first: until the memory is had, the
    // measurement, the caption and the texts stay as they are.
    RunLayout layout;
    const RunLayoutResult prepared =
        prepareRunLayout(Measurement, readNumber(PotMinEdit->text()) * 0.001,
                         readNumber(PotMaxEdit->text()) * 0.001, layout);
    if (prepared != RunLayoutResult::Ready) {
        // The refusals above leave only memory to fail here.
        prompts_->showError(windowTitle(),
                            prepared == RunLayoutResult::OutOfMemory
                                ? QStringLiteral("There is not enough memory for this run: reduce "
                                                 "the number of cycles or enlarge the potential "
                                                 "step.")
                                : QStringLiteral("This run cannot be laid out: check the "
                                                 "potential limits, the step and the number of "
                                                 "cycles."));
        return;
    }
    beginRun(std::move(layout));
    crashProtection_->runStarted();
    startAcquisition();
}

void MainWindow::beginRun(RunLayout&& layout) {
    MeasurementState& m = Measurement;
    setWindowTitle(QStringLiteral("Morvane"));
    m.StartTimeText = startTimeText();
    Label10->setText(QStringLiteral("Run time: ") + m.StartTimeText);
    setHint(BitBtnRun, QStringLiteral("Start of measurement: ") + m.StartTimeText);
    MeasuredWith = sweepFieldTexts();

    applyRunLayout(m, std::move(layout));
    // The new run's indices before the redraw: the graph starts empty.
    m.CycleIndex = 1;
    m.PointIndex = 0;
    m.ReadingCount = 0;
    m.ReadingSum = 0;
    m.DataSaved = false;
    m.NewData = true;
    m.Measuring = 1;
    setRunning(true);
    PaintBox2DblClick(); // clears the read-outs, shows "Measuring", redraws
}

void MainWindow::startAcquisition() {
    const MeasurementState& m = Measurement;
    AcquisitionSetup setup;
    setup.pointPeriod = m.PointPeriod;
    setup.pointsPerCycle = m.PointsPerCycle;
    // The run's cycle count is the one its table was sized for.
    setup.cycleCount = static_cast<int>(m.CapacitanceTable.size()) - 1;
    setup.sweepPotentials = m.SweepPotentials;
    // A count typed beyond the limits is held to them, as the spin edit does
    // when it loses the focus.
    setup.electrodes = std::clamp(Electrodes->value(), Electrodes->minimum(),
                                  std::max(Electrodes->minimum(), Electrodes->maximum()));
    setup.range = RangeBox->currentIndex();
    runInstruments_ = std::make_unique<DeviceInstruments>(windows->deviceDialog->driver());
    stopAs_ = RunStop::ByOperator;
    lastPoint_ = {};
    acquisition_->start(setup, *runInstruments_);
}

void MainWindow::storeRunPoint(const StoredPoint& p) {
    storeFinishedPoint(Measurement, p);
    crashProtection_->pointsStored();
    DrawPoint(p.potential, p.capacitance);
    if (p.opensNextCycle && !Measurement.SweepPotentials.empty())
        DrawPoint(Measurement.SweepPotentials[0], p.capacitance);
    lastPoint_ = p;
}

void MainWindow::showRunProgress(qint64 readings) {
    const StoredPoint& p = lastPoint_;
    const GraphScale& s = Scale;
    Panel7->setText(fixedText(p.potential * 1000, s.PotDecimals) + QStringLiteral(" mV"));
    const QString unit = CurrUnitBox->currentIndex() >= 0 ? CurrUnitBox->currentText()
                                                          : capUnitName(s.CapUnitFactor);
    const double factor = s.CapUnitFactor != 0 ? s.CapUnitFactor : 1e-9;
    Panel8->setText(fixedText(p.capacitance / factor, s.CapDecimals) + u' ' + unit);
    Panel3->setText(QString::number(p.point));
    Panel4->setText(QStringLiteral(" Reading per point: ") + QString::number(readings));
    Panel6->setText(QString::number(p.cycle));
}

void MainWindow::BitBtnStopClick() {
    stopRun(RunStop::ByOperator);
}

void MainWindow::stopRunBeforeShutdown() {
    stopRun(RunStop::Closing);
}

void MainWindow::stopRun(RunStop how) {
    if (!runInProgress())
        return;
    stopAs_ = how;
    // Returns once the worker has halted the clock, switched the meter off
    // and every point it finished has been stored (finishRun has run).
    acquisition_->stop();
}

void MainWindow::finishRun(const RunEnd& end) {
    Measurement.Measuring = 0;
    crashProtection_->runStopped();
    setRunning(false);
    for (QLabel* panel : {Panel3, Panel4, Panel5, Panel6, Panel7, Panel8})
        panel->clear();
    // A message is no place to wait in the middle of a shutdown.
    if (stopAs_ == RunStop::Closing)
        return;
    const QString fault = runEndMessage(end);
    if (!fault.isEmpty()) {
        prompts_->showError(QStringLiteral("Morvane"), fault);
        return;
    }
    const RunStop how = end.reason == RunEndReason::Completed ? RunStop::Completed : stopAs_;
    if (runFellBehind(how, end.clockAtStop, end.schedule, Measurement.PointIndex,
                      Measurement.PointPeriod))
        prompts_->showInformation(QStringLiteral("Morvane"),
                                  QStringLiteral("Sweep speed too fast"));
}

void MainWindow::HelpAbout1Execute() {
    if (windows)
        windows->aboutBox->exec();
}

void MainWindow::Graphsetup1Click() {
    if (windows)
        windows->graphColorsDialog->exec();
    Redraw();
}

void MainWindow::Printersetup1Click() {
    // The report's printer; the print setup dialog shows a change at its
    // next refresh.
    if (windows)
        windows->printSetupDialog->printerSetup(this);
}

void MainWindow::Print1Click() {
    if (!windows || windows->printSetupDialog->exec() != QDialog::Accepted)
        return;
    const QString description = Memo1->toPlainText();
    ReportSource source;
    source.measurement = &Measurement;
    source.scale = &Scale;
    source.caption = windowTitle();
    source.documentFileName = DocumentFileName;
    source.description = description.isEmpty() ? QStringList() : description.split(u'\n');
    const SweepFieldTexts sweep = measurementSweepTexts();
    source.potMin = sweep.potMin;
    source.potMax = sweep.potMax;
    source.sweep = sweep.sweepSpeed;
    source.potStep = sweep.potentialStep;
    source.cycles = sweep.cycles;
    source.damping = DampingEdit->text();
    source.dampingUnit = DampingBox->currentText();
    source.capMin = CurrMinEdit->text();
    source.capMax = CurrMaxEdit->text();
    source.capUnit = CurrUnitBox->currentText();
    printReportCommand(
        *windows->printSetupDialog, *windows->printProgressBox, source,
        [this](const QString& text) { prompts_->showError(windowTitle(), text); }, this);
}

void MainWindow::Viewdatatext1Click() {
    if (windows)
        windows->dataViewDialog->exec();
}

void MainWindow::Devicesetup1Click() {
    // The device test would reach the port the run's worker is using.
    if (windows && !runInProgress())
        windows->deviceDialog->exec();
}

void MainWindow::Helpindex1Click() {
    showHelp(this, programDir_);
}

// ---- Document commands ----

void MainWindow::FileNew1Execute() {
    documents_->newDocument();
}

void MainWindow::FileOpen1Execute() {
    documents_->open();
}

void MainWindow::FileSaveAs1Execute() {
    documents_->save();
}

void MainWindow::FileSaveAsItemClick() {
    documents_->saveAs();
}

void MainWindow::FileExit1Execute() {
    documents_->exit();
}

// ---- The graph ----

namespace {

// Labels are only touched when their text changes: a label repaint also
// repaints the frame box beneath it.
void setCaption(QLabel* label, const QString& text) {
    if (label->text() != text)
        label->setText(text);
}

} // namespace

void MainWindow::XYFactors() {
    AxisControls c;
    c.potMin = PotMinEdit->text();
    c.potMax = PotMaxEdit->text();
    c.currMin = CurrMinEdit->text();
    c.currMax = CurrMaxEdit->text();
    c.diffMin = DiffMinEdit->text();
    c.diffMax = DiffMaxEdit->text();
    c.unitIndex = CurrUnitBox->currentIndex();
    c.graphType = GraphType->itemIndex();
    c.width = PaintBox2->width();
    c.height = PaintBox2->height();
    const AxisLabels labels = scaleAxes(c, Scale);
    setCaption(Label7, labels.potMin);
    setCaption(Label8, labels.potMax);
    if (labels.capMax)
        setCaption(Label5, *labels.capMax);
    if (labels.capMin)
        setCaption(Label6, *labels.capMin);
}

void MainWindow::Redraw() {
    Scale.PenUp = false;
    // A burst of changes gives one redraw, 100 ms after the first.
    if (!Timer2->isActive())
        Timer2->start();
}

void MainWindow::Timer2Timer() {
    Scale.PenUp = false;
    Timer2->stop();
    DrawGraph();
}

void MainWindow::DrawGraph() {
    XYFactors();
    PlotOptions o;
    o.dampingText = DampingEdit->text();
    o.dampingUnit = DampingBox->currentIndex();
    o.curves = CurveChoice{GraphSelection->itemIndex(), SelectedCycle->value(),
                           GraphType->itemIndex(), ReferenceCycle->value()};
    if (windows && windows->graphColorsDialog) {
        o.background = windows->graphColorsDialog->backgroundColor();
        o.curve = windows->graphColorsDialog->curveColor();
    }
    RasterCanvas& canvas = PaintBox2->beginDrawing();
    const int zeroRow = drawGraph(canvas, Scale, Measurement, o, canvas.width(), canvas.height());
    // The "0" mark beside the row of capacitance 0, wherever that row lies.
    const int plotTop = PaintBox2->mapTo(Label9->parentWidget(), QPoint(0, 0)).y();
    const int top = plotTop + std::clamp(zeroRow, -100000, 100000) - 6;
    if (Label9->y() != top)
        Label9->move(Label9->x(), top);
    Label9->setVisible(true);
    PaintBox2->showDrawing();
}

void MainWindow::DrawPoint(double potential, double capacitance) {
    const QColor curve = windows && windows->graphColorsDialog
                             ? windows->graphColorsDialog->curveColor()
                             : QColor(Qt::blue);
    RasterCanvas& canvas = PaintBox2->canvas();
    drawPoint(canvas, Scale, potential, capacitance, curve, canvas.height());
    PaintBox2->showDrawing();
}

void MainWindow::PaintBox1Paint() {
    // The plot keeps its picture in its own image: only a plot never drawn,
    // or resized since, needs the redraw.
    if (PaintBox2->needsRedraw())
        Redraw();
}

void MainWindow::PaintBox2MouseUp(QWidget*, Qt::MouseButton, Qt::KeyboardModifiers shift,
                                  Qt::MouseButtons held, QPoint pos) {
    if (!isShiftOnlyRelease(shift, held))
        return;
    const QString unit = CurrUnitBox->currentIndex() >= 0 ? CurrUnitBox->currentText()
                                                          : capUnitName(Scale.CapUnitFactor);
    if (const auto text = capacitanceReadout(Scale, PaintBox2->height(), pos.y(), unit))
        Panel4->setText(*text);
    Redraw();
}

void MainWindow::PaintBox2DblClick() {
    Panel4->clear();
    Panel5->clear();
    if (Measurement.Measuring == 1)
        Panel5->setText(QStringLiteral("Measuring"));
    Panel6->clear();
    Panel7->clear();
    Panel8->clear();
    DrawGraph();
}

// ---- Sweep values ----

void MainWindow::SweepEditChange() {
    if (applySweepSpeedText(Measurement, SweepEdit->text()))
        UpdatePointPeriod();
}

void MainWindow::PotStepEditChange() {
    if (applyPotentialStepText(Measurement, PotStepEdit->text()))
        UpdatePointPeriod();
}

void MainWindow::CyclesEditChange() {
    applyCycleCountText(Measurement, CyclesEdit->text());
}

void MainWindow::UpdatePointPeriod() {
    if (!updatePointPeriod(Measurement))
        return;
    const QString text = pointPeriodText(Measurement.PointPeriod);
    setHint(PotStepEdit, text);
    setHint(SweepEdit, text);
    Label3->setText(text);
}

// ---- Field marks ----

namespace {

const QString kFixedDuringRunHint =
    QStringLiteral("Fixed while a run is in progress: the run measures with the value it "
                   "started with.");
const QString kFaultStyle = QStringLiteral("QLineEdit { color: #b00000; background: #ffe0e0; }");
const QString kFixedStyle = QStringLiteral("QLineEdit { background: palette(window); }");

bool definesRun(NumericField field) {
    switch (field) {
    case NumericField::PotMin:
    case NumericField::PotMax:
    case NumericField::SweepSpeed:
    case NumericField::PotentialStep:
    case NumericField::Cycles:
        return true;
    default:
        return false;
    }
}

} // namespace

SweepFieldTexts MainWindow::sweepFieldTexts() const {
    return {PotMinEdit->text(), PotMaxEdit->text(), SweepEdit->text(), PotStepEdit->text(),
            CyclesEdit->text()};
}

SweepFieldTexts MainWindow::measurementSweepTexts() const {
    return MeasuredWith ? *MeasuredWith : sweepFieldTexts();
}

void MainWindow::refreshFieldMarks() {
    const std::pair<QLineEdit*, NumericField> fields[] = {
        {CurrMinEdit, NumericField::CapMin},        {CurrMaxEdit, NumericField::CapMax},
        {DiffMinEdit, NumericField::DiffMin},       {DiffMaxEdit, NumericField::DiffMax},
        {DampingEdit, NumericField::Damping},       {PotMinEdit, NumericField::PotMin},
        {PotMaxEdit, NumericField::PotMax},         {SweepEdit, NumericField::SweepSpeed},
        {PotStepEdit, NumericField::PotentialStep}, {CyclesEdit, NumericField::Cycles},
    };
    const bool running = Measurement.Measuring == 1;
    const FieldContext context{DampingBox->currentIndex(), CurrUnitBox->currentText()};
    // The sweep edits' own hint is the measurement period.
    const QString period =
        Measurement.PointPeriod > 0 ? pointPeriodText(Measurement.PointPeriod) : QString();
    for (const auto& [edit, field] : fields) {
        const QString text = edit->text();
        const FieldReading reading = readField(field, text, Measurement, context);
        const bool fixed = running && definesRun(field);
        const bool marked = !reading.inForce && !fixed;
        edit->setReadOnly(fixed);
        QString hint;
        if (fixed)
            hint = kFixedDuringRunHint;
        else if (marked)
            hint = fieldFaultHint(text, reading);
        else if (field == NumericField::SweepSpeed || field == NumericField::PotentialStep)
            hint = period;
        setHint(edit, hint);
        // A screen reader hears what the colour shows.
        edit->setAccessibleDescription(fixed || marked ? hint : QString());
        const QString style = marked ? kFaultStyle : fixed ? kFixedStyle : QString();
        if (edit->styleSheet() != style)
            edit->setStyleSheet(style);
        edit->setProperty("notInForce", marked);
    }
}

SweepProgramResult MainWindow::BuildSweepProgram() {
    return buildSweepProgram(Measurement, Scale.PotMin, Scale.PotMax);
}
