/*
 * Builds the device test and calibration dialog at fixed pixel places, fills it from the settings
 * document, and keeps an InstrumentDriver in step with the controls. Calibration texts are taken
 * per charging-current range through the calibration readers. A refused text is marked in its
 * edit, while driver_ keeps the text taken last. A live-test timer runs while the window is
 * active; it re-tests meter and timer and shows the capacitance while the electrodes are on.
 * Closing writes the dialog's keys and the port keys back to the settings file, and destruction
 * writes the port keys.
 */
#include "instrument/device_dialog.h"

#include "core/field_texts.h"
#include "core/fixed_notation.h"
#include "core/profile_file.h"
#include "core/settings_keys.h"
#include "graph/graph_scale.h"
#include "instrument/calibration_fields.h"
#include "instrument/device_texts.h"
#include "instrument/port_driver.h"
#include "instrument/port_selection.h"
#include "widgets/colored_background.h"
#include "widgets/design_scale.h"
#include "widgets/field_marks.h"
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

// Creates a label at a fixed place; a buddy lets the label's mnemonic move focus to that control.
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

// The controls must exist before the settings fill them. connectEvents comes last so that filling
// the controls fires none of the change handlers.
DeviceDialog::DeviceDialog(const QString& settingsPath, const ProfileDocument& ini, QWidget* parent)
    : QDialog(parent), settingsPath_(settingsPath) {
    setObjectName(QStringLiteral("Device"));
    setWindowTitle(tr("Measurement device test & calibration"));
    buildControls();

    // 1. The settings, in their order, without change events; then the port.
    for (std::size_t r = 0; r < 2; ++r) {
        // Absent keys fall back to an offset of 0 and a factor of 1 for each range.
        driver_.meterZeroText[r] = ini.readString(
            DeviceSetupKeys::kSection, DeviceSetupKeys::kMeterZero[r], QStringLiteral("0"));
        driver_.meterFactorText[r] = ini.readString(
            DeviceSetupKeys::kSection, DeviceSetupKeys::kMeterFactor[r], QStringLiteral("1"));
    }
    driver_.dacZeroText =
        ini.readString(DeviceSetupKeys::kSection, DeviceSetupKeys::kDacZero, QStringLiteral("0"));
    driver_.dacLsbText =
        ini.readString(DeviceSetupKeys::kSection, DeviceSetupKeys::kDacFactor, QStringLiteral("1"));
    meterBox->setCurrentIndex(
        ini.readInteger(DeviceSetupKeys::kSection, DeviceSetupKeys::kMeter, 0));
    // The model read goes straight into driver_, so the later applyMeterModel sees no change of
    // model and sends no off command.
    driver_.meterModel = meterBox->currentIndex();
    timerBox->setCurrentIndex(
        ini.readInteger(DeviceSetupKeys::kSection, DeviceSetupKeys::kTimer, 0));
    lpt3AddressEdit->setText(port_selection::storedLpt3Text(ini));
    portBox->setCurrentIndex(port_selection::storedSelection(ini));
    // The stored selection and LPT3 text choose the startup port; the driver's current data port
    // is the fallback.
    driver_.dataPort = port_selection::startupDataPort(portBox->currentIndex(),
                                                       lpt3AddressEdit->text(), driver_.dataPort);
    driver_.controlPort = port_selection::controlPortOf(driver_.dataPort);
    // The address field shows only while LPT3 is chosen.
    lpt3AddressEdit->setVisible(portBox->currentIndex() == port_selection::kLpt3);
    markLpt3Address();

    // 2.-6. Calibration texts of range 0 (the meter goes off), derived values,
    // the first tab, the electrode limits.
    applyChargingCurrent();
    // By now the range's texts are in the edits and driver_. Unchecked electrodes have sent the
    // meter off, and the converter values are derived from the texts read above.
    driver_.deriveDac();
    pageTabs->setCurrentIndex(0);
    showSelectedPage();
    applyMeterModel();
    showDriver();

    connectEvents();
}

DeviceDialog::~DeviceDialog() {
    // Only the port keys are written here; the dialog's keys are written by done() when the dialog
    // closes.
    if (!settingsFileLeftAlone_)
        saveSettingsFile(false);
}

// The port keys live in the general setup section, not in the device section.
void DeviceDialog::writePortSettings(ProfileDocument& ini) const {
    ini.writeInteger(SetupKeys::kSection, SetupKeys::kLptPort, portBox->currentIndex());
    ini.writeString(SetupKeys::kSection, SetupKeys::kLpt3Address, lpt3AddressEdit->text());
}

