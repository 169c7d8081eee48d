/*
 * A read-only text view over a DataViewTable, drawn one line per row, where only the lines in view
 * are fetched and painted. The vertical scroll bar counts lines, and its value is the first line
 * shown. The horizontal scroll bar counts pixels against widest_, the widest line measured so far,
 * which grows as lines are painted instead of every line being measured. current_ is the focused
 * line and anchor_ the other end of a whole-line selection (negative for none). Keys and the mouse
 * both move them through setCurrentLine. Accessibility comes from a factory installed once, which
 * is told when lines move or the current line changes.
 */
#include "files/data_text_view.h"

#include "files/data_text_view_accessible.h"
#include "files/data_view_text.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTextOption>
#include <algorithm>
#include <climits>

namespace {

// Blank space around the text, as a text box leaves it.
constexpr int kMargin = 4;

} // namespace

DataTextView::DataTextView(QWidget* parent) : QAbstractScrollArea(parent) {
    // The comma expression installs the factory on the first view built, once per process, through
    // the static's one-time initialisation.
    static const bool accessible = (QAccessible::installFactory(dataTextViewAccessible), true);
    Q_UNUSED(accessible);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    viewport()->setCursor(Qt::IBeamCursor);
    verticalScrollBar()->setSingleStep(1);
    updateScrollBars();
}

DataTextView::~DataTextView() = default;

void DataTextView::setTable(const DataViewTable* table) {
    table_ = table;
    current_ = 0;
    // A new table starts with the first line current and nothing selected. Its width is measured
    // from its first and last lines only; the other lines widen the horizontal range as they are
    // painted.
    anchor_ = -1;
    widest_ = 0;
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    if (lineCount() > 0) {
        noteWidth(lineText(0));
        noteWidth(lineText(lineCount() - 1));
    }
    updateScrollBars();
    viewport()->update();
    dataTextViewLinesMoved(this);
    announceCurrentLine();
}

qsizetype DataTextView::lineCount() const {
    return table_ ? table_->lineCount() : 0;
}

QString DataTextView::lineText(qsizetype index) const {
    return table_ ? table_->line(index) : QString();
}

QString DataTextView::toPlainText() const {
    // dataViewText may give no text, in which case an empty string is returned.
    return table_ ? dataViewText(*table_).value_or(QString()) : QString();
}

void DataTextView::setTabStopDistance(qreal distance) {
    tabStop_ = distance;
    // Tab stops change every line's width, so the widest is measured again, starting from the line
    // at the top of the view.
    widest_ = 0;
    if (lineCount() > 0)
        noteWidth(lineText(firstVisibleLine()));
    updateScrollBars();
    viewport()->update();
}

int DataTextView::lineHeight() const {
    return std::max(1, fontMetrics().lineSpacing());
}

int DataTextView::textWidth(const QString& text) const {
    // Tabs are expanded at the rounded tab stop, so the measured width follows the tab distance
    // that paintEvent draws with.
    return fontMetrics()
        .size(Qt::TextSingleLine | Qt::TextExpandTabs, text, qRound(tabStop_))
        .width();
}

void DataTextView::noteWidth(const QString& text) {
    const int width = textWidth(text);
    // widest_ only grows between resets; a narrower line leaves it as it is.
    if (width > widest_) {
        widest_ = width;
        updateScrollBars();
    }
}

int DataTextView::pageLineCount() const {
    // Counts the whole lines that fit below the top margin, at least one so that paging always
    // moves. A 200-pixel viewport with 16-pixel lines gives (200 − 4) / 16 = 12.
    return std::max(1, (viewport()->height() - kMargin) / lineHeight());
}

