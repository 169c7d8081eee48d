#pragma once

#include "files/measurement_file.h"
#include "graph/comparison_overlays.h"

#include <QString>
#include <functional>
#include <optional>

class UserPrompts;

// A measurement file read for drawing beside the one held, or why it could
// not be: the same reasons and words as Open gives.
struct ComparisonRead {
    std::optional<MeasurementState> measurement;
    QString error;
};

// Reads `path` as Open reads a measurement file (the same size limit, the
// same checks, the controls' values in `base` for what the file leaves out)
// and keeps only its measurement. Changes nothing.
ComparisonRead readComparisonFile(const QString& path, const LoadBase& base);

// What the comparison commands need from the main window.
struct ComparisonWindow {
    std::function<UserPrompts&()> prompts;
    std::function<LoadBase()> loadBase;
    std::function<QString()> caption;          // of the message boxes
    std::function<QString()> initialDirectory; // where the file dialog opens
    std::function<void()> changed;             // the comparisons changed: redraw
};

// "Compare with file..." and "Remove comparisons". They hold the
// comparisons and never touch the measurement, its file, its flags or its
// journal. Widget-free: the dialogs are reached through UserPrompts.
class ComparisonCommands {
public:
    explicit ComparisonCommands(ComparisonWindow window);

    // Asks for a measurement file and adds it; with kMaxComparisons held
    // already, says so instead and asks for none.
    void compareWithFile();
    // Adds the measurement file `path`: a file that cannot be read gives
    // Open's message and adds nothing. True when it was added.
    bool compareFile(const QString& path);
    // Removes every comparison.
    void removeComparisons();

    const ComparisonSet& comparisons() const { return set_; }

private:
    bool refuseWhenFull();

    ComparisonWindow window_;
    ComparisonSet set_;
};
