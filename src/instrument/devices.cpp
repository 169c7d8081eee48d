/*
 * Builds the device test and calibration dialog out of fixed-position widgets, loads its settings
 * and drives the instrument driver from the controls. The constructor reads section "Device setup"
 * and the port keys, then calls the change handlers by hand in a set order before connectEvents
 * runs, so loading sends no change signals into the driver. setContext later hands over the main
 * window's port driver, display controls and error reporter, and detachPortDriver stops polling
 * and drops the driver again. While the dialog is active, Timer1 ticks every 500 ms: it tests the
 * meter and the timer, refreshes the driver labels and, with the electrodes on, shows the
 * capacitance. Deactivating or hiding the dialog, and changing the meter model or the port, switch
 * the electrodes off first if they are on.
 */
#include "instrument/devices.h"

#include "core/fixed_notation.h"
#include "core/profile_file.h"
#include "graph/graph_scale.h"
#include "instrument/port_driver.h"
#include "instrument/port_selection.h"
#include "widgets/spin_edit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>

namespace {

// Section and key names in the settings file. kZeroKey and kLsbKey are indexed by charging-current
// range, 0 or 1.
const QString kSetup = QStringLiteral("Setup");
const QString kDeviceSetup = QStringLiteral("Device setup");
const QString kLptPort = QStringLiteral("LPT port");
const QString kLpt3Address = QStringLiteral("LPT3 address");
const QString kMeter = QStringLiteral("Capacitance meter");
const QString kTimer = QStringLiteral("Timer");
const QString kZeroKey[2] = {QStringLiteral("CMTR Zero 0"), QStringLiteral("CMTR Zero 1")};
const QString kLsbKey[2] = {QStringLiteral("CMTR LSB 0"), QStringLiteral("CMTR LSB 1")};
const QString kDacZero = QStringLiteral("DAC Zero");
const QString kDacLsb = QStringLiteral("DAC LSB");

// The texts that DeviceTest writes into Label16 and Label18.
const QString kOk = QStringLiteral("OK");
const QString kNotReady = QStringLiteral("not ready");

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, QRect place,
                  QWidget* buddy = nullptr) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(place);
    if (buddy)
        l->setBuddy(buddy);
    return l;
}

// A label that shows a value: described, never named, so its text is read.
QLabel* makeValueLabel(QWidget* parent, const char* name, const QString& text,
                       const QString& description, QRect place) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setAccessibleDescription(description);
    l->setGeometry(place);
    return l;
}

// The same readable text is used as both the accessible name and the accessible description.
QComboBox* makeList(QWidget* parent, const char* name, const QStringList& items,
                    const QString& readable, QRect place) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->addItems(items);
    c->setAccessibleName(readable);
    c->setAccessibleDescription(readable);
    c->setGeometry(place);
    return c;
}

QLineEdit* makeEdit(QWidget* parent, const char* name, const QString& readable, QRect place) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setAccessibleName(readable);
    e->setGeometry(place);
    return e;
}

} // namespace

