#pragma once

#include "measurement/parameter_fields.h"

#include <QFrame>

class Anchors;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class RadioGroup;
class SpinEdit;
struct AxisControls;
struct CurveChoice;
struct MeasurementState;

// The main window's left-hand panel: the capacitance axis, the potential
// limits, the sweep, which cycles the graph shows and how, the options the
// meter is switched on with, and what is known of the run. Every control
// keeps its form name as objectName.
class ParameterPanel : public QFrame {
    Q_OBJECT

public:
    explicit ParameterPanel(QWidget* parent);

    // Capacitance axis: the limits of the plain graph, its unit, the limits
    // of the three difference graphs and the smoothing.
    QGroupBox* capacitanceAxisBox;
    QLineEdit* capMinEdit;
    QLineEdit* capMaxEdit;
    QComboBox* capacitanceUnitBox;
    QLineEdit* diffMinEdit;
    QLineEdit* diffMaxEdit;
    QLineEdit* dampingEdit;
    QComboBox* dampingUnitBox;
    // Potential limits (mV).
    QGroupBox* potentialBox;
    QLineEdit* potMinEdit;
    QLineEdit* potMaxEdit;
    // Sweep.
    QGroupBox* sweepBox;
    QLineEdit* sweepSpeedEdit;
    QLineEdit* potentialStepEdit;
    QLineEdit* cyclesEdit;
    QLineEdit* quietTimeEdit;
    // The planned length of a run of the fields in force; blank while one
    // of them is not.
    QLabel* plannedLengthLabel;
    // Which cycles the graph shows, and how.
    RadioGroup* graphSelection;
    SpinEdit* selectedCycle;
    RadioGroup* graphType;
    SpinEdit* referenceCycle;
    // Options handed to the meter.
    QGroupBox* optionsBox;
    SpinEdit* electrodeSystemEdit;
    QComboBox* chargingCurrentBox;
    // Information on the run.
    QGroupBox* informationBox;
    QLabel* periodLabel;
    QLabel* runTimeLabel;

    // The texts of the five fields that define a run, as they stand.
    SweepFieldTexts sweepFieldTexts() const;
    // The axis controls as the axis scaling reads them, for a plot area of
    // `width` x `height` pixels.
    AxisControls axisControls(int width, int height) const;
    // The curves a full redraw shows.
    CurveChoice curveChoice() const;

    // The measurement period, under Informations and as the sweep edits' hint.
    void showPointPeriod(const QString& text);
    // Marks every numeric field whose text is not the value in use, and
    // locks the run-defining fields while `m` is being measured.
    void refreshFieldMarks(const MeasurementState& m);
    // Whether each field that defines a run holds the value in use.
    bool runFieldsInForce(const MeasurementState& m) const;

private:
    void createAxisBox(Anchors& anchors);
    void createSweepBoxes(Anchors& anchors);
    void createGraphChoice(Anchors& anchors);
    void createOptionsAndInformation(Anchors& anchors);
};
