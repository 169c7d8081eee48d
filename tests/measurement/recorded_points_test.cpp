/*
 * Tests which cells of the capacitance table count as recorded points for a given cycleIndex and
 * pointIndex. The walk, the per-cell test and the has-any test are checked to agree, including for
 * indices past the table and an empty table.
 */
#include "measurement/measurement_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace {

// Each cell holds r * 100 + k (row 2, column 3 holds 203), so the walk can check that every value
// it hands out came from its own cell.
MeasurementState sized(int cycles, int pointsPerCycle) {
    MeasurementState s;
    s.cycleCount = cycles;
    s.pointsPerCycle = pointsPerCycle;
    s.sweepPotentials.assign(static_cast<size_t>(pointsPerCycle + 1), 0.0);
    s.capacitanceTable.assign(static_cast<size_t>(cycles + 1),
                              std::vector<double>(static_cast<size_t>(pointsPerCycle + 1)));
    for (int r = 0; r <= cycles; ++r)
        for (int k = 0; k <= pointsPerCycle; ++k)
            s.capacitanceTable[static_cast<size_t>(r)][static_cast<size_t>(k)] = r * 100 + k;
    return s;
}

std::vector<std::pair<int, int>> walk(const MeasurementState& s) {
    std::vector<std::pair<int, int>> cells;
    forEachRecordedPoint(s, [&](int r, int k, double v) {
        EXPECT_EQ(v, r * 100 + k);
        cells.emplace_back(r, k);
    });
    return cells;
}

} // namespace

TEST(RecordedPoints, WalkRowByRowUpToTheIndices) {
    struct Case {
        int cycles, points, cycleIndex, pointIndex;
        size_t expected;
    };
    // Row 0 is never visited. Rows from 1 up to cycleIndex - 1 are taken whole, then row
    // cycleIndex up to pointIndex - 1. With 4 points per row and indices 2/4, that is 5 + 4 = 9
    // cells. With 100 points and indices 3/58, it is 2 * 101 + 58.
    const Case cases[] = {
        {2, 4, 0, 0, 0}, // fresh start
        {2, 4, 1, 0, 0}, // a run that stored nothing yet
        {2, 4, 2, 4, 9}, // two cycles ended by themselves: the final point is not recorded
        {4, 100, 3, 58, 2 * 101 + 58}, // stopped in cycle 3 after point 57
        {1, 0, 1, 1, 1},               // a one-point cycle
    };
    for (const Case& c : cases) {
        MeasurementState s = sized(c.cycles, c.points);
        s.cycleIndex = c.cycleIndex;
        s.pointIndex = c.pointIndex;
        const auto cells = walk(s);
        EXPECT_EQ(cells.size(), c.expected) << c.cycleIndex << "/" << c.pointIndex;
        EXPECT_EQ(hasRecordedPoints(s), c.expected > 0);
        EXPECT_TRUE(std::is_sorted(cells.begin(), cells.end()));
        // The cell test says the same as the walk, for every cell and beyond.
        for (int r = -1; r <= c.cycles + 1; ++r)
            for (int k = -1; k <= c.points + 1; ++k)
                EXPECT_EQ(isRecordedPoint(s, r, k), std::find(cells.begin(), cells.end(),
                                                              std::make_pair(r, k)) != cells.end())
                    << r << "," << k;
    }
    MeasurementState s = sized(2, 4);
    s.cycleIndex = 2;
    s.pointIndex = 4;
    // The final point (2,4) is left out, so the walk ends at (2,3).
    EXPECT_EQ(walk(s).back(), std::make_pair(2, 3));
}

TEST(RecordedPoints, NeverReadOutsideTheTable) {
    MeasurementState s = sized(2, 4);
    // The indices are held to the table, so the walk covers rows 1 and 2 whole: 2 * 5 = 10 cells.
    s.cycleIndex = 7;  // beyond the rows
    s.pointIndex = 50; // beyond the columns
    EXPECT_EQ(walk(s).size(), 10u);
    // With no rows at all, the walk visits nothing and hasRecordedPoints is false.
    s.capacitanceTable.clear();
    EXPECT_TRUE(walk(s).empty());
    EXPECT_FALSE(hasRecordedPoints(s));
}
