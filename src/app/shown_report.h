#pragma once

class QWidget;

// For timing the start from outside: when MORVANE_REPORT_SHOWN is set in
// the environment, the moment `window` is first on the screen is written to
// standard output as "shown <CLOCK_MONOTONIC nanoseconds>" and the program
// then ends. Without the variable nothing happens. Called before the window
// is shown.
void reportShownIfAsked(QWidget* window);
