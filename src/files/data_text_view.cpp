#include "files/data_text_view.h"

#include "files/data_view_text.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTextOption>
#include <algorithm>
#include <climits>

namespace {

// Blank space around the text, as a text box leaves it.
constexpr int kMargin = 4;

// One line of the view for screen readers: a list item whose name is the
// line's text.
class DataLineAccessible : public QAccessibleInterface {
public:
    DataLineAccessible(DataTextView* view, int line) : view_(view), line_(line) {}

    int line() const { return line_; }

    bool isValid() const override { return view_ && line_ < view_->lineCount(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return view_ ? QAccessible::queryAccessibleInterface(view_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name && isValid() ? view_->lineText(line_) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!view_)
            return {};
        const QRect r = view_->lineRect(line_);
        if (r.isEmpty())
            return {};
        return {view_->viewport()->mapToGlobal(r.topLeft()), r.size()};
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.readOnly = true;
        s.selectable = true;
        s.focusable = true;
        const auto selected = view_->selectedLines();
        s.selected = selected && line_ >= selected->first && line_ <= selected->second;
        s.focused = view_->hasFocus() && view_->currentLine() == line_;
        s.offscreen = view_->lineRect(line_).isEmpty();
        return s;
    }

private:
    QPointer<DataTextView> view_;
    int line_;
};

// The view for screen readers: a list of its lines. Line items are made
// when a reader asks for them and live as long as the view.
class DataTextViewAccessible : public QAccessibleWidget {
public:
    explicit DataTextViewAccessible(DataTextView* view)
        : QAccessibleWidget(view, QAccessible::List) {}
    ~DataTextViewAccessible() override {
        for (const QAccessible::Id id : std::as_const(lines_))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override {
        return int(std::min<qsizetype>(view()->lineCount(), INT_MAX));
    }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount())
            return nullptr;
        if (const auto it = lines_.constFind(index); it != lines_.cend())
            return QAccessible::accessibleInterface(*it);
        auto* line = new DataLineAccessible(view(), index);
        lines_.insert(index, QAccessible::registerAccessibleInterface(line));
        return line;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto* line = dynamic_cast<const DataLineAccessible*>(child);
        return line ? line->line() : -1;
    }
    QAccessibleInterface* focusChild() const override {
        if (!view()->hasFocus())
            return nullptr;
        return child(int(view()->currentLine()));
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint p = view()->viewport()->mapFromGlobal(QPoint(x, y));
        if (!view()->viewport()->rect().contains(p))
            return nullptr;
        const qsizetype line = view()->lineAt(p.y());
        return line >= 0 ? child(int(line)) : nullptr;
    }

private:
    DataTextView* view() const { return static_cast<DataTextView*>(widget()); }

    mutable QHash<int, QAccessible::Id> lines_;
};

QAccessibleInterface* accessibleDataTextView(const QString& className, QObject* object) {
    if (className == QLatin1String("DataTextView") && object && object->isWidgetType())
        return new DataTextViewAccessible(static_cast<DataTextView*>(object));
    return nullptr;
}

} // namespace

DataTextView::DataTextView(QWidget* parent) : QAbstractScrollArea(parent) {
    static const bool accessible = (QAccessible::installFactory(accessibleDataTextView), true);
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
    announceCurrentLine();
}

qsizetype DataTextView::lineCount() const {
    return table_ ? table_->lineCount() : 0;
}

QString DataTextView::lineText(qsizetype index) const {
    return table_ ? table_->line(index) : QString();
}

QString DataTextView::toPlainText() const {
    return table_ ? dataViewText(*table_).value_or(QString()) : QString();
}

void DataTextView::setTabStopDistance(qreal distance) {
    tabStop_ = distance;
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
    return fontMetrics()
        .size(Qt::TextSingleLine | Qt::TextExpandTabs, text, qRound(tabStop_))
        .width();
}

void DataTextView::noteWidth(const QString& text) {
    const int width = textWidth(text);
    if (width > widest_) {
        widest_ = width;
        updateScrollBars();
    }
}

int DataTextView::pageLineCount() const {
    return std::max(1, (viewport()->height() - kMargin) / lineHeight());
}

void DataTextView::updateScrollBars() {
    const int page = pageLineCount();
    const qsizetype last = std::max<qsizetype>(0, lineCount() - page);
    verticalScrollBar()->setRange(0, int(std::min<qsizetype>(last, INT_MAX)));
    verticalScrollBar()->setPageStep(page);
    const int width = viewport()->width();
    horizontalScrollBar()->setRange(0, std::max(0, widest_ + 2 * kMargin - width));
    horizontalScrollBar()->setPageStep(width);
    horizontalScrollBar()->setSingleStep(std::max(1, fontMetrics().averageCharWidth() * 2));
}

qsizetype DataTextView::firstVisibleLine() const {
    return verticalScrollBar()->value();
}

QRect DataTextView::lineRect(qsizetype line) const {
    const qsizetype row = line - firstVisibleLine();
    if (line < 0 || line >= lineCount() || row < 0)
        return {};
    const qsizetype top = kMargin + row * lineHeight();
    if (top >= viewport()->height())
        return {};
    return {0, int(top), viewport()->width(), lineHeight()};
}

qsizetype DataTextView::lineAt(int y) const {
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
    anchor_ = 0;
    current_ = lineCount() - 1;
    viewport()->update();
}

void DataTextView::ensureLineVisible(qsizetype line) {
    const qsizetype first = firstVisibleLine();
    const int page = pageLineCount();
    if (line < first)
        verticalScrollBar()->setValue(int(line));
    else if (line >= first + page)
        verticalScrollBar()->setValue(int(line - page + 1));
}

void DataTextView::announceCurrentLine() {
    if (!QAccessible::isActive() || !hasFocus() || lineCount() == 0)
        return;
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(this);
    if (QAccessibleInterface* line = list ? list->child(int(current_)) : nullptr) {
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
        painter.drawText(QRectF(x, y, std::max(widest_, width) + kMargin, height), text, option);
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
}

void DataTextView::keyPressEvent(QKeyEvent* event) {
    if (event == QKeySequence::Copy) {
        emit copyRequested();
        return;
    }
    if (event == QKeySequence::SelectAll) {
        selectAll();
        return;
    }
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
    if (line >= 0)
        setCurrentLine(line, event->modifiers() & Qt::ShiftModifier);
}

void DataTextView::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton))
        return QAbstractScrollArea::mouseMoveEvent(event);
    const int y = std::clamp(int(event->position().y()), 0, viewport()->height() - 1);
    const qsizetype line = lineAt(y);
    setCurrentLine(line >= 0 ? line : lineCount() - 1, true);
}

void DataTextView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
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
        widest_ = 0;
        if (lineCount() > 0)
            noteWidth(lineText(firstVisibleLine()));
        updateScrollBars();
    }
}

void DataTextView::scrollContentsBy(int, int) {
    viewport()->update();
}
