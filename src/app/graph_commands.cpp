/*
 * Turns the plot's pointer, wheel, mouse, key, pinch and redraw signals and the window's graph
 * actions into view changes, data-cursor moves and pictures. Vertical limits live in the active
 * pair of limit edits, which setLimits and applyView write under changingView_ so that
 * typedLimits_ keep only what the operator typed; potential limits live in potentialView_.
 * changeView compares new limits with the current spans, leaves the old view in history_ and
 * redraws through redrawView, while applyView puts back a saved GraphView for Back, Forward and
 * Reset. The cursor walks a CurvePoints list cached in points_, rebuilt when pointsSource changes
 * or after a full redraw that was not a view change.
 */
#include "app/graph_commands.h"

#include "app/graph_panel.h"
#include "app/main_window.h"
#include "app/main_window_actions.h"
#include "app/parameter_panel.h"
#include "core/number_reader.h"
#include "graph/axis_fit.h"
#include "graph/axis_numbers.h"
#include "graph/graph_export.h"
#include "graph/mouse_readout.h"
#include "graph/plot_widgets.h"
#include "graph/smoothing.h"
#include "widgets/prompts.h"
#include "widgets/radio_group.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace {

// Notes vanish after this time; the pointer and cursor read-outs are shown with no timeout.
constexpr int kNoteMilliseconds = 5000;
// Wheel turns closer together than this are one view for Back.
constexpr qint64 kWheelRunMilliseconds = 700;
// The share of the span an arrow key pans.
constexpr double kKeyPanFraction = 0.1;

} // namespace

GraphCommands::GraphCommands(MainWindow& window) : QObject(&window), w_(window) {
    PlotArea* plot = w_.graphPanel()->plotArea;
    connect(plot, &PlotArea::pointerMoved, this, &GraphCommands::movePointer);
    connect(plot, &PlotArea::pointerLeft, this, &GraphCommands::clearPointer);
    connect(plot, &PlotArea::wheelTurned, this, &GraphCommands::turnWheel);
    connect(plot, &PlotArea::mousePressed, this, &GraphCommands::pressMouse);
    connect(plot, &PlotArea::mouseReleased, this, &GraphCommands::releaseMouse);
    connect(plot, &PlotArea::keyPressed, this, &GraphCommands::pressKey);
    connect(plot, &PlotArea::keyReleased, this, &GraphCommands::releaseKey);
    connect(plot, &PlotArea::pinched, this, &GraphCommands::pinch);
    connect(plot, &PlotArea::drawn, this, &GraphCommands::plotDrawn);
    const MainWindowActions& a = *w_.windowActions();
    connect(a.fitAxisAction, &QAction::triggered, this, &GraphCommands::fitCapacitanceAxis);
    connect(a.exportGraphAction, &QAction::triggered, this, &GraphCommands::exportGraph);
    connect(a.copyGraphAction, &QAction::triggered, this, &GraphCommands::copyGraph);
    connect(a.resetViewAction, &QAction::triggered, this, &GraphCommands::resetView);
    connect(a.backViewAction, &QAction::triggered, this, &GraphCommands::backView);
    connect(a.forwardViewAction, &QAction::triggered, this, &GraphCommands::forwardView);

    const ParameterPanel& p = *w_.parameterPanel();
    for (QLineEdit* e : {p.capMinEdit, p.capMaxEdit, p.diffMinEdit, p.diffMaxEdit})
        connect(e, &QLineEdit::textChanged, this, &GraphCommands::limitEditChanged);
    // Seeded from the edits now, so Reset has limits to go back to before anything is typed.
    typedLimits_ = {p.capMinEdit->text(), p.capMaxEdit->text()};
    typedDifferenceLimits_ = {p.diffMinEdit->text(), p.diffMaxEdit->text()};
    // The sweep's fields end a view of the potential axis: the axis shows
    // what the sweep measures again.
    for (QLineEdit* e : {p.potMinEdit, p.potMaxEdit})
        connect(e, &QLineEdit::textChanged, this, [this] {
            if (!potentialView_)
                return;
            potentialView_.reset();
            showViewState();
        });

    // A permanent widget, so status messages never cover it; hidden until a potential view exists.
    viewNote_ = new QLabel(w_.statusBar());
    viewNote_->setObjectName(QStringLiteral("ViewNote"));
    viewNote_->setAccessibleDescription(tr("Potential axis view"));
    viewNote_->hide();
    w_.statusBar()->addPermanentWidget(viewNote_);
}

