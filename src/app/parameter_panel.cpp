/*
 * Builds the main window's left-hand panel on a 201 by 591 design grid and keeps its numeric
 * fields marked against the measurement state. The constructor fills the group boxes in a fixed
 * order, placing each box through Anchors and its fields at design coordinates inside it, and
 * scales the finished tree last. refreshFieldMarks reads each numeric field with readField under
 * the current unit choices and locks the run-defining ones while measuring. It gives each field
 * one look and one hint, and shows a planned length only when runFieldsInForce holds.
 */
#include "app/parameter_panel.h"
#include "app/run_messages.h"

#include "core/number_reader.h"
#include "graph/axis_scale.h"
#include "graph/curve_plot.h"
#include "measurement/measurement_state.h"
#include "measurement/run_timeline.h"
#include "measurement/sweep_program.h"
#include "widgets/anchors.h"
#include "widgets/design_scale.h"
#include "widgets/field_marks.h"
#include "widgets/hints.h"
#include "widgets/radio_group.h"
#include "widgets/spin_edit.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <iterator>

namespace {

// The panel's design size, which the places of its group boxes refer to.
constexpr QSize kPanelDesign(201, 591);

// Three columns inside a group box 185 wide, and the height of a field.
constexpr int kColumnA = 8, kColumnB = 64, kColumnC = 120, kWidthAB = 52, kWidthC = 57,
              kFieldHeight = 22;

// A field without a label of its own, or whose label is not unique in the
// window, is named for the screen reader.
QLineEdit* makeEdit(QWidget* parent, const char* name, const QString& readable) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setAccessibleName(readable);
    return e;
}

// A drop-down list announces its current item as its name: its readable
// name is its description too.
QComboBox* makeList(QWidget* parent, const char* name, const QStringList& items,
                    const QString& readable) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->addItems(items);
    // No item is chosen at first, so the list shows blank until an index is set.
    c->setCurrentIndex(-1);
    c->setAccessibleName(readable);
    c->setAccessibleDescription(readable);
    return c;
}

QLabel* makeLabel(QWidget* parent, const QString& text, QRect r, QWidget* buddy = nullptr) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(r);
    // Labels without a buddy, such as Differ, Min and Max, caption fields that carry their own
    // readable names from makeEdit.
    if (buddy)
        l->setBuddy(buddy);
    return l;
}

QGroupBox* makeGroupBox(QWidget* panel, Anchors& anchors, const char* name, const QString& caption,
                        QRect r, int edges = Anchors::Left | Anchors::Top) {
    auto* g = new QGroupBox(caption, panel);
    g->setObjectName(QString::fromLatin1(name));
    // The box's design rectangle and anchored edges go to Anchors; of the boxes made here, only
    // the information box adds Bottom.
    anchors.place(g, r, edges);
    return g;
}

SpinEdit* makeSpinEdit(QWidget* parent, const char* name, const QString& readable, int min, int max,
                       int value) {
    auto* s = new SpinEdit(parent);
    s->setObjectName(QString::fromLatin1(name));
    s->setAccessibleName(readable);
    s->setRange(min, max);
    s->setValue(value);
    return s;
}

QString fixedDuringRunHint() {
    // A free function has no tr(), so the class's translation context is named outright and the
    // text is translated with the panel's own strings.
    return QCoreApplication::translate("ParameterPanel",
                                       "Fixed while a run is in progress: the run measures with "
                                       "the value it started with.");
}

// Six fields define a run and are locked while one is measured; runFieldsInForce checks five of
// them, all but QuietTime.
bool definesRun(NumericField field) {
    switch (field) {
    case NumericField::PotMin:
    case NumericField::PotMax:
    case NumericField::SweepSpeed:
    case NumericField::PotentialStep:
    case NumericField::Cycles:
    case NumericField::QuietTime:
        return true;
    default:
        return false;
    }
}

} // namespace

ParameterPanel::ParameterPanel(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("Panel1"));
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    resize(kPanelDesign);
    auto* anchors = new Anchors(this, kPanelDesign);
    // Qt's default tab order follows creation order, so focus runs from the axis box down through
    // the sweep, the graph choice and the options.
    createAxisBox(*anchors);
    createSweepBoxes(*anchors);
    createGraphChoice(*anchors);
    createOptionsAndInformation(*anchors);
    // On the design grid grown with the desktop's font, like every window.
    scaleDesignGeometry(this);
}

