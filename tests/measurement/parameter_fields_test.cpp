/*
 * Tests for how the numeric parameter fields are read: which texts count as well-formed numbers,
 * whether each field's text is in force against a MeasurementState, and the fault, hint and
 * refusal texts built from that reading. Each case starts from a state built by the same apply and
 * update calls the program uses, then compares readField, fieldFaultText, fieldFaultHint,
 * sweepFieldRefusal and fieldRefusal output with exact strings. Any change to the wording of those
 * texts must be matched here.
 */
#include "app/run_messages.h"
#include "core/field_texts.h"
#include "core/number_reader.h"
#include "measurement/parameter_fields.h"
#include "measurement/sweep_program.h"

#include <gtest/gtest.h>

namespace {

// The refusal's text, or "" when the run may start.
QString refusalText(const std::optional<FieldRefusal>& refusal) {
    // An empty QString stands for "may start", so a test can compare the result with a literal,
    // and a passing case compares equal to "".
    return refusal ? fieldRefusalText(*refusal) : QString();
}

// The values a program started with the default settings holds.
MeasurementState defaults() {
    MeasurementState m;
    applySweepSpeedText(m, u"100");
    applyPotentialStepText(m, u"1");
    applyCycleCountText(m, u"2");
    // The point period is derived from the sweep speed and potential step, so it is updated only
    // after both texts are applied.
    updatePointPeriod(m);
    return m;
}

} // namespace

TEST(ParameterFields, WellFormedRealsAreThoseTheReaderTakesWhole) {
    struct Case {
        const char16_t* text;
        bool wellFormed;
        // readNumber reads a leading number and stops: "1,5" and "1e" give 1, "12 " gives 12, and
        // a text with no number gives 0. isWellFormedReal accepts only text the reader consumes
        // whole, so leading spaces pass but a trailing one does not.
        double value; // what the reader gives, malformed or not
    };
    const Case cases[] = {
        {u"100", true, 100},  {u"  -2.5", true, -2.5},   {u"+.5", true, 0.5}, {u"5.", true, 5},
        {u"1e3", true, 1000}, {u"1.5E-3", true, 0.0015}, {u"0,5", false, 0},  {u"1,5", false, 1},
        {u"1e", false, 1},    {u"12 ", false, 12},       {u"", false, 0},     {u"-", false, 0},
        {u".", false, 0},     {u"abc", false, 0},        {u"1e+", false, 1},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(isWellFormedReal(text), c.wellFormed) << text.toStdString();
        // EXPECT_DOUBLE_EQ compares to within a few units in the last place, as 1.5E-3 has no
        // exact binary value.
        EXPECT_DOUBLE_EQ(readNumber(text), c.value) << text.toStdString();
    }
}