void GraphCommands::showStatus(const QString& text, int milliseconds) {
    w_.statusBar()->showMessage(text, milliseconds);
}

// When pointerReadout gives nothing, the status bar keeps its message. pointerText_ lets
// clearPointer tell its own message from a note shown since.
void GraphCommands::showPointer(QPoint pos) {
    const bool difference = showsDifference(w_.parameterPanel()->graphType->itemIndex());
    if (const auto text = pointerReadout(w_.scale(), w_.graphPanel()->plotArea->height(), pos.x(),
                                         pos.y(), w_.shownUnitName(), difference)) {
        pointerText_ = *text;
        showStatus(pointerText_);
    }
}

void GraphCommands::clearPointer() {
    // Only the read-out goes: a note shown since stays for its time. The
    // cursor's values show again.
    if (!pointerText_.isEmpty() && w_.statusBar()->currentMessage() == pointerText_) {
        if (cursorText_.isEmpty())
            w_.statusBar()->clearMessage();
        else
            showStatus(cursorText_);
    }
    // Cleared in every case, so an old read-out can never match a later message.
    pointerText_.clear();
}

std::pair<QLineEdit*, QLineEdit*> GraphCommands::limitEdits() const {
    const ParameterPanel& p = *w_.parameterPanel();
    if (showsDifference(p.graphType->itemIndex()))
        return {p.diffMinEdit, p.diffMaxEdit};
    return {p.capMinEdit, p.capMaxEdit};
}

// The count keeps limitEditChanged from taking these texts as typed, so Reset still knows the
// operator's limits; a count rather than a flag stays above zero through nested changes.
void GraphCommands::setLimits(const QString& lower, const QString& upper) {
    // Each edit asks for a redraw as typing would; the two give one.
    const auto [lowerEdit, upperEdit] = limitEdits();
    ++changingView_;
    lowerEdit->setText(lower);
    upperEdit->setText(upper);
    --changingView_;
}

// Re-reads both pairs on any change, whichever pair the graph shows.
void GraphCommands::limitEditChanged() {
    if (changingView_ > 0)
        return;
    const ParameterPanel& p = *w_.parameterPanel();
    typedLimits_ = {p.capMinEdit->text(), p.capMaxEdit->text()};
    typedDifferenceLimits_ = {p.diffMinEdit->text(), p.diffMaxEdit->text()};
}

GraphCommands::Span GraphCommands::capacitanceSpan() const {
    // The limits as the edits hold them now (a redraw may still be on its
    // way); equal ones stand for the axis drawn, 0 .. 1 F.
    const auto [lowerEdit, upperEdit] = limitEdits();
    Span s{readNumber(lowerEdit->text()), readNumber(upperEdit->text())};
    // The scale holds farads; dividing by the unit factor gives the display unit, e.g. with a
    // factor of 1e-9 an axis top of 2e-8 becomes 20.
    if (s.lower == s.upper) {
        const double unit = w_.shownUnitFactor();
        s = {w_.scale().capAxisMin / unit, w_.scale().capAxisMax / unit};
    }
    return s;
}

GraphCommands::Span GraphCommands::potentialSpan() const {
    if (potentialView_)
        return {potentialView_->lower, potentialView_->upper};
    // The scale's potential is scaled by 1000 into mV, e.g. 0.5 gives 500.
    return {w_.scale().potAxisMin * 1000, w_.scale().potAxisMax * 1000};
}