// The port keys, and with them the dialog's own keys when asked, through the
// safe writer. A file that could not be read is left as it is: writing it
// would lose what it holds beyond these keys.
void DeviceDialog::saveSettingsFile(bool withDialogKeys) const {
    QString message;
    ProfileDocument ini = ProfileDocument::load(settingsPath_, &message);
    // A load that reports a message may not hold the whole file, so nothing is written and the
    // message is shown instead.
    if (!message.isEmpty()) {
        message += tr("\nThe settings file is left as it is.");
    } else {
        if (withDialogKeys)
            writeSettings(ini);
        writePortSettings(ini);
        // A successful save returns at once. A failed one falls through with the message that save
        // filled in.
        if (ini.save(settingsPath_, &message))
            return;
    }
    // Errors go to the context's handler when one is set, otherwise to a parentless modal critical
    // box.
    if (context_.showError)
        context_.showError(message);
    else
        QMessageBox::critical(nullptr, QStringLiteral("Morvane"), message);
}

void DeviceDialog::done(int result) {
    // The base class runs first, hiding the dialog and thereby ending the live test before the
    // keys are written.
    QDialog::done(result);
    // A calibration made here survives a crash of the program: the dialog's
    // keys are in the settings file once it closes, not only at the end.
    if (!settingsFileLeftAlone_)
        saveSettingsFile(true);
}

// Writes the zeros of both ranges, then the factors of both ranges, from driver_'s texts in force
// rather than from the edits, so a refused text in an edit is never saved.
void DeviceDialog::writeSettings(ProfileDocument& ini) const {
    ini.writeInteger(DeviceSetupKeys::kSection, DeviceSetupKeys::kMeter, meterBox->currentIndex());
    ini.writeInteger(DeviceSetupKeys::kSection, DeviceSetupKeys::kTimer, timerBox->currentIndex());
    for (std::size_t r = 0; r < 2; ++r)
        ini.writeString(DeviceSetupKeys::kSection, DeviceSetupKeys::kMeterZero[r],
                        driver_.meterZeroText[r]);
    for (std::size_t r = 0; r < 2; ++r)
        ini.writeString(DeviceSetupKeys::kSection, DeviceSetupKeys::kMeterFactor[r],
                        driver_.meterFactorText[r]);
    ini.writeString(DeviceSetupKeys::kSection, DeviceSetupKeys::kDacZero, driver_.dacZeroText);
    ini.writeString(DeviceSetupKeys::kSection, DeviceSetupKeys::kDacFactor, driver_.dacLsbText);
}

void DeviceDialog::setContext(const DeviceContext& context) {
    context_ = context;
    driver_.setPortDriver(context.portDriver);
    // The model is applied again so that the context's electrode control gets the model's maximum.
    // switchElectrodes then sends its command through the new port driver.
    applyMeterModel();
    switchElectrodes(); // unchecked: the meter is switched off
    showDriver();
}

void DeviceDialog::detachPortDriver() {
    // The timer stops first, so no refresh can reach the driver being removed.
    liveTestTimer->stop();
    context_.portDriver = nullptr;
    driver_.setPortDriver(nullptr);
}

