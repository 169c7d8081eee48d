#include "measurement/measurement.h"

#include "measurement/run_guard.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// A run of two cycles of three points (0, 1, 0 V), laid out as a run start
// lays it out.
RunLayout twoCycleLayout(Measurement& m) {
    m.takeSweepText(SweepText::SweepSpeed, u"1000");
    m.takeSweepText(SweepText::PotentialStep, u"1");
    m.takeSweepText(SweepText::Cycles, u"2");
    RunLayout layout;
    EXPECT_EQ(m.prepareRun(0, 0.002, layout), RunLayoutResult::Ready);
    return layout;
}

StoredPoint point(int cycle, int point, double capacitance) {
    StoredPoint p;
    p.cycle = cycle;
    p.point = point;
    p.capacitance = capacitance;
    return p;
}

struct Spies {
    explicit Spies(Measurement& m)
        : stored(&m, &Measurement::pointsStored), cleared(&m, &Measurement::cleared),
          loaded(&m, &Measurement::loaded), saved(&m, &Measurement::savedStateChanged) {}
    QSignalSpy stored, cleared, loaded, saved;
    void clear() {
        stored.clear();
        cleared.clear();
        loaded.clear();
        saved.clear();
    }
    std::vector<int> counts() const {
        return {int(stored.size()), int(cleared.size()), int(loaded.size()), int(saved.size())};
    }
};

} // namespace

// Each change is announced by its own signal, once; a flag set to what it
// was announces nothing.
TEST(MeasurementSignals, EachFiresOncePerChange) {
    Measurement m;
    Spies s(m);
    RunLayout layout = twoCycleLayout(m);
    EXPECT_EQ(s.counts(), (std::vector<int>{0, 0, 0, 0})) << "sweep values are no data";

    m.beginRun(std::move(layout), "start", 0);
    EXPECT_EQ(s.counts(), (std::vector<int>{0, 1, 0, 1}));
    EXPECT_EQ(s.saved.at(0).at(0).toBool(), false);
    EXPECT_TRUE(m.measuring());

    // A point within the cycle, then the cycle's last one, which is point 0
    // of the next cycle too: two recorded points in one store.
    s.clear();
    const int columns = m.pointsPerCycle() + 1;
    ASSERT_EQ(columns, 5);
    m.storePoint(point(1, 0, 1e-9));
    StoredPoint turn = point(1, 4, 2e-9);
    turn.opensNextCycle = true;
    for (int k = 1; k < 4; ++k)
        m.storePoint(point(1, k, 1e-9));
    m.storePoint(turn);
    ASSERT_EQ(s.stored.size(), 5);
    EXPECT_EQ(s.stored.at(0), (QList<QVariant>{0, 1}));
    EXPECT_EQ(s.stored.at(4), (QList<QVariant>{4, 2}));
    EXPECT_EQ(recordedPointCount(m.state()), 6);
    EXPECT_EQ(s.saved.size(), 0) << "already unsaved";

    // The final point of a run that ended by itself is no recorded point.
    s.clear();
    StoredPoint last = point(2, 4, 3e-9);
    last.endsRun = true;
    for (int k = 1; k < 4; ++k)
        m.storePoint(point(2, k, 1e-9));
    m.storePoint(last);
    EXPECT_EQ(s.stored.size(), 3);
    EXPECT_EQ(s.stored.at(2), (QList<QVariant>{8, 1}));
    m.endRun();
    EXPECT_FALSE(m.measuring());

    s.clear();
    m.markSaved(true);
    m.markSaved(true);
    m.fileTextChanged();
    m.fileTextChanged();
    EXPECT_EQ(s.counts(), (std::vector<int>{0, 0, 0, 2}));

    s.clear();
    MeasurementState file = m.state();
    m.load(std::move(file), QString("then"));
    m.markSaved(true);
    EXPECT_EQ(s.counts(), (std::vector<int>{0, 0, 1, 1}));
    EXPECT_EQ(m.startTimeText(), "then");

    s.clear();
    m.clear();
    EXPECT_EQ(s.counts(), (std::vector<int>{0, 1, 0, 0})) << "saved already";
    EXPECT_EQ(recordedPointCount(m.state()), 0);
    m.markRecovered();
    EXPECT_EQ(s.saved.size(), 1);
}