// What history_ keeps and compares: the potential view and the texts of whichever limit edits the
// graph type uses.
GraphView GraphCommands::currentView() const {
    GraphView v;
    v.potential = potentialView_;
    v.difference = showsDifference(w_.parameterPanel()->graphType->itemIndex());
    const auto [lowerEdit, upperEdit] = limitEdits();
    v.lowerText = lowerEdit->text();
    v.upperText = upperEdit->text();
    return v;
}

// While the flag is set, plotDrawn keeps the cached cursor points.
void GraphCommands::redrawView() {
    // A view change shows at once; the points the cursor walks stay.
    viewRedraw_ = true;
    w_.drawScheduledGraph();
    viewRedraw_ = false;
}

// Exact comparison with the current spans: limits that round back to the same values change
// nothing, record nothing and return false, which turnWheel and movePointer rely on to tell
// whether a step took effect.
bool GraphCommands::changeView(const std::optional<AxisLimits>& potential,
                               const std::optional<AxisLimits>& capacitance, bool record) {
    const Span pot = potentialSpan();
    const Span cap = capacitanceSpan();
    const bool potMoves =
        potential && (potential->lower != pot.lower || potential->upper != pot.upper);
    const bool capMoves =
        capacitance && (capacitance->lower != cap.lower || capacitance->upper != cap.upper);
    if (!potMoves && !capMoves)
        return false;
    // Recorded before anything changes, so history_ gets the view being left.
    if (record)
        history_.leave(currentView());
    if (potMoves)
        potentialView_ = PotentialView{potential->lower, potential->upper, potential->lowerText,
                                       potential->upperText};
    if (capMoves)
        setLimits(capacitance->lowerText, capacitance->upperText);
    showViewState();
    redrawView();
    return true;
}

// Uses the pair of edits the view was taken with, not the pair the graph type picks now, and
// replaces the potential view even with none.
void GraphCommands::applyView(const GraphView& v) {
    potentialView_ = v.potential;
    const ParameterPanel& p = *w_.parameterPanel();
    ++changingView_;
    QLineEdit* lower = v.difference ? p.diffMinEdit : p.capMinEdit;
    QLineEdit* upper = v.difference ? p.diffMaxEdit : p.capMaxEdit;
    lower->setText(v.lowerText);
    upper->setText(v.upperText);
    --changingView_;
    showViewState();
    redrawView();
}

void GraphCommands::showViewState() {
    if (potentialView_) {
        viewNote_->setText(potentialViewNote(*potentialView_));
        viewNote_->show();
    } else {
        viewNote_->clear();
        viewNote_->hide();
    }
    // Back and Forward are enabled from history_ after each change.
    w_.windowActions()->backViewAction->setEnabled(history_.canGoBack());
    w_.windowActions()->forwardViewAction->setEnabled(history_.canGoForward());
}

// Home is the current view without a potential view and with the last typed limits of the active
// pair. When that is what shows, nothing is recorded; else the view left goes to history_, so Back
// returns to the zoom.
void GraphCommands::resetView() {
    GraphView home = currentView();
    home.potential.reset();
    const auto& typed = home.difference ? typedDifferenceLimits_ : typedLimits_;
    home.lowerText = typed.first;
    home.upperText = typed.second;
    const GraphView now = currentView();
    if (home == now)
        return;
    history_.leave(now);
    applyView(home);
}

void GraphCommands::backView() {
    // The current view goes to history_, which hands back the view to show, if any.
    if (const auto v = history_.back(currentView()))
        applyView(*v);
}

void GraphCommands::forwardView() {
    if (const auto v = history_.forward(currentView()))
        applyView(*v);
}