void DeviceDialog::buildControls() {
    // The refusal label at y 316 lies below this fixed height until execForRefusedRun enlarges the
    // dialog.
    setFixedSize(420, 318);

    runRefusalLabel =
        makeValueLabel(this, "RunRefusal", QString(), tr("Run refused"), QRect(8, 316, 404, 48));
    runRefusalLabel->setWordWrap(true);
    runRefusalLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont strong = runRefusalLabel->font();
    strong.setBold(true);
    runRefusalLabel->setFont(strong);
    runRefusalLabel->hide();

    driverLabel =
        makeValueLabel(this, "DriverLabel", QString(), tr("Instruments"), QRect(8, 6, 404, 24));
    driverLabel->setAlignment(Qt::AlignCenter);
    QFont bold = driverLabel->font();
    bold.setBold(true);
    driverLabel->setFont(bold);

    pageTabs = new QTabBar(this);
    pageTabs->setObjectName(QStringLiteral("TabControl1"));
    pageTabs->addTab(tr("Device test"));
    pageTabs->addTab(tr("Capacitance"));
    pageTabs->addTab(tr("Potential"));
    pageTabs->setGeometry(8, 34, 404, 26);

    deviceTestPage = new QFrame(this);
    deviceTestPage->setObjectName(QStringLiteral("Panel1"));
    deviceTestPage->setFrameShape(QFrame::StyledPanel);
    deviceTestPage->setGeometry(8, 60, 404, 176);
    portBox = makeList(deviceTestPage, "ComboBox4",
                       {QStringLiteral("LPT1"), QStringLiteral("LPT2"), QStringLiteral("LPT3")},
                       tr("Communication port"), QRect(150, 8, 90, 24));
    portLabel = makeLabel(deviceTestPage, "Label5", tr("Communication port"), QRect(8, 12, 140, 16),
                          portBox);
    lpt3AddressEdit = makeEdit(deviceTestPage, "Edit3", tr("LPT3 address"), QRect(248, 8, 90, 24));
    meterBox = makeList(
        deviceTestPage, "ComboBox1",
        {QStringLiteral("VX-610, BQ-375"), QStringLiteral("VX-420"), QStringLiteral("VX-530")},
        tr("Capacitance meter"), QRect(150, 40, 150, 24));
    meterLabel = makeLabel(deviceTestPage, "Label15", tr("Capacitance meter"),
                           QRect(8, 44, 140, 16), meterBox);
    meterStatusLabel = makeValueLabel(deviceTestPage, "Label16", tr("testing"), tr("Meter status"),
                                      QRect(310, 44, 88, 16));
    timerBox = makeList(deviceTestPage, "ComboBox2", {QStringLiteral("PQ-905")},
                        tr("Programmable timer"), QRect(150, 72, 150, 24));
    timerLabel = makeLabel(deviceTestPage, "Label17", tr("Programmable timer"),
                           QRect(8, 76, 140, 16), timerBox);
    timerStatusLabel = makeValueLabel(deviceTestPage, "Label18", tr("testing"), tr("Timer status"),
                                      QRect(310, 76, 88, 16));
    driverDetailLabel = makeValueLabel(deviceTestPage, "DriverDetail", QString(), tr("Port driver"),
                                       QRect(8, 104, 388, 66));
    driverDetailLabel->setWordWrap(true);
    driverDetailLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    capacitancePage = new QFrame(this);
    capacitancePage->setObjectName(QStringLiteral("Panel2"));
    capacitancePage->setFrameShape(QFrame::StyledPanel);
    capacitancePage->setGeometry(8, 60, 404, 176);
    chargingCurrentBox =
        makeList(capacitancePage, "ComboBox3", {chargingCurrentName(0), chargingCurrentName(1)},
                 tr("Charging current"), QRect(150, 8, 160, 24));
    chargingCurrentLabel = makeLabel(capacitancePage, "Label1", tr("Charging current"),
                                     QRect(8, 12, 140, 16), chargingCurrentBox);
    zeroEdit = makeEdit(capacitancePage, "Edit1", tr("Zero"), QRect(150, 40, 100, 24));
    zeroLabel = makeLabel(capacitancePage, "Label2", tr("Zero (0 .. 100)"), QRect(8, 44, 140, 16),
                          zeroEdit);
    factorEdit = makeEdit(capacitancePage, "Edit2", tr("Factor"), QRect(150, 72, 100, 24));
    factorLabel = makeLabel(capacitancePage, "Label3", tr("Factor (0.5 .. 2.0)"),
                            QRect(8, 76, 140, 16), factorEdit);
    setZeroButton = new QPushButton(tr("Set zero"), capacitancePage);
    setZeroButton->setObjectName(QStringLiteral("Button2"));
    setZeroButton->setAutoDefault(false);
    setZeroButton->setGeometry(260, 40, 100, 26);
    zeroMessageLabel = makeValueLabel(capacitancePage, "ZeroMessage", QString(), tr("Set zero"),
                                      QRect(260, 70, 140, 32));
    zeroMessageLabel->setWordWrap(true);
    capacitanceReading = makeValueLabel(capacitancePage, "Panel3", tr("Capacitance"),
                                        tr("Capacitance reading"), QRect(8, 110, 388, 40));
    capacitanceReading->setAlignment(Qt::AlignCenter);
    capacitanceReading->setFrameShape(QFrame::Panel);
    capacitanceReading->setFrameShadow(QFrame::Sunken);
    setColoredBackground(capacitanceReading, QColor(192, 220, 192));

    electrodesBox = new QGroupBox(tr(" Electrodes "), this);
    electrodesBox->setObjectName(QStringLiteral("GroupBox1"));
    electrodesBox->setGeometry(8, 244, 300, 64);
    electrodesEdit = new SpinEdit(electrodesBox);
    electrodesEdit->setObjectName(QStringLiteral("SpinEdit1"));
    electrodesEdit->setAccessibleName(tr("Electrodes"));
    electrodesEdit->setRange(2, 4);
    electrodesEdit->setValue(2);
    electrodesEdit->setGeometry(8, 26, 50, 24);
    electrodesLabel =
        makeLabel(electrodesBox, "Label4", tr("Electrodes"), QRect(64, 30, 70, 16), electrodesEdit);
    electrodesOnCheck = new QCheckBox(tr("Electrodes On/Off"), electrodesBox);
    electrodesOnCheck->setObjectName(QStringLiteral("CheckBox1"));
    electrodesOnCheck->setGeometry(140, 28, 150, 20);

    closeButton = new QPushButton(tr("&Close"), this);
    closeButton->setObjectName(QStringLiteral("Button1"));
    closeButton->setDefault(true);
    closeButton->setGeometry(322, 268, 90, 28);

    liveTestTimer = new QTimer(this);
    liveTestTimer->setObjectName(QStringLiteral("Timer1"));
    // While running, each 500 ms timeout calls refreshLiveTest.
    liveTestTimer->setInterval(500);
}

