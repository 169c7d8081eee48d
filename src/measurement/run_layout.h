#pragma once

// What a run start checks of the run's layout before anything is allocated
// (prepareRunLayout in sweep_program.h then makes the layout), and the start
// time it records.

#include <QDateTime>
#include <QString>
#include <optional>

// What a run start needs to know before anything starts.
struct RunRequest {
    double potMin = 0; // V
    double potMax = 0; // V
    double potentialStep = 0;
    double sweepSpeed = 0;
    int cycleCount = 0;
    int rangeIndex = -1;
};

// Why a run cannot start, checked in this order.
enum class RunRefusalReason {
    NoCycles,           // the number of cycles is not above 0
    NoSweepSpeed,       // the sweep speed is not above 0
    NoPotentialStep,    // the potential step is not above 0
    NoChargingCurrent,  // no charging current is chosen
    PotMaxBelowPotMin,  // the range runs downwards
    RangeBelowHalfStep, // more than one cycle over a range shorter than half a step
    TooManyValues,      // the table would hold more cells than kMaxTableCells
    TableTooLarge,      // the table's rows would take more than kMaxTableBytes
};

// A refused run: the reason, and for the two limits what the run would need
// (`needed`: values, or bytes) against what the program holds (`limit`).
struct RunRefusal {
    RunRefusalReason reason = RunRefusalReason::NoCycles;
    double needed = 0;
    double limit = 0;
    int cycleCount = 0;
    bool operator==(const RunRefusal&) const = default;
};

// Why a run cannot start; nullopt when it can.
std::optional<RunRefusal> runRefusal(const RunRequest& request);

// The start time as the system writes it: short date, a blank, the long time
// (without a time-zone name), of `at`.
QString startTimeText(const QDateTime& at = QDateTime::currentDateTime());