// The damping comes from the plot options' smoothing text and unit together with the measurement's
// point period.
void GraphCommands::fitCapacitanceAxis() {
    const PlotOptions o = w_.plotOptions();
    const double damping =
        smoothingFactor(o.dampingText, o.dampingUnit, w_.measurement().pointPeriod);
    const auto limits = fitLimits(w_.measurement(), o.curves, damping, w_.shownUnitFactor());
    if (!limits) {
        showStatus(tr("No curve is shown to fit the capacitance axis to."), kNoteMilliseconds);
        return;
    }
    // An axis the operator turned upside down stays so.
    const auto [lowerEdit, upperEdit] = limitEdits();
    AxisLimits fitted = *limits;
    // E.g. edits reading 10 and 0 with a fit of 2 .. 8 give 8 .. 2, keeping the axis upside down.
    if (readNumber(lowerEdit->text()) > readNumber(upperEdit->text())) {
        std::swap(fitted.lower, fitted.upper);
        std::swap(fitted.lowerText, fitted.upperText);
    }
    const GraphView before = currentView();
    setLimits(fitted.lowerText, fitted.upperText);
    // The limits are set directly rather than through changeView, so the whole view is compared;
    // history_ gets the earlier view only when the texts did change.
    if (!(currentView() == before)) {
        history_.leave(before);
        showViewState();
        redrawView();
    }
}

void GraphCommands::zoomAt(QPointF pos, WheelMode mode, double notches, bool record) {
    const double factor = wheelZoomFactor(notches);
    std::optional<AxisLimits> pot;
    std::optional<AxisLimits> cap;
    const QWidget* plot = w_.graphPanel()->plotArea;
    // A plot with no area has no pixel to map, and would divide by zero.
    if (plot->width() <= 0 || plot->height() <= 0)
        return;
    if (mode != WheelMode::ZoomCapacitance) {
        const Span s = potentialSpan();
        // Pointer pixel to axis value: with a span of 0 .. 1000 mV on a plot 500 pixels wide, x =
        // 100 gives 200 mV.
        const double value = s.lower + (s.upper - s.lower) * pos.x() / plot->width();
        pot = zoomLimits(s.lower, s.upper, value, factor);
    }
    if (mode != WheelMode::ZoomPotential) {
        const Span s = capacitanceSpan();
        // Pixels grow downwards, so y is flipped: with height 400, y = 100 lies three quarters of
        // the way up from the lower limit.
        const double value =
            s.lower + (s.upper - s.lower) * (plot->height() - pos.y()) / plot->height();
        cap = zoomLimits(s.lower, s.upper, value, factor);
    }
    changeView(pot, cap, record);
}

void GraphCommands::pan(WheelMode mode, double fraction, bool record) {
    if (mode == WheelMode::PanPotential) {
        const Span s = potentialSpan();
        changeView(panLimits(s.lower, s.upper, fraction), std::nullopt, record);
    } else {
        const Span s = capacitanceSpan();
        changeView(std::nullopt, panLimits(s.lower, s.upper, fraction), record);
    }
}

void GraphCommands::zoomAtCentre(double notches) {
    const QWidget* plot = w_.graphPanel()->plotArea;
    // Zooming with a centre press records a view for Back each time, outside any wheel run.
    zoomAt(QPointF(plot->width() / 2.0, plot->height() / 2.0), WheelMode::ZoomBoth, notches, true);
}

