/*
 * Builds a fixed-size About dialog from absolutely placed widgets, with a sunken panel holding the
 * icon, the program name, the version and two fixed lines of text. Below it sit captions and a
 * word-wrapped, selectable label for the settings file. setProgramFacts fills in the version and
 * the settings file, and the constructor calls it once with empty strings so that both start
 * blank. The OK button accepts the dialog.
 */
#include "app/about_box.h"

#include "app/icons.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(tr("About"));
    // The size is fixed because every child below is placed by pixel geometry, with no layout to
    // reflow them.
    setFixedSize(281, 214);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setGeometry(8, 8, 265, 104);

    auto* icon = new QLabel(panel);
    icon->setObjectName(QStringLiteral("ProgramIcon"));
    icon->setPixmap(appIcon().pixmap(48, 48));
    icon->setGeometry(8, 8, 52, 52);
    icon->setAccessibleDescription(tr("Program icon"));

    // Creates a named label inside the panel at the given rectangle and returns it, so that
    // callers can restyle it.
    auto addLabel = [panel](const char* name, const QString& text, QRect r) {
        auto* l = new QLabel(text, panel);
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(r);
        return l;
    };
    QLabel* product = addLabel("ProductName", QStringLiteral("Morvane"), QRect(72, 8, 185, 22));
    QFont big = product->font();
    big.setBold(true);
    // Half again the dialog's font, whatever size the desktop uses.
    if (big.pointSizeF() > 0)
        big.setPointSizeF(big.pointSizeF() * 1.45);
    else
        big.setPixelSize(16);
    product->setFont(big);
    // The version starts empty and is filled in by setProgramFacts.
    versionLabel = addLabel("Version", QString(), QRect(72, 32, 185, 16));
    addLabel("Copyright", tr("Written by the Morvane developers"), QRect(8, 64, 249, 16));
    // No address to invent: the manual holds the help and the troubleshooting.
    addLabel("Comments", tr("Manual and troubleshooting: press F1"), QRect(8, 82, 249, 16));

    auto* modified = new QLabel(tr("Last modifications:"), this);
    modified->setObjectName(QStringLiteral("Label1"));
    modified->setGeometry(8, 116, 170, 16);
    auto* ports = new QLabel(tr("Additional LPT ports"), this);
    ports->setObjectName(QStringLiteral("Label2"));
    ports->setGeometry(8, 134, 170, 16);

    auto* settingsCaption = new QLabel(tr("Settings file:"), this);
    settingsCaption->setObjectName(QStringLiteral("SettingsCaption"));
    settingsCaption->setGeometry(8, 162, 170, 16);
    settingsFileLabel = new QLabel(this);
    settingsFileLabel->setObjectName(QStringLiteral("SettingsFile"));
    settingsFileLabel->setGeometry(8, 178, 265, 30);
    // Word wrap spreads a long path over the two lines the 30-pixel height allows, and the tooltip
    // set in setProgramFacts shows the whole text when it is cut.
    settingsFileLabel->setWordWrap(true);
    settingsFileLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    settingsFileLabel->setAccessibleDescription(tr("Settings file"));
    // This must come after versionLabel and settingsFileLabel exist, because it writes to both.
    setProgramFacts(QString(), QString());

    okButton = new QPushButton(tr("OK"), this);
    okButton->setObjectName(QStringLiteral("OKButton"));
    // As the default button, OK is pressed by Enter.
    okButton->setDefault(true);
    okButton->setGeometry(198, 130, 75, 25);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
}

void AboutBox::setProgramFacts(const QString& version, const QString& settingsFile) {
    // An empty version leaves the label empty rather than showing a bare "Version ".
    versionLabel->setText(version.isEmpty() ? QString() : tr("Version ") + version);
    settingsFileLabel->setText(settingsFile);
    settingsFileLabel->setToolTip(settingsFile);
}