void ParameterPanel::createAxisBox(Anchors& anchors) {
    capacitanceAxisBox =
        makeGroupBox(this, anchors, "GroupBox1", tr(" Capacitance axis "), QRect(8, 4, 185, 105));
    QGroupBox* box = capacitanceAxisBox;

    capMinEdit = makeEdit(box, "CurrMinEdit", tr("Capacitance axis min"));
    capMinEdit->setGeometry(kColumnA, 18, kWidthAB, kFieldHeight);
    capMaxEdit = makeEdit(box, "CurrMaxEdit", tr("Capacitance axis max"));
    capMaxEdit->setGeometry(kColumnB, 18, kWidthAB, kFieldHeight);
    // The field readings get this list's current text as context, while axisControls hands on its
    // index.
    capacitanceUnitBox = makeList(box, "CurrUnitBox",
                                  {QStringLiteral("pF"), QStringLiteral("nF"), QStringLiteral("uF"),
                                   QStringLiteral("mF"), QStringLiteral("F")},
                                  tr("Capacitance unit"));
    capacitanceUnitBox->setGeometry(kColumnC, 18, kWidthC, kFieldHeight);
    // Differ captions the whole row of two difference fields, so it has no buddy; each field is
    // named for the screen reader instead.
    makeLabel(box, tr("Differ"), QRect(kColumnA, 49, kWidthAB, 16));
    diffMinEdit = makeEdit(box, "DiffMinEdit", tr("Difference axis min"));
    diffMinEdit->setGeometry(kColumnB, 46, kWidthAB, kFieldHeight);
    diffMaxEdit = makeEdit(box, "DiffMaxEdit", tr("Difference axis max"));
    diffMaxEdit->setGeometry(kColumnC, 46, kWidthC, kFieldHeight);
    dampingEdit = makeEdit(box, "DampingEdit", tr("Damping"));
    dampingEdit->setGeometry(kColumnB, 74, kWidthAB, kFieldHeight);
    makeLabel(box, tr("Damping"), QRect(kColumnA, 77, kWidthAB, 16), dampingEdit);
    dampingUnitBox = makeList(box, "DampingBox",
                              {QStringLiteral("%"), QStringLiteral("ms"), QStringLiteral("s")},
                              tr("Damping unit"));
    dampingUnitBox->setGeometry(kColumnC, 74, kWidthC, kFieldHeight);
}

void ParameterPanel::createSweepBoxes(Anchors& anchors) {
    potentialBox =
        makeGroupBox(this, anchors, "GroupBox2", tr(" Potential [mV] "), QRect(8, 112, 185, 45));
    potMinEdit = makeEdit(potentialBox, "PotMinEdit", tr("Potential min"));
    potMinEdit->setGeometry(36, 18, 52, kFieldHeight);
    makeLabel(potentialBox, tr("Min"), QRect(8, 21, 26, 16));
    potMaxEdit = makeEdit(potentialBox, "PotMaxEdit", tr("Potential max"));
    potMaxEdit->setGeometry(125, 18, 52, kFieldHeight);
    makeLabel(potentialBox, tr("Max"), QRect(96, 21, 28, 16));

    sweepBox = makeGroupBox(this, anchors, "GroupBox3", tr(" Sweep "), QRect(8, 160, 185, 120));
    // A row of the sweep box: the field on the right, its caption on the left.
    auto row = [this](const char* name, const QString& readable, const QString& caption, int y) {
        QLineEdit* edit = makeEdit(sweepBox, name, readable);
        edit->setGeometry(125, y, 52, kFieldHeight);
        // The caption sits 3 pixels below its field's top, as elsewhere in the panel: a field at y
        // 15 gets its caption at 18.
        makeLabel(sweepBox, caption, QRect(8, y + 3, 115, 16));
        return edit;
    };
    // Rows start at 15, 38, 61 and 84, 23 pixels apart for fields 22 high.
    sweepSpeedEdit = row("SweepEdit", tr("Sweep speed"), tr("Sweep speed [mV/s]"), 15);
    potentialStepEdit = row("PotStepEdit", tr("Potential step"), tr("Potential step [mV]"), 38);
    cyclesEdit = row("CyclesEdit", tr("Number of cycles"), tr("Number of cycles"), 61);
    // Seconds the meter holds the first potential before the run's clock starts.
    quietTimeEdit = row("QuietTimeEdit", tr("Quiet time"), tr("Quiet time [s]"), 84);
    // How long a run of these fields takes, in the small type of the run time.
    plannedLengthLabel = makeLabel(sweepBox, QString(), QRect(8, 106, 169, 13));
    plannedLengthLabel->setObjectName(QStringLiteral("PlannedLengthLabel"));
    plannedLengthLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont small = plannedLengthLabel->font();
    // The quiet time field ends at 84 + 22 = 106, where this 13-pixel-high label begins; 10-pixel
    // type fits inside it.
    small.setPixelSize(10);
    plannedLengthLabel->setFont(small);
    plannedLengthLabel->setAccessibleDescription(tr("Planned length of the run"));
}