// The settings file is morvane.ini inside programDir. Its path is kept for the destructor, which
// writes to it again.
TDevice::TDevice(const QString& programDir, const ProfileDocument& ini, QWidget* parent)
    : QDialog(parent), iniPath_(programDir + QStringLiteral("/morvane.ini")) {
    setObjectName(QStringLiteral("Device"));
    setWindowTitle(QStringLiteral("Measurement device test & calibration"));
    buildControls();

    // 1. The settings, in their order, without change events; then the port.
    for (std::size_t r = 0; r < 2; ++r) {
        // A missing key gives the default "0" for a zero and "1" for a factor.
        driver_.CMTRZeroText[r] = ini.readString(kDeviceSetup, kZeroKey[r], QStringLiteral("0"));
        driver_.CMTRLSBText[r] = ini.readString(kDeviceSetup, kLsbKey[r], QStringLiteral("1"));
    }
    driver_.DACZeroText = ini.readString(kDeviceSetup, kDacZero, QStringLiteral("0"));
    driver_.DACLSBText = ini.readString(kDeviceSetup, kDacLsb, QStringLiteral("1"));
    ComboBox1->setCurrentIndex(ini.readInteger(kDeviceSetup, kMeter, 0));
    // MeterModel is read back from the list instead of from the file, so the driver always follows
    // what the list actually shows.
    driver_.MeterModel = ComboBox1->currentIndex();
    ComboBox2->setCurrentIndex(ini.readInteger(kDeviceSetup, kTimer, 0));
    Edit3->setText(port_selection::storedLpt3Text(ini));
    ComboBox4->setCurrentIndex(port_selection::storedSelection(ini));
    // startupDataPort is given the selection and the LPT3 text, and the driver's current port as
    // the value to fall back on. The control port is then always derived from the data port.
    driver_.DataPort =
        port_selection::startupDataPort(ComboBox4->currentIndex(), Edit3->text(), driver_.DataPort);
    driver_.ControlPort = port_selection::controlPortOf(driver_.DataPort);
    Edit3->setVisible(ComboBox4->currentIndex() == port_selection::kLpt3);

    // 2.-6. Calibration texts of range 0 (the meter goes off), derived values,
    // the first tab, the electrode limits.
    ComboBox3Change();
    // Nothing is connected yet, so ComboBox3Change's setText calls run no handlers. Edit1Change
    // and Edit2Change are therefore called directly to store range 0's texts and derive its zeros
    // and factors, and deriveDac does the same from the DAC texts. ComboBox3Change has already
    // sent the off command, because the check box starts unchecked.
    Edit1Change();
    Edit2Change();
    driver_.deriveDac();
    // Tab 0 shows only Panel1. ComboBox1Change limits SpinEdit1 alone, because context_ has no
    // electrode control yet, and showDriver reports "No port driver" until setContext is called.
    TabControl1->setCurrentIndex(0);
    TabControl1Change();
    ComboBox1Change();
    showDriver();

    // The signals are connected last, so none of the setup above runs a handler a second time.
    connectEvents();
}

TDevice::~TDevice() {
    // The file is loaded again instead of writing a copy kept in memory, so anything written to it
    // since the dialog was built survives. Only the two Setup keys change.
    ProfileDocument ini = ProfileDocument::load(iniPath_);
    ini.writeInteger(kSetup, kLptPort, ComboBox4->currentIndex());
    ini.writeString(kSetup, kLpt3Address, Edit3->text());
    if (ini.save(iniPath_))
        return;
    // When writing fails, the main window's error reporter is used if it has been set. Before
    // that, a message box with no parent is shown instead.
    const QString message = QStringLiteral("Unable to write to ") + iniPath_;
    if (context_.showError)
        context_.showError(message);
    else
        QMessageBox::critical(nullptr, QStringLiteral("Morvane"), message);
}

// The zero, factor and DAC values are stored as the texts that were typed, not as the numbers
// derived from them, so they read back exactly as entered.
void TDevice::writeSettings(ProfileDocument& ini) const {
    ini.writeInteger(kDeviceSetup, kMeter, ComboBox1->currentIndex());
    ini.writeInteger(kDeviceSetup, kTimer, ComboBox2->currentIndex());
    for (std::size_t r = 0; r < 2; ++r)
        ini.writeString(kDeviceSetup, kZeroKey[r], driver_.CMTRZeroText[r]);
    for (std::size_t r = 0; r < 2; ++r)
        ini.writeString(kDeviceSetup, kLsbKey[r], driver_.CMTRLSBText[r]);
    ini.writeString(kDeviceSetup, kDacZero, driver_.DACZeroText);
    ini.writeString(kDeviceSetup, kDacLsb, driver_.DACLSBText);
}