TEST(ParameterFields, EachFieldSaysWhetherItsTextIsInForceAndWhatIsUsed) {
    const MeasurementState m = defaults();
    // A default-constructed state has no value in use, so its cases expect an empty valueInUse.
    MeasurementState none; // nothing ever taken
    // The unit in the context is what the value in use is shown with, as in "5 nF".
    const FieldContext nF{0, "nF"};
    struct Case {
        NumericField field;
        const char* text;
        const MeasurementState* state;
        FieldContext context;
        bool inForce;
        const char* fault;
        const char* valueInUse;
    };
    // A well-formed text that differs from the value held ("50" against 100) is not in force and
    // reports "has not been taken". For Damping the first member of the context changes the check:
    // with 0, 150 is over 100 %; with 1 it is in force; with 2 the value is shown in seconds.
    const Case cases[] = {
        {NumericField::SweepSpeed, "100", &m, {}, true, "", ""},
        {NumericField::SweepSpeed, "100.0", &m, {}, true, "", ""},
        {NumericField::SweepSpeed,
         "0,5",
         &m,
         {},
         false,
         "is not a well-formed number (the "
         "decimal separator is \".\")",
         "100 mV/s"},
        {NumericField::SweepSpeed, "0", &m, {}, false, "is not greater than 0", "100 mV/s"},
        {NumericField::SweepSpeed, "50", &m, {}, false, "has not been taken", "100 mV/s"},
        {NumericField::SweepSpeed, "abc", &none, {}, false, "is not a well-formed number", ""},
        {NumericField::PotentialStep, "-1", &m, {}, false, "is not greater than 0", "1 mV"},
        {NumericField::PotentialStep, "1", &m, {}, true, "", ""},
        {NumericField::Cycles, "2", &m, {}, true, "", ""},
        {NumericField::Cycles, "3.7", &m, {}, false, "is not a whole number", "2"},
        {NumericField::Cycles, "0", &m, {}, false, "is not greater than 0", "2"},
        {NumericField::PotMin, "-100", &m, {}, true, "", ""},
        {NumericField::PotMin,
         "0,5",
         &m,
         {},
         false,
         "is not a well-formed number (the decimal "
         "separator is \".\")",
         "0 mV"},
        {NumericField::PotMax,
         "1,5",
         &m,
         {},
         false,
         "is not a well-formed number (the decimal "
         "separator is \".\")",
         "1 mV"},
        {NumericField::CapMax, "5x", &m, nF, false, "is not a well-formed number", "5 nF"},
        {NumericField::DiffMin, "-1", &m, nF, true, "", ""},
        {NumericField::Damping, "50", &m, {0, {}}, true, "", ""},
        {NumericField::Damping, "150", &m, {0, {}}, false, "is more than 100 %", "100 %"},
        {NumericField::Damping, "150", &m, {1, {}}, true, "", ""},
        {NumericField::Damping, "-3", &m, {2, {}}, false, "is below 0", "0 s"},
        // A quiet time is taken as a run starts: out of range, none is in use.
        {NumericField::QuietTime, "0", &none, {}, true, "", ""},
        {NumericField::QuietTime, "3600", &m, {}, true, "", ""},
        {NumericField::QuietTime, "3600.5", &m, {}, false, "is more than 3600 s", ""},
        {NumericField::QuietTime, "-1", &m, {}, false, "is below 0", ""},
        {NumericField::QuietTime,
         "1,5",
         &m,
         {},
         false,
         "is not a well-formed number (the decimal separator is \".\")",
         ""},
        {NumericField::QuietTime, "", &m, {}, false, "is not a well-formed number", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(numericFieldName(c.field).toStdString() + " " + c.text);
        const FieldReading r = readField(c.field, QString::fromUtf8(c.text), *c.state, c.context);
        EXPECT_EQ(r.inForce, c.inForce);
        // fieldFaultText gives "" for a text in force, which is what the in-force rows expect.
        EXPECT_EQ(fieldFaultText(QString::fromUtf8(c.text), r), QString::fromUtf8(c.fault));
        EXPECT_EQ(r.valueInUse, QString::fromUtf8(c.valueInUse));
    }
}

TEST(ParameterFields, HintsAndTheRunRefusalNameTheTextAndTheValueInUse) {
    const MeasurementState m = defaults();
    const FieldReading sweep = readField(NumericField::SweepSpeed, u"0,5", m);
    EXPECT_EQ(fieldFaultHint(u"0,5", sweep), "\"0,5\" is not a well-formed number (the decimal "
                                             "separator is \".\"). The program uses 100 mV/s.");
    // A blank text against an empty state has neither a number nor a value in use, and the hint
    // says both.
    EXPECT_EQ(fieldFaultHint(u" ", readField(NumericField::Cycles, u" ", MeasurementState{})),
              "The field holds no number. No value is in use yet.");
    EXPECT_TRUE(fieldFaultHint(u"100", readField(NumericField::SweepSpeed, u"100", m)).isEmpty());

    const SweepFieldTexts good{"-100", "1000", "100", "1", "2"};
    EXPECT_FALSE(sweepFieldRefusal(good, m));
    // Two fields are broken, but the refusal names only the potential step.
    SweepFieldTexts bad = good;
    bad.potentialStep = "0";
    bad.cycles = "x";
    // The first field not in force, in the order of the panel.
    EXPECT_EQ(refusalText(sweepFieldRefusal(bad, m)),
              "The run cannot start. Potential step: \"0\" is not greater than 0. The program "
              "uses 1 mV. Correct the field first.");

    // 5000 is above the 3600 s limit; a quiet time is only taken as a run starts, so nothing is in
    // use.
    EXPECT_EQ(refusalText(fieldRefusal(NumericField::QuietTime, u"5000", m)),
              "The run cannot start. Quiet time: \"5000\" is more than 3600 s. No value is in "
              "use yet. Correct the field first.");
    EXPECT_FALSE(fieldRefusal(NumericField::QuietTime, u"30", m));
    // quietTimeOf gives the seconds of a readable text and nullopt for any other.
    EXPECT_EQ(quietTimeOf(u"2.5"), 2.5);
    EXPECT_EQ(quietTimeOf(u"abc"), std::nullopt);
}