bool ParameterPanel::runFieldsInForce(const MeasurementState& m) const {
    const std::pair<QLineEdit*, NumericField> fields[] = {
        {potMinEdit, NumericField::PotMin},
        {potMaxEdit, NumericField::PotMax},
        {sweepSpeedEdit, NumericField::SweepSpeed},
        {potentialStepEdit, NumericField::PotentialStep},
        {cyclesEdit, NumericField::Cycles},
    };
    const FieldContext context{dampingUnitBox->currentIndex(), capacitanceUnitBox->currentText()};
    // all_of stops at the first field not in force; all five must be in force for a plan to be
    // shown.
    return std::all_of(std::begin(fields), std::end(fields), [&](const auto& f) {
        return readField(f.second, f.first->text(), m, context).inForce;
    });
}

void ParameterPanel::createGraphChoice(Anchors& anchors) {
    const int lt = Anchors::Left | Anchors::Top;
    graphSelection = new RadioGroup(
        tr(" Graph selection "), {tr("All cycles"), tr("Last cycle"), tr("Selected cycle")}, this);
    graphSelection->setObjectName(QStringLiteral("GraphSelection"));
    // Both radio groups start at their first item, All cycles and Normal graph.
    graphSelection->setItemIndex(0);
    anchors.place(graphSelection, QRect(8, 283, 185, 81), lt);
    // The range 1 to 1 admits only cycle 1 here. The cycle number is placed on the panel itself,
    // not inside the radio group.
    selectedCycle = makeSpinEdit(this, "SelectedCycle", tr("Selected cycle number"), 1, 1, 1);
    // Its design rectangle, x 136 to 185 and y 331 to 357, lies inside the graph selection group's
    // 8 to 193 by 283 to 364; the reference cycle sits over the graph type group in the same way.
    anchors.place(selectedCycle, QRect(136, 331, 49, 26), lt);

    graphType = new RadioGroup(
        tr(" Graph type "),
        {tr("Normal graph"), tr("Difference graph"), tr("Ref Normal"), tr("Ref Difference")}, this);
    graphType->setObjectName(QStringLiteral("GraphType"));
    graphType->setItemIndex(0);
    anchors.place(graphType, QRect(8, 367, 185, 97), lt);
    referenceCycle = makeSpinEdit(this, "ReferenceCycle", tr("Reference cycle number"), 1, 1, 1);
    anchors.place(referenceCycle, QRect(136, 431, 49, 26), lt);
}

void ParameterPanel::createOptionsAndInformation(Anchors& anchors) {
    optionsBox = makeGroupBox(this, anchors, "GroupBox4", tr(" Options "), QRect(8, 467, 185, 73));
    electrodeSystemEdit = makeSpinEdit(optionsBox, "Electrodes", tr("Electrode system"), 2, 4, 2);
    electrodeSystemEdit->setGeometry(125, 18, 52, kFieldHeight);
    makeLabel(optionsBox, tr("Electrode system"), QRect(8, 21, 115, 16), electrodeSystemEdit);
    chargingCurrentBox =
        makeList(optionsBox, "RangeBox", {QStringLiteral("I = 1 uA"), QStringLiteral("I = 5 uA")},
                 tr("Charging current"));
    // Unlike the other lists, this one starts with its first item chosen.
    chargingCurrentBox->setCurrentIndex(0);
    chargingCurrentBox->setGeometry(104, 44, 73, kFieldHeight);
    makeLabel(optionsBox, tr("Charging current"), QRect(8, 47, 95, 16), chargingCurrentBox);

    informationBox =
        makeGroupBox(this, anchors, "GroupBox5", tr(" Informations "), QRect(8, 543, 185, 46),
                     Anchors::Left | Anchors::Top | Anchors::Bottom);
    // This text is only a caption: showPointPeriod replaces it with the period's text.
    periodLabel = makeLabel(informationBox, tr("Measurement period:"), QRect(6, 16, 176, 14));
    periodLabel->setObjectName(QStringLiteral("Label3"));
    periodLabel->setAccessibleDescription(tr("Measurement period"));
    runTimeLabel = makeLabel(informationBox, tr("Run time:"), QRect(6, 29, 176, 14));
    // A long date and time must still fit the narrow panel.
    QFont small = runTimeLabel->font();
    small.setPixelSize(10);
    runTimeLabel->setFont(small);
    runTimeLabel->setObjectName(QStringLiteral("Label10"));
    runTimeLabel->setAccessibleDescription(tr("Run time"));
}

