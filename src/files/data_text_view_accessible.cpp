/*
 * Gives screen readers a view of DataTextView as a list whose children are only the lines on
 * screen, and also as a one-column table in which every line is a row reachable by number. Line
 * items are made only when asked for by lineItem, registered with QAccessible and kept by line
 * number in a hash; once the hash is full, items neither on screen nor current are deleted. Each
 * item holds only a guarded pointer to the view and its line number, and reads text, place,
 * selection and focus from the view on every question. dataTextViewAccessible is the factory that
 * makes the view's interface, and dataTextViewLinesMoved announces that the shown lines changed.
 */
#include "files/data_text_view_accessible.h"

#include "files/data_text_view.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <algorithm>
#include <climits>

namespace {

// Line items kept alive at most before those neither on screen nor current
// go: a page of lines is a few dozen, so a reader moving through a million
// lines, or asking for cells by number, holds no more than this.
constexpr qsizetype kMaxLineItems = 512;

// Qt's accessibility interfaces count in int while the view counts lines in qsizetype, so larger
// counts report INT_MAX and negative ones 0.
int clampedInt(qsizetype n) {
    return int(std::clamp<qsizetype>(n, 0, INT_MAX));
}

// One line of the view: a list item named by the line's text, and the cell
// of its row in the table interface.
class DataLineAccessible : public QAccessibleInterface,
                           public QAccessibleTableCellInterface,
                           public QAccessibleActionInterface {
public:
    // Only the line number is kept, not its text, so after a new table the same item names
    // whatever line now has that number.
    DataLineAccessible(DataTextView* view, qsizetype line) : view_(view), line_(line) {}

    qsizetype line() const { return line_; }

    // The item turns invalid when the view is deleted (the QPointer becomes null) or the table no
    // longer reaches its line; it stays in the view's cache meanwhile.
    bool isValid() const override { return view_ && line_ < view_->lineCount(); }
    // The item is no QObject; QAccessible knows it by the id it was registered under.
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
        // lineRect is in viewport coordinates, while assistive tools expect screen coordinates; a
        // line off screen gives an empty rectangle.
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
        s.selected = isSelected();
        // Focus is reported on this line only while the view itself has focus, the same rule
        // focusChild uses.
        s.focused = view_->hasFocus() && view_->currentLine() == line_;
        s.offscreen = view_->lineRect(line_).isEmpty();
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface*>(this);
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    // The cell of the line's row.
    bool isSelected() const override {
        // The view selects one range, so membership is a check against its first and last line,
        // both inclusive.
        const auto selected = view_ ? view_->selectedLines() : std::nullopt;
        return selected && line_ >= selected->first && line_ <= selected->second;
    }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return 0; }
    int rowIndex() const override { return clampedInt(line_); }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

