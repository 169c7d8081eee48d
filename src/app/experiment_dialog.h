#pragma once

#include "measurement/experiment_facts.h"

#include <QDialog>
#include <array>

class QComboBox;
class QDialogButtonBox;
class QLineEdit;

// "Experiment": the facts a reader of the measurement needs besides the
// numbers. Every field may stay empty; a numeric field whose text is no
// number in its range is marked as the main window's fields are, and its
// text is kept as typed all the same. Read-only while a run is in progress:
// the run's file keeps the facts it started with.
class ExperimentDialog : public QDialog {
    Q_OBJECT
public:
    explicit ExperimentDialog(QWidget* parent = nullptr);

    void setFacts(const ExperimentFacts& facts);
    ExperimentFacts facts() const;
    void setReadOnly(bool readOnly);

    // The edit of a fact; for the reference electrode, the line edit of its
    // editable list.
    QLineEdit* edit(ExperimentFact fact) const;
    QComboBox* referenceElectrodeBox() const { return referenceBox_; }
    QDialogButtonBox* buttons() const { return buttons_; }

private:
    void refreshMarks();

    std::array<QLineEdit*, kExperimentFactCount> edits_{};
    QComboBox* referenceBox_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
    bool readOnly_ = false;
};
