#pragma once

#include <QColor>
#include <QDialog>
#include <functional>

class ProfileDocument;
class QFrame;
class QPushButton;

// A rectangle shape with a fill and an outline colour: the samples of the
// colours dialog, which also hold the colours the graph is drawn in.
class ColorSample : public QWidget {
    Q_OBJECT
public:
    explicit ColorSample(QWidget* parent = nullptr);

    QColor fillColor() const { return fill_; }
    QColor outlineColor() const { return outline_; }
    void setFillColor(const QColor& c);
    void setOutlineColor(const QColor& c);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fill_ = Qt::white;
    QColor outline_ = Qt::black;
};

// The "Graph colors" dialog: a miniature of the graph whose samples hold the
// curve, additional-line and background colours for the whole program run,
// and three buttons that pick them, each picker preset to the colour in use.
// There is no cancel: a colour takes effect as soon as its picker closes, and
// a picker cancelled leaves its colour as it was.
class TGColors : public QDialog {
    Q_OBJECT
public:
    explicit TGColors(const ProfileDocument& ini, QWidget* parent = nullptr);

    // Section "Graph setup", written by the main window's close.
    void writeSettings(ProfileDocument& ini) const;

    QColor curveColor() const;      // outline of the current-line sample
    QColor backgroundColor() const; // fill of the background sample
    QColor additionalColor() const; // outline of the additional-line sample

    // Runs the colour picker preset to `initial`; gives the colour picked,
    // or `initial` when the picker was cancelled. Tests replace it.
    std::function<QColor(const QColor& initial, QWidget* parent)> pickColor;

    ColorSample* Bkg;
    ColorSample* CLine;
    ColorSample* PLine;
    QFrame* Bevel1;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;

    void Button2Click();
    void Button3Click();
    void Button4Click();

private:
    void pickLine(ColorSample* sample);
};