void DataTextView::updateScrollBars() {
    const int page = pageLineCount();
    // The range lets the last line sit at the bottom: 100 lines with 12 per page give 0 to 88. The
    // range is capped at INT_MAX because scroll bars take int while the table counts in qsizetype.
    const qsizetype last = std::max<qsizetype>(0, lineCount() - page);
    verticalScrollBar()->setRange(0, int(std::min<qsizetype>(last, INT_MAX)));
    verticalScrollBar()->setPageStep(page);
    const int width = viewport()->width();
    // A widest line of 500 px in a 300 px viewport gives a range of 0 to 500 + 8 − 300 = 208.
    horizontalScrollBar()->setRange(0, std::max(0, widest_ + 2 * kMargin - width));
    horizontalScrollBar()->setPageStep(width);
    horizontalScrollBar()->setSingleStep(std::max(1, fontMetrics().averageCharWidth() * 2));
}

qsizetype DataTextView::shownLineCount() const {
    const int height = viewport()->height() - kMargin;
    if (height <= 0)
        return 0;
    // Rounds up, so a partly shown last row counts: 196 px with 16-pixel lines gives 13 rows. The
    // result is then capped at the lines left from the first shown.
    const qsizetype rows = (height + lineHeight() - 1) / lineHeight();
    return std::clamp<qsizetype>(lineCount() - firstVisibleLine(), 0, rows);
}

qsizetype DataTextView::firstVisibleLine() const {
    return verticalScrollBar()->value();
}

QRect DataTextView::lineRect(qsizetype line) const {
    const qsizetype row = line - firstVisibleLine();
    // Lines outside the table, above the view or (checked next) below its bottom edge get an empty
    // rectangle.
    if (line < 0 || line >= lineCount() || row < 0)
        return {};
    const qsizetype top = kMargin + row * lineHeight();
    if (top >= viewport()->height())
        return {};
    return {0, int(top), viewport()->width(), lineHeight()};
}

qsizetype DataTextView::lineAt(int y) const {
    // A y in the top margin counts as the first shown row. A point below the last line gives -1.
    const qsizetype line = firstVisibleLine() + std::max(0, y - kMargin) / lineHeight();
    return line < lineCount() ? line : -1;
}

std::optional<std::pair<qsizetype, qsizetype>> DataTextView::selectedLines() const {
    if (anchor_ < 0 || lineCount() == 0)
        return std::nullopt;
    return std::pair{std::min(anchor_, current_), std::max(anchor_, current_)};
}

void DataTextView::setCurrentLine(qsizetype line, bool extendSelection) {
    if (lineCount() == 0)
        return;
    line = std::clamp<qsizetype>(line, 0, lineCount() - 1);
    // A plain move puts the anchor on the new line, selecting just that line. Shift with no
    // selection yet puts the anchor on the line being left, so the selection spans from there.
    // Shift with an anchor already set leaves the anchor where it is.
    if (!extendSelection || anchor_ < 0)
        anchor_ = extendSelection ? current_ : line;
    current_ = line;
    ensureLineVisible(line);
    viewport()->update();
    announceCurrentLine();
}

void DataTextView::selectAll() {
    if (lineCount() == 0)
        return;
    // Unlike setCurrentLine, this neither scrolls nor announces the new current line.
    anchor_ = 0;
    current_ = lineCount() - 1;
    viewport()->update();
}

void DataTextView::ensureLineVisible(qsizetype line) {
    const qsizetype first = firstVisibleLine();
    const int page = pageLineCount();
    // Scrolls only as far as needed: a line above the view goes to the top, and a line below it
    // goes to the bottom.
    if (line < first)
        verticalScrollBar()->setValue(int(line));
    else if (line >= first + page)
        verticalScrollBar()->setValue(int(line - page + 1));
}