// The driver must be in place before the two handlers run. ComboBox1Change finds the model
// unchanged, so it switches nothing off, but it now also limits the main window's electrode count.
// CheckBox1Click then sends the off command through the new port driver.
void TDevice::setContext(const DeviceContext& context) {
    context_ = context;
    driver_.setPortDriver(context.portDriver);
    ComboBox1Change();
    CheckBox1Click(); // unchecked: the meter is switched off
    showDriver();
}

void TDevice::detachPortDriver() {
    // The timer is stopped first so that no later tick calls a driver that is about to be
    // destroyed. Both the context and the instrument driver then drop the pointer.
    Timer1->stop();
    context_.portDriver = nullptr;
    driver_.setPortDriver(nullptr);
}

void TDevice::buildControls() {
    // Panel1 and Panel2 are given the same rectangle, and TabControl1Change shows one of them at a
    // time. The Potential tab, index 2, shows neither.
    setFixedSize(420, 318);

    DriverLabel = makeValueLabel(this, "DriverLabel", QString(), QStringLiteral("Instruments"),
                                 QRect(8, 6, 404, 24));
    DriverLabel->setAlignment(Qt::AlignCenter);
    QFont bold = DriverLabel->font();
    bold.setBold(true);
    DriverLabel->setFont(bold);

    TabControl1 = new QTabBar(this);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    TabControl1->addTab(QStringLiteral("Device test"));
    TabControl1->addTab(QStringLiteral("Capacitance"));
    TabControl1->addTab(QStringLiteral("Potential"));
    TabControl1->setGeometry(8, 34, 404, 26);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel1->setGeometry(8, 60, 404, 176);
    ComboBox4 = makeList(Panel1, "ComboBox4",
                         {QStringLiteral("LPT1"), QStringLiteral("LPT2"), QStringLiteral("LPT3")},
                         QStringLiteral("Communication port"), QRect(150, 8, 90, 24));
    Label5 = makeLabel(Panel1, "Label5", QStringLiteral("Communication port"),
                       QRect(8, 12, 140, 16), ComboBox4);
    Edit3 = makeEdit(Panel1, "Edit3", QStringLiteral("LPT3 address"), QRect(248, 8, 90, 24));
    ComboBox1 = makeList(
        Panel1, "ComboBox1",
        {QStringLiteral("VX-610, BQ-375"), QStringLiteral("VX-420"), QStringLiteral("VX-530")},
        QStringLiteral("Capacitance meter"), QRect(150, 40, 150, 24));
    Label15 = makeLabel(Panel1, "Label15", QStringLiteral("Capacitance meter"),
                        QRect(8, 44, 140, 16), ComboBox1);
    // The status labels say "testing" until Timer1's first tick runs DeviceTest.
    Label16 = makeValueLabel(Panel1, "Label16", QStringLiteral("testing"),
                             QStringLiteral("Meter status"), QRect(310, 44, 88, 16));
    ComboBox2 = makeList(Panel1, "ComboBox2", {QStringLiteral("PQ-905")},
                         QStringLiteral("Programmable timer"), QRect(150, 72, 150, 24));
    Label17 = makeLabel(Panel1, "Label17", QStringLiteral("Programmable timer"),
                        QRect(8, 76, 140, 16), ComboBox2);
    Label18 = makeValueLabel(Panel1, "Label18", QStringLiteral("testing"),
                             QStringLiteral("Timer status"), QRect(310, 76, 88, 16));
    DriverDetail = makeValueLabel(Panel1, "DriverDetail", QString(), QStringLiteral("Port driver"),
                                  QRect(8, 104, 388, 66));
    DriverDetail->setWordWrap(true);
    DriverDetail->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameShape(QFrame::StyledPanel);
    Panel2->setGeometry(8, 60, 404, 176);
    ComboBox3 = makeList(Panel2, "ComboBox3",
                         {QStringLiteral("I = 1uA (20 nF)"), QStringLiteral("I = 5uA (100nF)")},
                         QStringLiteral("Charging current"), QRect(150, 8, 160, 24));
    Label1 = makeLabel(Panel2, "Label1", QStringLiteral("Charging current"), QRect(8, 12, 140, 16),
                       ComboBox3);
    Edit1 = makeEdit(Panel2, "Edit1", QStringLiteral("Zero"), QRect(150, 40, 100, 24));
    Label2 = makeLabel(Panel2, "Label2", QStringLiteral("Zero (0 .. 100)"), QRect(8, 44, 140, 16),
                       Edit1);
    Edit2 = makeEdit(Panel2, "Edit2", QStringLiteral("Factor"), QRect(150, 72, 100, 24));
    Label3 = makeLabel(Panel2, "Label3", QStringLiteral("Factor (0.5 .. 2.0)"),
                       QRect(8, 76, 140, 16), Edit2);
    Button2 = new QPushButton(QStringLiteral("Set zero"), Panel2);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setAutoDefault(false);
    Button2->setGeometry(260, 40, 100, 26);
    ZeroMessage = makeValueLabel(Panel2, "ZeroMessage", QString(), QStringLiteral("Set zero"),
                                 QRect(260, 70, 140, 32));
    ZeroMessage->setWordWrap(true);
    Panel3 = makeValueLabel(Panel2, "Panel3", QStringLiteral("Capacitance"),
                            QStringLiteral("Capacitance reading"), QRect(8, 110, 388, 40));
    Panel3->setAlignment(Qt::AlignCenter);
    Panel3->setFrameShape(QFrame::Panel);
    Panel3->setFrameShadow(QFrame::Sunken);
    Panel3->setAutoFillBackground(true);
    QPalette green = Panel3->palette();
    green.setColor(QPalette::Window, QColor(192, 220, 192));
    Panel3->setPalette(green);

    GroupBox1 = new QGroupBox(QStringLiteral(" Electrodes "), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 244, 300, 64);
    SpinEdit1 = new SpinEdit(GroupBox1);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    SpinEdit1->setAccessibleName(QStringLiteral("Electrodes"));
    // The range starts at 2 to 4. ComboBox1Change lowers the maximum to 3 for meter models 1 and
    // 2.
    SpinEdit1->setRange(2, 4);
    SpinEdit1->setValue(2);
    SpinEdit1->setGeometry(8, 26, 50, 24);
    Label4 = makeLabel(GroupBox1, "Label4", QStringLiteral("Electrodes"), QRect(64, 30, 70, 16),
                       SpinEdit1);
    CheckBox1 = new QCheckBox(QStringLiteral("Electrodes On/Off"), GroupBox1);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(140, 28, 150, 20);

    Button1 = new QPushButton(QStringLiteral("&Close"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button1->setGeometry(322, 268, 90, 28);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // The polling period is 500 ms. FormActivate starts the timer, and FormDeactivate and
    // detachPortDriver stop it.
    Timer1->setInterval(500);
}

void TDevice::connectEvents() {
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
    connect(TabControl1, &QTabBar::currentChanged, this, [this] { TabControl1Change(); });
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { ComboBox1Change(); });
    connect(ComboBox3, &QComboBox::currentIndexChanged, this, [this] { ComboBox3Change(); });
    connect(ComboBox4, &QComboBox::currentIndexChanged, this, [this] { ComboBox4Change(); });
    // Typing an LPT3 address goes through the same handler as the list, so the port is retargeted
    // while the text is being typed.
    connect(Edit3, &QLineEdit::textChanged, this, [this] { ComboBox4Change(); });
    connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    connect(Edit2, &QLineEdit::textChanged, this, [this] { Edit2Change(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
    // A new electrode count is sent straight away: with the box checked, CheckBox1Click sends the
    // switch-on command again with the new count.
    connect(SpinEdit1, &SpinEdit::changed, this, [this] { CheckBox1Click(); });
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
}

void TDevice::showDriver() {
    IoPortDriver* d = context_.portDriver;
    // The background is amber both when there is no driver and when the driver is simulated, and
    // green only for real instruments. The driver's note, if any, is added after its detail text.
    QPalette p = DriverLabel->palette();
    DriverLabel->setAutoFillBackground(true);
    if (!d) {
        DriverLabel->setText(QStringLiteral("No port driver"));
        DriverDetail->setText(QString());
        p.setColor(QPalette::Window, QColor(255, 200, 120));
    } else {
        DriverLabel->setText(d->statusText());
        QString detail = d->detailText();
        if (!d->note().isEmpty())
            detail += u' ' + d->note();
        DriverDetail->setText(detail);
        // Simulated data must never pass for a measurement: amber for the bench.
        p.setColor(QPalette::Window,
                   d->isSimulated() ? QColor(255, 200, 120) : QColor(192, 220, 192));
    }
    DriverLabel->setPalette(p);
}

int TDevice::selectedRange() const {
    // Any index other than 1, including -1 for an empty list, selects range 0.
    return ComboBox3->currentIndex() == 1 ? 1 : 0;
}

bool TDevice::DeviceTest() {
    // Both tests run even when the meter fails, so both status labels are always refreshed.
    const bool m = driver_.CMTRTest();
    Label16->setText(m ? kOk : kNotReady);
    const bool t = driver_.TimerTest();
    Label18->setText(t ? kOk : kNotReady);
    return m && t;
}

bool TDevice::event(QEvent* e) {
    // The dialog is left when another window of this program becomes active.
    // While the operator works in another program it stays this program's
    // active window: the live test goes on and the electrodes stay as they are.
    if (e->type() == QEvent::WindowActivate)
        FormActivate();
    else if (e->type() == QEvent::WindowDeactivate && QApplication::activeWindow())
        FormDeactivate();
    return QDialog::event(e);
}

void TDevice::hideEvent(QHideEvent* e) {
    // Closing the dialog always ends the live test, whether or not the
    // platform reports the deactivation.
    FormDeactivate();
    QDialog::hideEvent(e);
}

void TDevice::FormActivate() {
    showDriver();
    Timer1->start();
}

void TDevice::FormDeactivate() {
    // The off command is sent even when the electrodes are already off, because CheckBox1Click is
    // called without checking.
    Timer1->stop();
    CheckBox1->setChecked(false);
    CheckBox1Click();
}

void TDevice::TabControl1Change() {
    // An index of 2 or -1 hides both panels.
    const int tab = TabControl1->currentIndex();
    Panel1->setVisible(tab == 0);
    Panel2->setVisible(tab == 1);
}

void TDevice::switchOffBeforeRetargeting() {
    // The electrodes must go off at the meter that has them on: once the
    // model or the port has changed, the off command would reach another one.
    if (!CheckBox1->isChecked())
        return;
    // Callers run this before they assign the new MeterModel or DataPort, so the off command still
    // reaches the old target.
    driver_.CMTROff();
    CheckBox1->setChecked(false);
}

void TDevice::ComboBox1Change() {
    // The electrodes are switched off only on a real change of model. During construction
    // MeterModel already equals the index, so nothing is switched off there.
    if (ComboBox1->currentIndex() != driver_.MeterModel)
        switchOffBeforeRetargeting();
    driver_.MeterModel = ComboBox1->currentIndex();
    // The factors carry the model's scale: derive them for the model chosen now,
    // or the readings would keep the previous model's scale.
    driver_.deriveFactors();
    // Model 0 allows 4 electrodes and models 1 and 2 allow 3. Any other index, e.g. -1, leaves
    // both limits as they are. The main window's control is limited too once setContext has
    // supplied it.
    int most = 0;
    if (driver_.MeterModel == 0)
        most = 4;
    else if (driver_.MeterModel == 1 || driver_.MeterModel == 2)
        most = 3;
    if (most == 0)
        return;
    SpinEdit1->setMaximum(most);
    if (context_.electrodes)
        context_.electrodes->setMaximum(most);
}

void TDevice::ComboBox3Change() {
    const std::size_t r = static_cast<std::size_t>(selectedRange());
    // The texts of the range go in without echoing back into the other range.
    const QString zero = driver_.CMTRZeroText[r];
    const QString lsb = driver_.CMTRLSBText[r];
    Edit1->setText(zero);
    Edit2->setText(lsb);
    // With the electrodes on, this sends the switch-on command again for the newly selected range.
    CheckBox1Click();
}

void TDevice::ComboBox4Change() {
    const int selection = ComboBox4->currentIndex();
    // typedDataPort is given the current port as the value to fall back on. The electrodes are
    // switched off only when the port really changes.
    const std::uint16_t port =
        port_selection::typedDataPort(selection, Edit3->text(), driver_.DataPort);
    if (port != driver_.DataPort)
        switchOffBeforeRetargeting();
    driver_.DataPort = port;
    driver_.ControlPort = port_selection::controlPortOf(driver_.DataPort);
    // A selection of -1 leaves the edit's visibility as it is.
    if (selection >= 0)
        Edit3->setVisible(selection == port_selection::kLpt3);
}

void TDevice::Edit1Change() {
    // The text is stored exactly as typed, in the slot of the selected range, and deriveZeros then
    // works out the values from the texts.
    driver_.CMTRZeroText[static_cast<std::size_t>(selectedRange())] = Edit1->text();
    driver_.deriveZeros();
}

void TDevice::Edit2Change() {
    driver_.CMTRLSBText[static_cast<std::size_t>(selectedRange())] = Edit2->text();
    driver_.deriveFactors();
}

// On Measured, the ratio is written into Edit1 with 4 decimals. Edit1's textChanged signal then
// stores it for the selected range and derives the zeros again. NotApplicable only clears the
// message.
void TDevice::Button2Click() {
    const InstrumentDriver::ZeroReading z = driver_.measureZero();
    switch (z.outcome) {
    case InstrumentDriver::ZeroOutcome::NotApplicable:
        ZeroMessage->clear();
        break;
    case InstrumentDriver::ZeroOutcome::NoReading:
        ZeroMessage->setText(QStringLiteral("The meter gave no reading: zero unchanged."));
        break;
    case InstrumentDriver::ZeroOutcome::Measured:
        ZeroMessage->clear();
        Edit1->setText(fixedText(z.ratio, 4));
        break;
    }
}

// The clamp fits the electrode count into a uint8, and the spin box's range of 2 to 4 already
// keeps it inside that. The selected range is passed along with it, and the last argument is 0.0.
void TDevice::CheckBox1Click() {
    if (CheckBox1->isChecked())
        driver_.CMTROn(static_cast<std::uint8_t>(std::clamp(SpinEdit1->value(), 0, 255)),
                       static_cast<std::uint8_t>(selectedRange()), 0.0);
    else
        driver_.CMTROff();
}

void TDevice::Timer1Timer() {
    DeviceTest();
    showDriver();
    if (!CheckBox1->isChecked())
        return;
    // The reading is divided by the unit factor. Without a unit factor it is divided by 1e-9, so a
    // reading of 4.7e-9 shows as "4.700 nF". With CapUnitFactor 1e-12 and CapDecimals 1, the same
    // reading shows as "4700.00" followed by the unit list's current text.
    const double c = driver_.CMTRGetCapacitance();
    const GraphScale* s = context_.scale;
    // Before the main window has computed its axes there is no unit factor: nF then.
    const bool haveUnit = s && s->CapUnitFactor > 0 && context_.unitBox;
    const double factor = haveUnit ? s->CapUnitFactor : 1e-9;
    const int decimals = haveUnit ? s->CapDecimals + 1 : 3;
    const QString unit = haveUnit ? context_.unitBox->currentText() : QStringLiteral("nF");
    Panel3->setText(fixedText(c / factor, decimals) + u' ' + unit);
}
