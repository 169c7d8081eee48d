/*
 * Builds a form with one row per fact, in the order of kExperimentFacts. Each fact gets a line
 * edit, except the reference electrode, which is an editable combo box. The combo box's own line
 * edit is stored with the others, so setFacts, facts, setReadOnly and refreshMarks handle every
 * fact alike through edit(). Numeric facts refresh their marks on every text change, and
 * setReadOnly marks every field as fixed.
 */
#include "app/experiment_dialog.h"

#include "widgets/field_marks.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The controls' names, for the code and the tests.
QString objectNameOf(ExperimentFact fact) {
    switch (fact) {
    case ExperimentFact::Sample:
        return QStringLiteral("SampleEdit");
    case ExperimentFact::Operator:
        return QStringLiteral("OperatorEdit");
    case ExperimentFact::WorkingElectrode:
        return QStringLiteral("WorkingElectrodeEdit");
    case ExperimentFact::ElectrodeArea:
        return QStringLiteral("ElectrodeAreaEdit");
    case ExperimentFact::ReferenceElectrode:
        return QStringLiteral("ReferenceElectrodeBox");
    case ExperimentFact::Electrolyte:
        return QStringLiteral("ElectrolyteEdit");
    case ExperimentFact::Temperature:
        return QStringLiteral("TemperatureEdit");
    case ExperimentFact::RelativePermittivity:
        return QStringLiteral("PermittivityEdit");
    }
    // A value outside the listed facts gets no object name.
    return QString();
}

// "Electrode area (cm²)": the fact's name, with its unit where it has one.
QString labelText(ExperimentFact fact) {
    QString text = experimentFactName(fact);
    if (const QString unit = experimentFactUnit(fact); !unit.isEmpty())
        text += QStringLiteral(" (") + unit + u')';
    return text;
}

} // namespace

ExperimentDialog::ExperimentDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ExperimentDialog"));
    setWindowTitle(tr("Experiment"));
    auto* form = new QFormLayout(this);
    for (ExperimentFact fact : kExperimentFacts) {
        QWidget* field;
        QLineEdit* edit;
        if (fact == ExperimentFact::ReferenceElectrode) {
            referenceBox_ = new QComboBox(this);
            referenceBox_->setEditable(true);
            // Typing a name never adds it to the list: the list is the usual
            // electrodes, the text is the one of this experiment.
            referenceBox_->setInsertPolicy(QComboBox::NoInsert);
            for (const char16_t* name : kReferenceElectrodes)
                referenceBox_->addItem(QString::fromUtf16(name));
            // No electrode is chosen at first, so the text stays empty until setFacts fills it.
            referenceBox_->setCurrentIndex(-1);
            // Heard by its name, what is typed as the value
            // (installComboBoxNames); the description names it too.
            referenceBox_->setAccessibleName(labelText(fact));
            referenceBox_->setAccessibleDescription(labelText(fact));
            field = referenceBox_;
            edit = referenceBox_->lineEdit();
            edit->setAccessibleName(labelText(fact));
        } else {
            edit = new QLineEdit(this);
            field = edit;
        }
        field->setObjectName(objectNameOf(fact));
        auto* label = new QLabel(labelText(fact) + u':', this);
        label->setBuddy(field);
        form->addRow(label, field);
        // edits_ is indexed by the fact's value, the same index edit() reads back.
        edits_[static_cast<size_t>(fact)] = edit;
        if (numericFactOf(fact))
            connect(edit, &QLineEdit::textChanged, this, &ExperimentDialog::refreshMarks);
    }
    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons_);
    // The first field gets a minimum width of 36 average characters, which widens the form's field
    // column.
    edits_[0]->setMinimumWidth(fontMetrics().averageCharWidth() * 36);
    // The first call gives the empty numeric fields their marks before the dialog is shown.
    refreshMarks();
}

QLineEdit* ExperimentDialog::edit(ExperimentFact fact) const {
    return edits_[static_cast<size_t>(fact)];
}

void ExperimentDialog::setFacts(const ExperimentFacts& facts) {
    for (ExperimentFact fact : kExperimentFacts)
        edit(fact)->setText(factText(facts, fact));
}

ExperimentFacts ExperimentDialog::facts() const {
    ExperimentFacts facts;
    for (ExperimentFact fact : kExperimentFacts)
        factText(facts, fact) = edit(fact)->text();
    return facts;
}

void ExperimentDialog::setReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    for (QLineEdit* e : edits_)
        e->setReadOnly(readOnly);
    // The list would still change the text.
    referenceBox_->setEnabled(!readOnly);
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(!readOnly);
    refreshMarks();
}

void ExperimentDialog::refreshMarks() {
    for (ExperimentFact fact : kExperimentFacts) {
        QLineEdit* e = edit(fact);
        // While read-only, every field shows the fixed look, not only the numeric ones. When
        // editable, only numeric facts are marked again.
        if (readOnly_) {
            showFieldLook(e, FieldLook::Fixed,
                          tr("Fixed while a run is in progress: the run's file keeps the facts "
                             "it started with."));
        } else if (const auto numeric = numericFactOf(fact)) {
            const QString hint = numericFactHint(*numeric, e->text());
            // An empty hint means the text is taken as it is, so the field shows the plain look.
            showFieldLook(e, hint.isEmpty() ? FieldLook::Plain : FieldLook::NotInForce, hint);
        }
    }
}