    // A reader may move the cursor to the line.
    QStringList actionNames() const override { return {setFocusAction()}; }
    void doAction(const QString& name) override {
        if (name != setFocusAction() || !isValid())
            return;
        view_->setFocus();
        // setCurrentLine without extending makes this line the whole selection and brings it into
        // view.
        view_->setCurrentLine(line_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<DataTextView> view_;
    qsizetype line_;
};

// The view: a list of the lines on screen, a table of every line.
class DataTextViewAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit DataTextViewAccessible(DataTextView* view)
        : QAccessibleWidget(view, QAccessible::List) {}
    // Every id in lines_ was registered by lineItem and is owned by QAccessible, so each is
    // deleted through it.
    ~DataTextViewAccessible() override {
        for (const QAccessible::Id id : std::as_const(lines_))
            QAccessible::deleteAccessibleInterface(id);
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // Children: the lines on screen, nothing else (the scroll bars are the
    // keys' and the mouse's; a reader moves by lines).
    int childCount() const override { return clampedInt(view()->shownLineCount()); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount())
            return nullptr;
        return lineItem(view()->firstVisibleLine() + index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // Any interface may be passed in; only this file's line items have a place among the
        // children.
        const auto* line = dynamic_cast<const DataLineAccessible*>(child);
        if (!line)
            return -1;
        const qsizetype index = line->line() - view()->firstVisibleLine();
        return index >= 0 && index < view()->shownLineCount() ? int(index) : -1;
    }
    QAccessibleInterface* focusChild() const override {
        if (!view()->hasFocus() || view()->lineCount() == 0)
            return nullptr;
        return lineItem(view()->currentLine());
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // The point arrives in screen coordinates; points over the frame or the scroll bars fall
        // outside the viewport and name no line.
        const QPoint p = view()->viewport()->mapFromGlobal(QPoint(x, y));
        if (!view()->viewport()->rect().contains(p))
            return nullptr;
        const qsizetype line = view()->lineAt(p.y());
        return line >= 0 ? lineItem(line) : nullptr;
    }

    // Every line, by its number.
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override {
        if (column != 0 || row < 0 || row >= rowCount())
            return nullptr;
        return lineItem(row);
    }
    int rowCount() const override { return clampedInt(view()->lineCount()); }
    int columnCount() const override { return 1; }
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    int selectedRowCount() const override {
        const auto selected = view()->selectedLines();
        return selected ? clampedInt(selected->second - selected->first + 1) : 0;
    }
    int selectedCellCount() const override { return selectedRowCount(); }
    int selectedColumnCount() const override { return 0; }
    // The selected lines on screen: a selection may hold millions, and a
    // reader speaks what is shown.
    QList<int> selectedRows() const override {
        QList<int> rows;
        const auto selected = view()->selectedLines();
        if (!selected)
            return rows;
        const qsizetype first = std::max(selected->first, view()->firstVisibleLine());
        const qsizetype last =
            std::min(selected->second, view()->firstVisibleLine() + view()->shownLineCount() - 1);
        for (qsizetype line = first; line <= last; ++line)
            rows << clampedInt(line);
        return rows;
    }
    QList<QAccessibleInterface*> selectedCells() const override {
        QList<QAccessibleInterface*> cells;
        // At most a screen's worth of items is made here, since selectedRows is clipped to the
        // screen.
        for (const int row : selectedRows())
            cells << lineItem(row);
        return cells;
    }
    QList<int> selectedColumns() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override {
        const auto selected = view()->selectedLines();
        return selected && row >= selected->first && row <= selected->second;
    }
    // The view selects one range, from where it started to the current
    // line: selecting a row makes it the current line and the selection.
    bool selectRow(int row) override {
        // This replaces the selection rather than adding to it.
        if (row < 0 || row >= view()->lineCount())
            return false;
        view()->setCurrentLine(row);
        return true;
    }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // Changes of the table are announced through dataTextViewLinesMoved instead.
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    // The widget is the DataTextView given to the constructor.
    DataTextView* view() const { return static_cast<DataTextView*>(widget()); }

    // The item of `line`, made when first asked for.
    QAccessibleInterface* lineItem(qsizetype line) const {
        if (const auto it = lines_.constFind(line); it != lines_.cend())
            return QAccessible::accessibleInterface(*it);
        // Pruning runs only when the hash is full and a new item is needed, so it holds up to
        // kMaxLineItems items before falling back to the lines on screen plus the current one.
        if (lines_.size() >= kMaxLineItems)
            dropLinesOutOfSight();
        auto* item = new DataLineAccessible(view(), line);
        // QAccessible takes the item over; its id is kept so the item can be deleted later by
        // dropLinesOutOfSight or the destructor.
        lines_.insert(line, QAccessible::registerAccessibleInterface(item));
        return item;
    }

    // Lets go of the items of lines that are neither on screen nor current.
    void dropLinesOutOfSight() const {
        const qsizetype first = view()->firstVisibleLine();
        const qsizetype end = first + view()->shownLineCount();
        const qsizetype current = view()->currentLine();
        for (auto it = lines_.begin(); it != lines_.end();) {
            const qsizetype line = it.key();
            if ((line >= first && line < end) || line == current) {
                ++it;
                continue;
            }
            QAccessible::deleteAccessibleInterface(it.value());
            // erase returns the next entry, so the walk goes on without a stale iterator.
            it = lines_.erase(it);
        }
    }

    // Mutable because items are made and dropped from const accessors.
    mutable QHash<qsizetype, QAccessible::Id> lines_;
};

} // namespace

QAccessibleInterface* dataTextViewAccessible(const QString& className, QObject* object) {
    // Interfaces are matched by class name; any other object returns nullptr, so QAccessible goes
    // on to other factories and its defaults.
    if (className == QLatin1String("DataTextView") && object && object->isWidgetType())
        return new DataTextViewAccessible(static_cast<DataTextView*>(object));
    return nullptr;
}

void dataTextViewLinesMoved(DataTextView* view) {
    // Building and sending the event is skipped when no assistive tool is listening.
    if (!QAccessible::isActive())
        return;
    // VisibleDataChanged tells the client that the list's children changed, so it asks for them
    // again.
    QAccessibleEvent event(view, QAccessible::VisibleDataChanged);
    QAccessible::updateAccessibility(&event);
}