void GraphCommands::turnWheel(QPoint pos, QPoint angleDelta, Qt::KeyboardModifiers modifiers) {
    // Some desktops turn a wheel with Alt or Shift into a sideways one.
    const int along = angleDelta.y() != 0 ? angleDelta.y() : angleDelta.x();
    WheelMode mode = WheelMode::ZoomBoth;
    // 120 units of angleDelta are one wheel notch.
    double notches = angleDelta.y() / 120.0;
    if (modifiers & Qt::ControlModifier) {
        mode = WheelMode::PanCapacitance;
    } else if (modifiers & Qt::AltModifier) {
        mode = WheelMode::ZoomPotential;
        notches = along / 120.0;
    } else if (modifiers & Qt::ShiftModifier) {
        mode = WheelMode::ZoomCapacitance;
        notches = along / 120.0;
    } else if (angleDelta.y() == 0) {
        // Turned sideways (a touchpad's two fingers): the potential axis
        // follows the fingers.
        mode = WheelMode::PanPotential;
        // Negated so that the potential axis moves with the fingers.
        notches = -angleDelta.x() / 120.0;
    }
    if (notches == 0)
        return;
    // Left-over turns of another mode are dropped rather than added to this one.
    if (mode != pendingMode_)
        pendingNotches_ = 0;
    pendingMode_ = mode;
    pendingNotches_ += notches;
    // A run of turns is one view for Back.
    const bool record = !lastWheel_.isValid() || lastWheel_.elapsed() > kWheelRunMilliseconds;
    const GraphView before = currentView();
    if (mode == WheelMode::PanCapacitance || mode == WheelMode::PanPotential)
        pan(mode, pendingNotches_ * kWheelPanFraction, record);
    else
        zoomAt(pos, mode, pendingNotches_, record);
    // The pending notches stay: e.g. a touchpad's steps of 12 units add 0.1 notch each until the
    // rounded limits move.
    if (currentView() == before)
        return; // rounded back to where they are: wait for more of the turn
    pendingNotches_ = 0;
    lastWheel_.start();
}

void GraphCommands::pinch(QPoint pos, double growth) {
    // Below -1 the logarithm is undefined; the negated test also turns away NaN.
    if (!(growth > -1))
        return;
    // Fingers twice as far apart show half the span, as a wheel's turn
    // that zooms by the same factor.
    const double notches = std::log(1 + growth) / -std::log(wheelZoomFactor(1));
    // E.g. growth 1 (fingers twice as far apart) gives ln 2 / −ln(wheelZoomFactor(1)) notches,
    // turned into 120 units each and passed on as a plain wheel turn, so pinches share the wheel's
    // accumulation and runs.
    turnWheel(pos, QPoint(0, int(std::lround(notches * 120))), Qt::NoModifier);
}

// ---- Mouse and keys ----

void GraphCommands::pressMouse(Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                               QPoint pos) {
    // Back and Forward buttons work even in the middle of a drag.
    if (button == Qt::BackButton) {
        backView();
        return;
    }
    if (button == Qt::ForwardButton) {
        forwardView();
        return;
    }
    // While a drag is under way, other buttons start nothing.
    if (drag_ != Drag::None)
        return;
    const bool pan = button == Qt::MiddleButton || (button == Qt::LeftButton && spaceHeld_);
    // A Shift-click reads the level of the row, as it always did.
    const bool box = button == Qt::LeftButton && !(modifiers & Qt::ShiftModifier);
    if (!pan && !box)
        return;
    // Both spans are taken at the press, so a pan is measured from them and a box zooms them.
    drag_ = pan ? Drag::Pan : Drag::Box;
    dragButton_ = button;
    dragFrom_ = pos;
    dragPotential_ = potentialSpan();
    dragCapacitance_ = capacitanceSpan();
    // The first pan step that moves the view records the view left; later ones of the same drag do
    // not.
    dragRecorded_ = false;
}

void GraphCommands::movePointer(QPoint pos) {
    showPointer(pos);
    PlotArea* plot = w_.graphPanel()->plotArea;
    if (drag_ == Drag::Box) {
        // The band follows the pointer in any direction, normalized so its size is positive.
        plot->setBand(QRect(dragFrom_, pos).normalized());
    } else if (drag_ == Drag::Pan) {
        // Measured from where the drag began, so that rounding never adds up.
        const auto pot = dragLimits(dragPotential_.lower, dragPotential_.upper, plot->width(),
                                    false, dragFrom_.x(), pos.x());
        const auto cap = dragLimits(dragCapacitance_.lower, dragCapacitance_.upper, plot->height(),
                                    true, dragFrom_.y(), pos.y());
        // Once a step has recorded, the rest of the drag adds nothing to history_.
        if (changeView(pot, cap, !dragRecorded_))
            dragRecorded_ = true;
    }
}