void DataTextView::announceCurrentLine() {
    // Announces only while an assistive tool is listening and the view has focus. The event goes
    // to whatever focusChild the view's accessible interface reports.
    if (!QAccessible::isActive() || !hasFocus() || lineCount() == 0)
        return;
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(this);
    if (QAccessibleInterface* line = list ? list->focusChild() : nullptr) {
        QAccessibleEvent event(line, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}

void DataTextView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const int height = lineHeight();
    const int width = viewport()->width();
    const int x = kMargin - horizontalScrollBar()->value();
    QTextOption option(Qt::AlignLeft | Qt::AlignVCenter);
    option.setWrapMode(QTextOption::NoWrap);
    option.setTabStopDistance(tabStop_);
    const auto selected = selectedLines();
    const qsizetype lines = lineCount();
    const qsizetype first = firstVisibleLine();
    int y = kMargin;
    // Only lines from the first shown down to the viewport's bottom are drawn. Each is measured as
    // it is drawn, which may widen widest_ and reset the scroll bars during the paint.
    for (qsizetype line = first; line < lines && y < viewport()->height(); ++line, y += height) {
        const QString text = lineText(line);
        noteWidth(text);
        const QRect band(0, y, width, height);
        const bool inSelection = selected && line >= selected->first && line <= selected->second;
        if (inSelection) {
            painter.fillRect(band, palette().brush(QPalette::Highlight));
            painter.setPen(palette().color(QPalette::HighlightedText));
        } else {
            painter.setPen(palette().color(QPalette::Text));
        }
        // The text rectangle spans at least the viewport's width, so a wide line is drawn whole
        // and shifted by the horizontal offset in x.
        painter.drawText(QRectF(x, y, std::max(widest_, width) + kMargin, height), text, option);
        // The focus frame is drawn only on the current line and only while the view has focus; its
        // background matches the band beneath it.
        if (line == current_ && hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = band;
            focus.backgroundColor =
                palette().color(inSelection ? QPalette::Highlight : QPalette::Base);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
        }
    }
}

void DataTextView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
    // A resize changes which lines are shown, so accessibility is told.
    dataTextViewLinesMoved(this);
}

void DataTextView::keyPressEvent(QKeyEvent* event) {
    // Copying is left to whatever is connected to copyRequested; the view does not build the text
    // itself.
    if (event == QKeySequence::Copy) {
        emit copyRequested();
        return;
    }
    if (event == QKeySequence::SelectAll) {
        selectAll();
        return;
    }
    // Shift extends the selection for each key that moves the current line.
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    const int page = pageLineCount();
    switch (event->key()) {
    case Qt::Key_Up:
        setCurrentLine(current_ - 1, extend);
        return;
    case Qt::Key_Down:
        setCurrentLine(current_ + 1, extend);
        return;
    case Qt::Key_PageUp:
        // The page keys move by the number of whole lines in view.
        setCurrentLine(current_ - page, extend);
        return;
    case Qt::Key_PageDown:
        setCurrentLine(current_ + page, extend);
        return;
    case Qt::Key_Home:
        setCurrentLine(0, extend);
        return;
    case Qt::Key_End:
        setCurrentLine(lineCount() - 1, extend);
        return;
    case Qt::Key_Left:
        // Left and Right only scroll sideways; the current line stays where it is.
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
        return;
    case Qt::Key_Right:
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        return;
    default:
        // Return, Escape and the rest belong to the window.
        QAbstractScrollArea::keyPressEvent(event);
    }
}

void DataTextView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(event);
    const qsizetype line = lineAt(int(event->position().y()));
    // A click below the last line changes nothing.
    if (line >= 0)
        setCurrentLine(line, event->modifiers() & Qt::ShiftModifier);
}

void DataTextView::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton))
        return QAbstractScrollArea::mouseMoveEvent(event);
    // A drag outside the viewport is clamped to its top or bottom row.
    const int y = std::clamp(int(event->position().y()), 0, viewport()->height() - 1);
    const qsizetype line = lineAt(y);
    // A drag below the last line selects through to the last line.
    setCurrentLine(line >= 0 ? line : lineCount() - 1, true);
}

void DataTextView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    // Repaints because the focus frame is drawn only while the view has focus.
    viewport()->update();
    announceCurrentLine();
}

void DataTextView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void DataTextView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // A new font changes line widths, so widest_ is measured again as in setTabStopDistance.
        widest_ = 0;
        if (lineCount() > 0)
            noteWidth(lineText(firstVisibleLine()));
        updateScrollBars();
    }
}

void DataTextView::scrollContentsBy(int, int dy) {
    // dx needs no handling because paintEvent reads the horizontal offset itself; the whole
    // viewport is repainted rather than scrolled.
    viewport()->update();
    if (dy != 0)
        dataTextViewLinesMoved(this);
}
