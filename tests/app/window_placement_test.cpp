/*
 * Checks where the main window opens. fittedWindowGeometry either keeps a stored rectangle, moved
 * or cut to fit, or centres the design size, always within the available area less the frame. A
 * stored place is written as "x,y,w,h" text, and its parser refuses malformed texts. A real main
 * window writes its place at close only after it was put on a screen, and reopens there.
 */
#include "app/app_windows.h"
#include "app/main_window.h"
#include "app/window_placement.h"
#include "support/recording_prompts.h"
#include "support/temp_program_dir.h"

#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

// Frame widths around the window: 2 pixels left, right and bottom, 30 at the top; placed
// rectangles must lie inside the area less these.
const QMargins kFrame(2, 30, 2, 2);

TEST(WindowPlacement, TheWindowFitsTheAvailableArea) {
    // 1366 x 768 with a 32-pixel panel at the bottom.
    const QRect available(0, 0, 1366, 736);
    // Here (2, 30) with size 1362 x 704, right edge 1363 and bottom 733.
    const QRect room = available.marginsRemoved(kFrame);
    const struct {
        const char* name;
        // Absent on a first start; the design size counts only then, as the third case shows.
        std::optional<QRect> stored;
        QSize design;
        QRect placed;
    } cases[] = {
        // The design size at 150 % text is taller than the screen.
        {"first start, large font", std::nullopt, QSize(1208, 1029), QRect(79, 30, 1208, 704)},
        {"first start, fits", std::nullopt, QSize(805, 686), QRect(280, 39, 805, 686)},
        {"stored, fits", QRect(100, 80, 900, 600), QSize(1208, 1029), QRect(100, 80, 900, 600)},
        {"stored, partly off the screen", QRect(900, -50, 900, 600), {}, QRect(464, 30, 900, 600)},
        {"stored on a larger screen", QRect(10, 10, 1900, 1000), {}, QRect(2, 30, 1362, 704)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases: 1208 wide gives x = 2 + (1362 − 1208) / 2 = 79 with the height cut to 704; 805 x
        // 686 gives (280, 39); (900, −50) moves to (464, 30), whose right edge is 1363; 1900 x
        // 1000 becomes the whole room.
        const QRect placed = fittedWindowGeometry(c.stored, c.design, available, kFrame);
        EXPECT_EQ(placed, c.placed);
        EXPECT_TRUE(room.contains(placed));
    }
}

TEST(WindowPlacement, StoredTextRoundTripsAndOddTextsGiveNone) {
    EXPECT_EQ(windowGeometryText(QRect(-20, 15, 1100, 700)), "-20,15,1100,700");
    EXPECT_EQ(parseWindowGeometry(u"-20,15,1100,700"), QRect(-20, 15, 1100, 700));
    // Spaces after the commas are accepted.
    EXPECT_EQ(parseWindowGeometry(u" 1, 2, 3, 4"), QRect(1, 2, 3, 4));
    // Empty, three or five numbers, zero width, negative height, letters and decimals all give no
    // rectangle.
    for (const char16_t* odd :
         {u"", u"1,2,3", u"1,2,3,4,5", u"1,2,0,4", u"1,2,3,-4", u"a,b,c,d", u"1.5,2,3,4"})
        EXPECT_EQ(parseWindowGeometry(odd), std::nullopt) << QString::fromUtf16(odd).toStdString();
}

// The program opens where it was closed; a window never put on a screen
// (as in the other tests) writes no place.
TEST(WindowPlacement, TheMainWindowsPlaceAndSizeAreRemembered) {
    TempProgramDir dir;
    // The test platform's screen; the stored place must fit within it to be used unchanged.
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QRect closedAt;
    {
        AppWindows windows(dir.path());
        MainWindow& w = *windows.mainWindow;
        w.setPrompts(std::make_unique<RecordingPrompts>());
        w.placeOnScreen();
        EXPECT_TRUE(available.contains(w.geometry()));
        // Fitting never makes the window shorter than its minimum height.
        EXPECT_LE(w.minimumHeight(), w.height());
        closedAt = QRect(available.topLeft() + QPoint(40, 60), QSize(640, 560));
        w.setGeometry(closedAt);
        w.close();
    }
    // Written as its own key with CRLF ending, in the same text form tested above.
    EXPECT_TRUE(dir.readIni().contains(
        "Window geometry=" + windowGeometryText(closedAt).toLatin1() + "\r\n"));
    {
        AppWindows windows(dir.path());
        MainWindow& w = *windows.mainWindow;
        w.setPrompts(std::make_unique<RecordingPrompts>());
        w.placeOnScreen();
        EXPECT_EQ(w.geometry(), closedAt);
        w.close();
    }
    TempProgramDir unplaced;
    {
        AppWindows windows(unplaced.path());
        windows.mainWindow->setPrompts(std::make_unique<RecordingPrompts>());
        windows.mainWindow->close();
    }
    // This window was never placed, so no geometry key is written.
    EXPECT_FALSE(unplaced.readIni().contains("Window geometry"));
}

} // namespace