void GraphCommands::releaseMouse(Qt::MouseButton button, Qt::KeyboardModifiers, Qt::MouseButtons,
                                 QPoint pos) {
    // Only the button that began the drag ends it.
    if (drag_ == Drag::None || button != dragButton_)
        return;
    const Drag drag = drag_;
    drag_ = Drag::None;
    PlotArea* plot = w_.graphPanel()->plotArea;
    // A pan's view already changed while moving; only a box has more to do.
    if (drag != Drag::Box)
        return;
    plot->setBand(QRect());
    const QPoint moved = pos - dragFrom_;
    // A release that moved less than kSmallestBox both ways is a click, and places the cursor.
    if (std::abs(moved.x()) < kSmallestBox && std::abs(moved.y()) < kSmallestBox) {
        placeCursor(pos);
        return;
    }
    // A box flat in one direction zooms the other axis alone.
    const Span pot = potentialSpan();
    const Span cap = capacitanceSpan();
    // The vertical axis passes true, as in the pan, since its pixels run downwards; this change
    // records the view left.
    changeView(boxLimits(pot.lower, pot.upper, plot->width(), false, dragFrom_.x(), pos.x()),
               boxLimits(cap.lower, cap.upper, plot->height(), true, dragFrom_.y(), pos.y()));
}

void GraphCommands::pressKey(QKeyEvent* event) {
    // Shift is not masked, so keys such as + still count when typed with Shift; combinations with
    // Ctrl, Alt or Meta are left alone.
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (mods != Qt::NoModifier)
        return;
    const QWidget* plot = w_.graphPanel()->plotArea;
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        zoomAtCentre(1);
        break;
    case Qt::Key_Minus:
        zoomAtCentre(-1);
        break;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const int step = event->key() == Qt::Key_Right ? 1 : -1;
        // With a cursor the arrows walk it along the curve; without one they pan the potential
        // axis by a tenth of the span.
        if (cursor_)
            moveCursor(step);
        else
            pan(WheelMode::PanPotential, step * kKeyPanFraction, true);
        break;
    }
    case Qt::Key_Up:
    case Qt::Key_Down:
        pan(WheelMode::PanCapacitance, (event->key() == Qt::Key_Up ? 1 : -1) * kKeyPanFraction,
            true);
        break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // Without a cursor the key is left unaccepted for other handlers.
        if (!cursor_)
            return;
        moveCursorToCycle(event->key() == Qt::Key_PageDown ? 1 : -1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The cursor goes on the point nearest the plot's centre.
        placeCursor(QPoint(plot->width() / 2, plot->height() / 2));
        break;
    case Qt::Key_Escape:
        // Esc stops a run first; only then does it take the cursor away.
        if (w_.runInProgress() || !cursor_)
            return;
        removeCursor();
        break;
    case Qt::Key_Space:
        // Auto-repeats are ignored so a held key sets the flag once; releaseKey ignores them
        // likewise.
        if (!event->isAutoRepeat())
            spaceHeld_ = true;
        break;
    default:
        return;
    }
    // Only handled keys are accepted; the early returns leave the event unaccepted.
    event->accept();
}

void GraphCommands::releaseKey(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        spaceHeld_ = false;
        event->accept();
    }
}

// ---- The data cursor ----

GraphCommands::PointsSource GraphCommands::pointsSource() const {
    const MeasurementState& m = w_.measurement();
    const CurveChoice c = w_.parameterPanel()->curveChoice();
    // The table's data pointer is part of the source, so a table whose storage moved counts as
    // other data.
    return PointsSource{m.cycleIndex,
                        m.pointIndex,
                        c.graphType,
                        c.selection,
                        c.selectedCycle,
                        c.referenceCycle,
                        m.capacitanceTable.data()};
}

const CurvePoints& GraphCommands::shownPoints() {
    const PointsSource source = pointsSource();
    // Rebuilt when a full redraw dropped the cache or any part of the source differs from the one
    // it was built from.
    if (!pointsValid_ || !(source == pointsFrom_)) {
        points_ = CurvePoints(w_.measurement(), w_.parameterPanel()->curveChoice());
        pointsFrom_ = source;
        pointsValid_ = true;
    }
    return points_;
}