void DeviceDialog::connectEvents() {
    // QDialog::reject ends in done(), so closing with this button also saves the keys.
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(pageTabs, &QTabBar::currentChanged, this, [this] { showSelectedPage(); });
    connect(meterBox, &QComboBox::currentIndexChanged, this, [this] { applyMeterModel(); });
    connect(chargingCurrentBox, &QComboBox::currentIndexChanged, this,
            [this] { applyChargingCurrent(); });
    connect(portBox, &QComboBox::currentIndexChanged, this, [this] { applyPortSelection(); });
    // Both the port list and the typed address can change the port in use.
    connect(lpt3AddressEdit, &QLineEdit::textChanged, this, [this] { applyPortSelection(); });
    connect(zeroEdit, &QLineEdit::textChanged, this, [this] { applyZeroText(); });
    connect(factorEdit, &QLineEdit::textChanged, this, [this] { applyFactorText(); });
    connect(setZeroButton, &QPushButton::clicked, this, [this] { setZero(); });
    connect(electrodesOnCheck, &QCheckBox::clicked, this, [this] { switchElectrodes(); });
    connect(electrodesEdit, &SpinEdit::changed, this, [this] { switchElectrodes(); });
    connect(liveTestTimer, &QTimer::timeout, this, [this] { refreshLiveTest(); });
}

void DeviceDialog::showDriver() {
    IoPortDriver* d = context_.portDriver;
    // Without a port driver the label turns amber and the detail text is emptied.
    if (!d) {
        driverLabel->setText(tr("No port driver"));
        driverDetailLabel->setText(QString());
        setColoredBackground(driverLabel, QColor(255, 200, 120));
    } else {
        driverLabel->setText(portDriverStatusText(*d));
        driverDetailLabel->setText(portDriverDetailText(*d));
        // Simulated data must never pass for a measurement: amber for the bench.
        setColoredBackground(driverLabel,
                             d->isSimulated() ? QColor(255, 200, 120) : QColor(192, 220, 192));
    }
}

// Shows the refusal with the statuses checkInstruments set last and opens the device test page. It
// runs the dialog modally at a height that leaves room for the message, then restores the label
// and the size.
int DeviceDialog::execForRefusedRun() {
    runRefusalLabel->setText(
        tr("The run did not start: the instrument test failed (capacitance meter: "
           "%1, timer: %2). Check that the instruments are switched on and connected "
           "to this port, then close this window and press Run again.")
            .arg(meterStatusLabel->text(), timerStatusLabel->text()));
    pageTabs->setCurrentIndex(0);
    // The message gets room of its own below the pages.
    const QSize plain = size();
    // A 318-pixel dialog becomes 318 + 48 + the scaled 4-pixel gap high.
    setFixedSize(plain.width(), plain.height() + runRefusalLabel->height() + scaledDesign(4));
    runRefusalLabel->show();
    const int result = exec();
    runRefusalLabel->hide();
    setFixedSize(plain);
    return result;
}

