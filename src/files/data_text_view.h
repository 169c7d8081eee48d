#pragma once

#include <QAbstractScrollArea>
#include <optional>
#include <utility>

class DataViewTable;

// A read-only text box for the data view's table, for a table of any size:
// it asks the table only for the lines on screen, so showing, scrolling and
// changing the table take the same time for three lines as for millions,
// and it holds nothing per line. The lines are drawn as a text box draws
// them, TAB-separated columns at fixed tab stops, one line each.
//
// Up, Down, Page Up, Page Down, Home and End (also with Ctrl) move the
// current line, Shift extends the selection from where it started; a click
// selects a line, a drag or Shift+click a range; the select-all key selects
// every line. The copy key asks the owner to copy the selected lines
// (copyRequested): the text of a large selection is the owner's long job.
// Screen readers see a list of the lines on screen (every line by its
// number through a table interface) and follow the current line.
class DataTextView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit DataTextView(QWidget* parent = nullptr);
    ~DataTextView() override;

    // The lines shown; the caller keeps the table alive while it is shown.
    // Goes back to the first line and selects nothing.
    void setTable(const DataViewTable* table);
    const DataViewTable* table() const { return table_; }
    qsizetype lineCount() const;
    QString lineText(qsizetype index) const;
    // Every line joined by "\n", as the table writes it.
    QString toPlainText() const;

    void setTabStopDistance(qreal distance);
    qreal tabStopDistance() const { return tabStop_; }

    qsizetype currentLine() const { return current_; }
    // Makes `line` current and scrolls it into view; the selection becomes
    // that line, or reaches from where it started to `line`.
    void setCurrentLine(qsizetype line, bool extendSelection = false);
    void selectAll();
    // The first and the last selected line; none while nothing is selected.
    std::optional<std::pair<qsizetype, qsizetype>> selectedLines() const;

    qsizetype firstVisibleLine() const;
    // Lines that fit whole on the screen.
    int pageLineCount() const;
    // Lines at least partly on the screen, from firstVisibleLine().
    qsizetype shownLineCount() const;
    // Where `line` lies in the viewport; empty when it is not on screen.
    QRect lineRect(qsizetype line) const;
    // The line at a height of the viewport; -1 below the last line.
    qsizetype lineAt(int y) const;

signals:
    void copyRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    int lineHeight() const;
    int textWidth(const QString& text) const;
    // Widens the scrollable width to a line's when it is the widest seen.
    void noteWidth(const QString& text);
    void updateScrollBars();
    void ensureLineVisible(qsizetype line);
    void announceCurrentLine();

    const DataViewTable* table_ = nullptr;
    qreal tabStop_ = 80;
    qsizetype current_ = 0;
    qsizetype anchor_ = -1; // where the selection started; -1: none
    int widest_ = 0;
};