void GraphCommands::plotDrawn(bool full) {
    // A full redraw that was not a view change may show other data or
    // other curves.
    if (full && !viewRedraw_)
        pointsValid_ = false;
    if (!full || !cursor_)
        return;
    // After a full redraw the cursor is found again by its cycle and point; a point no longer
    // shown removes it.
    const auto index = shownPoints().find(cursor_->first, cursor_->second);
    if (!index) {
        removeCursor();
        return;
    }
    showCursor(*index);
}

void GraphCommands::showCursor(size_t index) {
    // Indexes points_ directly, so callers get the index from shownPoints just before.
    const CurvePoint& p = points_[index];
    PlotArea* plot = w_.graphPanel()->plotArea;
    const QPointF at = cursorPixel(p, w_.scale(), plot->height());
    // Clamped before rounding so that a point far outside the view still gives a pixel in int
    // range.
    auto pixel = [](double v) { return int(std::lround(std::clamp(v, -1e5, 1e5))); };
    plot->setMarker(QPoint(pixel(at.x()), pixel(at.y())));
    const bool difference = showsDifference(w_.parameterPanel()->graphType->itemIndex());
    const QString text =
        cursorReadout(p, w_.scale(), w_.shownUnitFactor(), w_.shownUnitName(), difference);
    const bool moved =
        !cursor_ || cursor_->first != p.cycle || cursor_->second != p.point || text != cursorText_;
    cursor_ = std::pair{p.cycle, p.point};
    cursorText_ = text;
    if (w_.statusBar()->currentMessage() != text)
        showStatus(text);
    if (!moved)
        return;
    // Assistive technology reads the cursor's values from the plot, and
    // hears of each move.
    plot->setAccessibleDescription(text);
    QAccessibleEvent changed(plot, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
}

void GraphCommands::placeCursor(QPoint pos) {
    const GraphScale& s = w_.scale();
    const CurvePoints& points = shownPoints();
    const int height = w_.graphPanel()->plotArea->height();
    std::optional<size_t> index;
    // Pixel to value through the scale's factors; a zero factor or an empty list leaves no point
    // to find.
    if (s.potScale != 0 && s.capScale != 0 && !points.empty())
        index =
            points.nearest(s.potAxisMin + pos.x() / s.potScale,
                           s.capAxisMin + (height - pos.y()) / s.capScale, s.potScale, s.capScale);
    if (!index) {
        showStatus(tr("No measured point is shown to place the cursor on."), kNoteMilliseconds);
        return;
    }
    showCursor(*index);
}

void GraphCommands::moveCursor(int steps) {
    if (!cursor_)
        return;
    const CurvePoints& points = shownPoints();
    const auto at = points.find(cursor_->first, cursor_->second);
    if (!at) {
        removeCursor();
        return;
    }
    // Done in signed 64 bits so that a negative sum does not wrap, then held to the ends: at index
    // 0 a step of -1 stays at 0.
    const long long to = std::clamp<long long>(static_cast<long long>(*at) + steps, 0,
                                               static_cast<long long>(points.size()) - 1);
    showCursor(static_cast<size_t>(to));
}

void GraphCommands::moveCursorToCycle(int cycles) {
    if (!cursor_)
        return;
    const CurvePoints& points = shownPoints();
    const auto at = points.find(cursor_->first, cursor_->second);
    if (!at) {
        removeCursor();
        return;
    }
    // With no point in the other cycle the cursor stays where it is.
    if (const auto to = points.inOtherCycle(*at, cycles))
        showCursor(*to);
}

void GraphCommands::removeCursor() {
    if (!cursor_)
        return;
    cursor_.reset();
    PlotArea* plot = w_.graphPanel()->plotArea;
    plot->setMarker(std::nullopt);
    // The status bar is cleared only while it still shows the cursor's text.
    if (w_.statusBar()->currentMessage() == cursorText_)
        w_.statusBar()->clearMessage();
    cursorText_.clear();
    plot->setAccessibleDescription(QString());
    QAccessibleEvent changed(plot, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
}

// ---- Pictures ----

GraphPicture GraphCommands::currentPicture() const {
    const PlotFrame& frame = *w_.graphPanel()->plotFrame;
    GraphPicture picture;
    picture.measurement = &w_.measurement();
    picture.scale = w_.scale();
    picture.options = w_.plotOptions();
    picture.unitName = w_.shownUnitName();
    // The caption is the first entry of the graph panel's description.
    picture.caption = w_.graphPanel()->description().value(0);
    picture.font = frame.font();
    picture.screenSize = frame.size();
    return picture;
}

void GraphCommands::copyGraph() {
    // A pending redraw is drawn first so the picture shows what the controls say now.
    if (w_.redrawTimer()->isActive())
        w_.drawScheduledGraph();
    const GraphPicture picture = currentPicture();
    const QSize size = defaultPictureSize(picture.screenSize);
    const PictureBytes png = graphPngBytes(picture, size);
    const PictureBytes svg = graphSvgBytes(picture, size);
    // Both formats are made before anything goes on the clipboard; an empty one shows its problem
    // and leaves the clipboard as it was.
    for (const PictureBytes* made : {&png, &svg}) {
        if (made->bytes.isEmpty()) {
            w_.prompts().showError(w_.caption(),
                                   tr("The graph could not be put on the Clipboard.") +
                                       QLatin1Char('\n') + made->problem);
            return;
        }
    }
    auto* data = new QMimeData;
    data->setData(QStringLiteral("image/png"), png.bytes);
    data->setData(QStringLiteral("image/svg+xml"), svg.bytes);
    // The clipboard takes ownership of the mime data.
    QApplication::clipboard()->setMimeData(data);
    showStatus(tr("Graph copied to the Clipboard"), kNoteMilliseconds);
}

void GraphCommands::exportGraph() {
    // The picture shows what the controls say now.
    if (w_.redrawTimer()->isActive())
        w_.drawScheduledGraph();

    FileDialogRequest request;
    request.caption = tr("Export graph");
    request.filters = {tr("PNG pictures (*.png)"), tr("SVG pictures (*.svg)")};
    request.defaultSuffixes = {QStringLiteral(".png"), QStringLiteral(".svg")};
    request.directory = w_.initialDirectory();
    const QFileInfo document(w_.documentFileName());
    // E.g. a document run.cv gives run.png; with no document the name is graph.png.
    request.fileName =
        (w_.documentFileName().isEmpty() ? QStringLiteral("graph") : document.completeBaseName()) +
        QStringLiteral(".png");
    request.confirmOverwrite = true;
    const auto choice = w_.prompts().chooseSaveFile(request);
    if (!choice)
        return;
    // The extension decides, else the filter chosen.
    const QString suffix = QFileInfo(choice->path).suffix().toLower();
    // E.g. plot.svg is SVG whatever the filter; plot with the SVG filter is SVG; plot.png with the
    // SVG filter is PNG.
    const bool svg = suffix == QLatin1String("svg") ||
                     (suffix != QLatin1String("png") && choice->filterIndex == 1);

    const GraphPicture picture = currentPicture();
    QSize size = defaultPictureSize(picture.screenSize);
    // Only a PNG asks for its size; an SVG takes the default size.
    if (!svg) {
        const auto chosen = w_.prompts().choosePictureSize(
            tr("Export graph"), size, kSmallestPictureSide, kLargestPictureSide);
        if (!chosen)
            return;
        size = *chosen;
    }
    const ExportResult r = svg ? exportGraphSvg(choice->path, picture, size)
                               : exportGraphPng(choice->path, picture, size);
    if (!r.ok) {
        w_.prompts().showError(w_.caption(), r.error);
        return;
    }
    showStatus(tr("Graph written to %1").arg(QDir::toNativeSeparators(choice->path)),
               kNoteMilliseconds);
}