// Any index other than 1, including -1 for an empty selection, means range 0.
int DeviceDialog::selectedRange() const {
    return chargingCurrentBox->currentIndex() == 1 ? 1 : 0;
}

bool DeviceDialog::checkInstruments() {
    // Both tests always run, so both status labels are refreshed even when the meter fails.
    const bool m = driver_.meterTest();
    meterStatusLabel->setText(m ? tr("OK") : tr("not ready"));
    const bool t = driver_.timerTest();
    timerStatusLabel->setText(t ? tr("OK") : tr("not ready"));
    return m && t;
}

// Activation starts the live test. Deactivation ends it only when another window of this program
// is active, since activeWindow is null when the operator has switched to another program.
bool DeviceDialog::event(QEvent* e) {
    // The dialog is left when another window of this program becomes active.
    // While the operator works in another program it stays this program's
    // active window: the live test goes on and the electrodes stay as they are.
    if (e->type() == QEvent::WindowActivate)
        startLiveTest();
    else if (e->type() == QEvent::WindowDeactivate && QApplication::activeWindow())
        endLiveTest();
    return QDialog::event(e);
}

void DeviceDialog::hideEvent(QHideEvent* e) {
    // Closing the dialog always ends the live test, whether or not the
    // platform reports the deactivation.
    endLiveTest();
    QDialog::hideEvent(e);
}

// The driver display is refreshed at once, before the timer's first tick 500 ms later.
void DeviceDialog::startLiveTest() {
    showDriver();
    liveTestTimer->start();
}

// Leaving the dialog unchecks the electrodes and sends the meter off, so they are never left on
// unattended.
void DeviceDialog::endLiveTest() {
    liveTestTimer->stop();
    electrodesOnCheck->setChecked(false);
    switchElectrodes();
}

// The Potential tab has no page of its own: with it selected, both pages are hidden.
void DeviceDialog::showSelectedPage() {
    const int tab = pageTabs->currentIndex();
    deviceTestPage->setVisible(tab == 0);
    capacitancePage->setVisible(tab == 1);
}

// Callers invoke this before they update driver_'s model or port, so meterOff still reaches the
// old target.
void DeviceDialog::switchOffBeforeRetargeting() {
    // The electrodes must go off at the meter that has them on: once the
    // model or the port has changed, the off command would reach another one.
    if (!electrodesOnCheck->isChecked())
        return;
    driver_.meterOff();
    electrodesOnCheck->setChecked(false);
}

// A change of model is detected against driver_.meterModel, which also keeps the no-change case
// from switching anything off.
void DeviceDialog::applyMeterModel() {
    if (meterBox->currentIndex() != driver_.meterModel)
        switchOffBeforeRetargeting();
    driver_.meterModel = meterBox->currentIndex();
    // The factors carry the model's scale: derive them for the model chosen now,
    // or the readings would keep the previous model's scale.
    driver_.deriveFactors();
    // Model 0 allows at most 4 electrodes, models 1 and 2 allow 3, and any other index leaves both
    // maxima unchanged.
    int most = 0;
    if (driver_.meterModel == 0)
        most = 4;
    else if (driver_.meterModel == 1 || driver_.meterModel == 2)
        most = 3;
    if (most == 0)
        return;
    electrodesEdit->setMaximum(most);
    // The context's electrode control may be absent; only then is it left alone.
    if (context_.electrodes)
        context_.electrodes->setMaximum(most);
}

void DeviceDialog::applyChargingCurrent() {
    const std::size_t r = static_cast<std::size_t>(selectedRange());
    // The texts of the range go in without echoing back into the other range.
    const QString zero = driver_.meterZeroText[r];
    const QString lsb = driver_.meterFactorText[r];
    // Once events are connected, setting the edits fires the text handlers, which take these texts
    // back into the same range. The explicit calls below also cover texts that did not change and
    // so fired nothing.
    zeroEdit->setText(zero);
    factorEdit->setText(lsb);
    // The marks follow the range shown, even where its texts read the same.
    applyZeroText();
    applyFactorText();
    // With the electrodes on, meterOn is sent again with the newly chosen range.
    switchElectrodes();
}

