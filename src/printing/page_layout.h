#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <optional>

// The four page margins in centimetres, measured from the sheet's edges.
struct PageMargins {
    double top = 0;
    double bottom = 0;
    double left = 0;
    double right = 0;
};

// What the report needs to know of the current printer in its current
// orientation, all in device pixels: the printable area (the canvas) and the
// whole sheet, and the resolution.
struct PrinterMetrics {
    int width = 0;       // W: printable area
    int height = 0;      // H
    int paperWidth = 0;  // PW: whole sheet
    int paperHeight = 0; // PH
    int dpiX = 0;        // RX: pixels per inch
    int dpiY = 0;        // RY
};

// The sheet's size in centimetres; 0 for a side the printer reports no
// size or resolution for.
struct PaperSize {
    double width = 0;
    double height = 0;
};
PaperSize paperSizeCm(const PrinterMetrics& m);
// "21.0 x 29.7 cm".
QString paperSizeText(const PaperSize& size);

// Where the shapes of the page mock-up go, in pixels of the mock-up panel.
struct MockupLayout {
    QRect panel;     // the white sheet, in the coordinates of its group box
    QRect printArea; // Shape5: the area between the margins
    QRect frame;     // Shape6: the graph, the lower half of the area
    QRect gridRow1;  // Shape1, Shape2: horizontal grid bands
    QRect gridRow2;
    QRect gridCol1; // Shape3, Shape4: vertical grid bands
    QRect gridCol2;
    QRect titleRule; // Shape7
    QRect curve;     // CLine
    QPoint title;    // Label8: top-left corner; its width is textWidth
    QPoint text;     // Label5
    int textWidth = 0;
    int titleFontSize = 0; // points
    int textFontSize = 0;
};

// The mock-up for orientation item `orientation` (0 portrait, 1 landscape,
// anything else keeps `currentPanel`), the sheet size, the margins and the
// report font's size in points. A sheet without a size maps the margins to
// nothing rather than dividing by zero; margins are clamped to the sheet as
// for the page itself.
MockupLayout mockupLayout(int orientation, const QRect& currentPanel, const PaperSize& paper,
                          const PageMargins& margins, int fontPointSize);

// Room inside the margins that the graph's numbers and axis titles take
// beside and below its frame, in device pixels.
struct FrameInsets {
    int left = 0;
    int right = 0;
    int bottom = 0;
};

// The page of the printed report, in device pixels of the printable area.
// Each margin is clamped to the sheet (no less than 0, no more than the
// sheet's side), so that every edge lies on the sheet whatever number the
// margin texts give; margins within the sheet are taken as they are. The
// frame lies within the margins less its insets, so that everything printed
// stays between the margins; an inset larger than the room leaves a frame
// of no width or height, never one turned inside out.
struct PageGeometry {
    int ox = 0; // unprintable border at the left and the top
    int oy = 0;
    int left = 0;         // L: left edge of the text
    int rightMargin = 0;  // Rm: the right margin begins at W - Rm
    int top = 0;          // T: the title's y
    int bottomMargin = 0; // Bm: the bottom margin begins at H - Bm
    int frameTop = 0;     // G: the middle of the area between the margins
    int frameLeft = 0;    // the frame's other edges: L, W - Rm, H - Bm less the insets
    int frameRight = 0;
    int frameBottom = 0;
    double capScale = 0; // sy: pixels per farad over the frame (not finite for an empty axis)
    double potScale = 0; // sx: pixels per volt over the frame
};
PageGeometry pageGeometry(const PrinterMetrics& m, const PageMargins& margins, double capAxisMin,
                          double capAxisMax, double potAxisMin, double potAxisMax,
                          const FrameInsets& insets = {});

// Character height in device pixels of a font of `points` at `dpi`.
int fontPixelHeight(int points, int dpi);

// Device pixels at `dpi` of a line `screenPixels` wide on the screen (96 per
// inch): a width of 1 is about 0.26 mm on any printer. At least 1.
int printerPixels(int screenPixels, int dpi);

// The "Font style" setting. Reading: "Bold", "Italic" and "Bold, Italic"
// set that style; any other text leaves the font as it is.
void applyFontStyleSetting(QFont& font, const QString& setting);
// Writing: the text naming the font's style, empty for a plain font; none
// for a style the setting cannot name (underline, strike-out).
std::optional<QString> fontStyleSetting(const QFont& font);
