#include "app/app_windows.h"
#include "app/experiment_dialog.h"
#include "app/graph_panel.h"
#include "app/main_window.h"
#include "support/temp_program_dir.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

bool marked(const QLineEdit* edit) {
    return edit->property("notInForce").toBool();
}

} // namespace

// A numeric fact whose text is no number in its range is marked, says why
// to the eye and to a screen reader, and is kept as typed.
TEST(ExperimentDialog, MarksANumericFactThatIsNoNumberInRange) {
    ExperimentDialog dialog;
    const struct {
        ExperimentFact fact;
        const char* text;
        const char* hint; // empty: not marked
    } cases[] = {
        {ExperimentFact::ElectrodeArea, "", ""},
        {ExperimentFact::ElectrodeArea, "0.785", ""},
        {ExperimentFact::ElectrodeArea, "0,785",
         "\"0,785\" is not a well-formed number (the decimal separator is \".\")."},
        {ExperimentFact::ElectrodeArea, "0", "\"0\" is not above 0 cm²."},
        {ExperimentFact::ElectrodeArea, "2e4", "\"2e4\" is more than 10000 cm²."},
        {ExperimentFact::Temperature, "-273.15", "\"-273.15\" is not above -273.15 °C."},
        {ExperimentFact::Temperature, "25 C", "\"25 C\" is not a well-formed number."},
        {ExperimentFact::Temperature, "-40", ""},
        {ExperimentFact::RelativePermittivity, "1", ""},
        {ExperimentFact::RelativePermittivity, "0.9", "\"0.9\" is less than 1."},
        {ExperimentFact::Sample, "0,785", ""}, // a text fact is never marked
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        QLineEdit* edit = dialog.edit(c.fact);
        edit->setText(QString::fromUtf8(c.text));
        EXPECT_EQ(marked(edit), *c.hint != 0);
        EXPECT_EQ(edit->toolTip(), QString::fromUtf8(c.hint));
        EXPECT_EQ(edit->accessibleDescription(), QString::fromUtf8(c.hint));
        EXPECT_EQ(factText(dialog.facts(), c.fact), QString::fromUtf8(c.text));
    }
}

// Every control is reachable by its name; the reference electrode offers
// the usual ones and takes any other typed; the facts go in and out whole.
TEST(ExperimentDialog, NamesEveryControlAndKeepsTheFactsAsTyped) {
    ExperimentDialog dialog;
    const QList<QLabel*> labels = dialog.findChildren<QLabel*>();
    for (ExperimentFact fact : kExperimentFacts) {
        const QWidget* field = fact == ExperimentFact::ReferenceElectrode
                                   ? static_cast<QWidget*>(dialog.referenceElectrodeBox())
                                   : dialog.edit(fact);
        const auto label = std::find_if(labels.begin(), labels.end(),
                                        [&](const QLabel* l) { return l->buddy() == field; });
        ASSERT_NE(label, labels.end()) << experimentFactName(fact).toStdString();
        EXPECT_TRUE((*label)->text().startsWith(experimentFactName(fact)));
    }
    QComboBox* box = dialog.referenceElectrodeBox();
    EXPECT_EQ(box->accessibleDescription(), "Reference electrode");
    ASSERT_EQ(box->count(), 8);
    EXPECT_EQ(box->itemText(0), "Ag/AgCl (3 M KCl)");
    EXPECT_EQ(box->itemText(7), "pseudo-reference");

    ExperimentFacts facts;
    facts.sample = "n-Si = wafer 3";
    facts.operatorName = "M. Curie";
    facts.referenceElectrode = "Pt wire";
    facts.electrolyte = "KCl";
    facts.relativePermittivity = "11.7";
    dialog.setFacts(facts);
    box->setCurrentIndex(2);
    facts.referenceElectrode = "SCE";
    EXPECT_EQ(dialog.facts(), facts);
    EXPECT_EQ(box->count(), 8); // choosing or typing never adds to the list

    dialog.setReadOnly(true);
    EXPECT_TRUE(dialog.edit(ExperimentFact::Sample)->isReadOnly());
    EXPECT_FALSE(box->isEnabled());
    EXPECT_FALSE(dialog.buttons()->button(QDialogButtonBox::Ok)->isEnabled());
}

// The button beside the description opens the dialog; OK takes its facts,
// Cancel leaves them.
TEST(ExperimentDialog, TheButtonBesideTheDescriptionEditsTheWindowsFacts) {
    TempProgramDir dir;
    AppWindows windows(dir.path());
    MainWindow& w = *windows.mainWindow;
    QPushButton* button = w.graphPanel()->experimentButton;
    EXPECT_EQ(button->text(), "Experiment...");
    for (const bool ok : {false, true}) {
        QTimer::singleShot(0, [ok] {
            auto* dialog = qobject_cast<ExperimentDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            EXPECT_EQ(dialog->windowTitle(), "Experiment");
            dialog->edit(ExperimentFact::Sample)->setText("Au disc");
            ok ? dialog->accept() : dialog->reject();
        });
        button->click();
        EXPECT_EQ(w.experimentFacts().sample, ok ? "Au disc" : "");
    }
}
