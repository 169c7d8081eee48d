#pragma once

#include "graph/canvas.h"
#include "graph/curve_plot.h"
#include "graph/graph_scale.h"
#include "measurement/experiment_facts.h"
#include "measurement/measurement_state.h"
#include "printing/page_layout.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

// The two fonts of the report: the title (the body font two points larger,
// black, plain) and the body text, which is written on an opaque white
// background so that lines pushed down into the graph stay readable.
enum class ReportFont { Title, Body };

// What the report needs of its surface besides the canvas: the font and the
// text background. Text takes the pen's colour.
class ReportFonts {
public:
    virtual ~ReportFonts() = default;
    virtual void useFont(ReportFont font) = 0;
};

// The page settings of the print setup dialog.
struct ReportPageSettings {
    PageMargins margins;
    QColor curveColor = Qt::blue;
    int lineWidth = 2; // the curve's; half of it for frame and grid
    bool grid = true;
    int fontPointSize = 12;
    QColor fontColor = Qt::black;
};

// A block of results printed under the graph: its title, then its items
// ("E_min  -120.0  mV vs reference") as many to a line as fit.
struct ReportResults {
    QString title;
    QStringList items;
    bool operator==(const ReportResults&) const = default;
};

// The main window's state that the report prints: the measurement, the
// display scale (axis limits, smoothing factors; the filter state is left
// at the last printed value), the document's file name and the texts of the
// parameter controls as typed.
struct ReportSource {
    const MeasurementState* measurement = nullptr;
    GraphScale* scale = nullptr;
    QString caption; // the print job's title
    QString documentFileName;
    QStringList description;
    QString potMin, potMax, sweep, potStep, cycles;
    QString damping, dampingUnit;
    QString capMin, capMax, capUnit;
    ExperimentFacts facts; // printed under the parameters, those given
    // Printed under the graph, which gives up room for them; none: the graph
    // takes the whole lower half.
    std::vector<ReportResults> results;
    // A colour for each cycle, as the graph on screen, with a legend in the
    // frame's emptiest corner.
    bool colourPerCycle = false;
    CyclePalette palette = CyclePalette::LightToDark;
    // Other measurements drawn beside this one, listed under the parameters
    // and named in the legend; smoothed by the damping text over the
    // comparison's point period when the damping unit's item is known
    // (dampingUnitIndex), else by the scale's factor.
    std::shared_ptr<const std::vector<ComparisonCurve>> comparisons;
    int dampingUnitIndex = -1;
};

// The product name printed as the title.
inline const QString kReportTitle = QStringLiteral("Morvane");

// The text lines under the title and their labels, in print order; an empty
// entry is an empty line. The file name is printed without its folder.
QStringList reportTextLines(const ReportSource& source);

// Phases of the job, for the progress box.
struct ReportProgress {
    std::function<void(int percent)> curve; // share of cycles drawn, 0..100
    std::function<void()> textPhase;        // the text starts
};

// The lines the results take on a line `width` wide as `measure` gives a
// text's width: each block starts a line with its title, then its items
// follow, separated by semicolons, a new line where the next would not fit.
// An item wider than the line has a line of its own.
QStringList reportResultLines(const std::vector<ReportResults>& results, int width,
                              const std::function<int(const QString&)>& measure);

// Draws the one-page report onto a printable area of `metrics`: frame and
// grid in the lower half between the margins, leaving room there for the
// axes' numbers and titles, the smoothed curve of every recorded point as
// one polyline, the white bands that trim what lies outside the frame, the
// title with its rule and the text lines that fit above the bottom margin.
// Texts are laid out with the canvas' own measure of the fonts, so a font
// the system substitutes keeps its descenders. Nothing is drawn outside the
// margins. The grid follows `page.grid`; an axis without a finite, non-zero
// span gets none. The source's results go under the axis titles, the frame
// made shorter for them; they take at most three quarters of the room below
// the frame's top, and lines beyond that are left out.
void drawReport(Canvas& canvas, ReportFonts& fonts, const PrinterMetrics& metrics,
                const ReportPageSettings& page, const ReportSource& source,
                const ReportProgress& progress = {});
