#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

// What the desktop hears of a run besides the window: the progress the
// launcher or task bar shows (the Unity launcher entry signal, which
// several docks read) and a notification when a run ends. Every message
// goes out without waiting for an answer; where no session bus or no
// notification service is there, nothing happens.
class DesktopNotices : public QObject {
    Q_OBJECT
public:
    // `raise` brings the main window to the front when the operator clicks
    // a notification.
    explicit DesktopNotices(std::function<void()> raise, QObject* parent = nullptr,
                            const QDBusConnection& bus = QDBusConnection::sessionBus());

    // The launcher's progress, 0 .. 1; none hides it.
    void showLauncherProgress(std::optional<double> fraction);
    // A notification with `summary` and `body`, clickable to raise the window.
    void notify(const QString& summary, const QString& body);

    // The desktop entry the launcher signal names.
    static QString launcherUri();

private slots:
    // The service's signal of a click, for any program's notification.
    void actionInvoked(uint id, const QString& action);

private:
    std::function<void()> raise_;
    QDBusConnection bus_;
    // The notifications of this window still shown, by the service's number.
    QList<uint> shown_;
};