SweepFieldTexts ParameterPanel::sweepFieldTexts() const {
    // The texts are passed as typed, in this order: minimum and maximum potential, sweep speed,
    // step, cycles.
    return {potMinEdit->text(), potMaxEdit->text(), sweepSpeedEdit->text(),
            potentialStepEdit->text(), cyclesEdit->text()};
}

// Only texts and indices are copied; no field is read as a number here, and width and height pass
// through unchanged.
AxisControls ParameterPanel::axisControls(int width, int height) const {
    AxisControls c;
    c.potMin = potMinEdit->text();
    c.potMax = potMaxEdit->text();
    c.currMin = capMinEdit->text();
    c.currMax = capMaxEdit->text();
    c.diffMin = diffMinEdit->text();
    c.diffMax = diffMaxEdit->text();
    c.unitIndex = capacitanceUnitBox->currentIndex();
    c.graphType = graphType->itemIndex();
    c.width = width;
    c.height = height;
    return c;
}

CurveChoice ParameterPanel::curveChoice() const {
    return CurveChoice{graphSelection->itemIndex(), selectedCycle->value(), graphType->itemIndex(),
                       referenceCycle->value()};
}

void ParameterPanel::showPointPeriod(const QString& text) {
    // Both sweep edits get the period as their hint. refreshFieldMarks sets their hints again each
    // time it runs, from the state's period or from a lock or fault.
    setHint(potentialStepEdit, text);
    setHint(sweepSpeedEdit, text);
    periodLabel->setText(text);
}

void ParameterPanel::refreshFieldMarks(const MeasurementState& m) {
    const std::pair<QLineEdit*, NumericField> fields[] = {
        {capMinEdit, NumericField::CapMin},
        {capMaxEdit, NumericField::CapMax},
        {diffMinEdit, NumericField::DiffMin},
        {diffMaxEdit, NumericField::DiffMax},
        {dampingEdit, NumericField::Damping},
        {potMinEdit, NumericField::PotMin},
        {potMaxEdit, NumericField::PotMax},
        {sweepSpeedEdit, NumericField::SweepSpeed},
        {potentialStepEdit, NumericField::PotentialStep},
        {cyclesEdit, NumericField::Cycles},
        {quietTimeEdit, NumericField::QuietTime},
    };
    const bool running = m.measuring;
    const FieldContext context{dampingUnitBox->currentIndex(), capacitanceUnitBox->currentText()};
    // The sweep edits' own hint is the measurement period.
    const QString period = m.pointPeriod > 0 ? pointPeriodText(m.pointPeriod) : QString();
    for (const auto& [edit, field] : fields) {
        const QString text = edit->text();
        const FieldReading reading = readField(field, text, m, context);
        // A field is locked only while measuring, and only if it is one of the six run-defining
        // fields; the axis and damping fields stay editable during a run.
        const bool fixed = running && definesRun(field);
        // A locked field is never marked, even if its text differs from the value in use, because
        // its hint then says the run keeps its starting value.
        const bool marked = !reading.inForce && !fixed;
        // Setting read-only to false on each unlocked field undoes the lock once the run has
        // ended.
        edit->setReadOnly(fixed);
        // Each field gets one hint: the lock comes first, then the fault, then the period for the
        // two sweep edits; any other field gets an empty hint.
        QString hint;
        if (fixed)
            hint = fixedDuringRunHint();
        else if (marked)
            hint = fieldFaultHint(text, reading);
        else if (field == NumericField::SweepSpeed || field == NumericField::PotentialStep)
            hint = period;
        showFieldLook(edit,
                      marked  ? FieldLook::NotInForce
                      : fixed ? FieldLook::Fixed
                              : FieldLook::Plain,
                      hint);
    }
    // A plan is made only when all five run fields are in force. The potentials are read from the
    // edits in mV and scaled to volts, so a minimum of 500 goes in as 0.5.
    std::optional<RunPlan> plan;
    if (runFieldsInForce(m))
        plan = plannedRun(m, readNumber(potMinEdit->text()) * 0.001,
                          readNumber(potMaxEdit->text()) * 0.001);
    // Without a plan, the label is cleared rather than left showing an earlier length.
    plannedLengthLabel->setText(plan ? plannedLengthText(*plan) : QString());
}