void DeviceDialog::applyPortSelection() {
    const int selection = portBox->currentIndex();
    // typedDataPort gives the port for the selection and typed address, with the driver's current
    // port as fallback.
    const std::uint16_t port =
        port_selection::typedDataPort(selection, lpt3AddressEdit->text(), driver_.dataPort);
    if (port != driver_.dataPort)
        switchOffBeforeRetargeting();
    driver_.dataPort = port;
    driver_.controlPort = port_selection::controlPortOf(driver_.dataPort);
    // While the list has no selection (-1), the field's visibility is left as it is.
    if (selection >= 0)
        lpt3AddressEdit->setVisible(selection == port_selection::kLpt3);
    markLpt3Address();
}

void DeviceDialog::markLpt3Address() {
    // Only the third port takes its address from the field.
    const QString text = lpt3AddressEdit->text();
    // For LPT1 and LPT2 an empty reading counts as in force, so the field shows plain.
    const FieldReading reading = portBox->currentIndex() == port_selection::kLpt3
                                     ? readLpt3AddressText(text, driver_.dataPort)
                                     : FieldReading{};
    showFieldLook(lpt3AddressEdit, reading.inForce ? FieldLook::Plain : FieldLook::NotInForce,
                  fieldFaultHint(text, reading));
}

void DeviceDialog::applyZeroText() {
    // The reference points into driver_ at the range shown, so a text that is taken replaces that
    // range's stored text.
    QString& inForce = driver_.meterZeroText[static_cast<std::size_t>(selectedRange())];
    takeCalibrationText(zeroEdit, CalibrationField::Zero, inForce);
    driver_.deriveZeros();
}

void DeviceDialog::applyFactorText() {
    QString& inForce = driver_.meterFactorText[static_cast<std::size_t>(selectedRange())];
    takeCalibrationText(factorEdit, CalibrationField::Factor, inForce);
    driver_.deriveFactors();
}

void DeviceDialog::takeCalibrationText(QLineEdit* edit, CalibrationField field, QString& inForce) {
    const QString text = edit->text();
    const FieldReading reading = readCalibrationText(field, text, inForce);
    showFieldLook(edit, reading.inForce ? FieldLook::Plain : FieldLook::NotInForce,
                  fieldFaultHint(text, reading));
    // A refused text leaves inForce unchanged, so the following derivation still uses the text
    // taken last.
    if (reading.inForce)
        inForce = text;
}

void DeviceDialog::setZero() {
    const InstrumentDriver::ZeroReading z = driver_.measureZero();
    switch (z.outcome) {
    case InstrumentDriver::ZeroOutcome::NotApplicable:
        zeroMessageLabel->clear();
        break;
    case InstrumentDriver::ZeroOutcome::NoReading:
        zeroMessageLabel->setText(tr("The meter gave no reading: zero unchanged."));
        break;
    case InstrumentDriver::ZeroOutcome::Measured:
        zeroMessageLabel->clear();
        // The measured ratio goes into the zero edit with 4 decimals. The edit's textChanged
        // handler then takes it like typed text, limits included.
        zeroEdit->setText(fixedText(z.ratio, 4));
        break;
    }
}

void DeviceDialog::switchElectrodes() {
    // The spin value is clamped into 0..255 before it is narrowed to a byte, and the range goes as
    // 0 or 1.
    if (electrodesOnCheck->isChecked())
        driver_.meterOn(static_cast<std::uint8_t>(std::clamp(electrodesEdit->value(), 0, 255)),
                        static_cast<std::uint8_t>(selectedRange()), 0.0);
    else
        driver_.meterOff();
}

// Each tick re-tests the instruments and the driver display. The capacitance is read only while
// the electrodes are on.
void DeviceDialog::refreshLiveTest() {
    checkInstruments();
    showDriver();
    if (!electrodesOnCheck->isChecked())
        return;
    const double c = driver_.meterCapacitance();
    const GraphScale* s = context_.scale;
    // Before the main window has computed its axes there is no unit factor: nF then.
    const bool haveUnit = s && s->capUnitFactor > 0 && context_.unitBox;
    // With a unit factor of 1e-12 and 1 scale decimal, 4.7e-10 F shows as 470.00 in the unit box's
    // unit. Without a unit factor the same value shows as 0.470 nF.
    const double factor = haveUnit ? s->capUnitFactor : 1e-9;
    const int decimals = haveUnit ? s->capDecimals + 1 : 3;
    const QString unit = haveUnit ? context_.unitBox->currentText() : QStringLiteral("nF");
    capacitanceReading->setText(fixedText(c / factor, decimals) + u' ' + unit);
}
