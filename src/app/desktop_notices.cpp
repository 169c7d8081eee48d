/*
 * Talks to the desktop over D-Bus. It sends a launcher Update signal with the run's progress, and
 * Notify calls whose returned ids are kept in shown_. The ActionInvoked signal, connected in the
 * constructor, is matched against shown_, so only a default click on one of this object's
 * notifications calls raise_. Each method returns at once when the bus is not connected.
 */
#include "app/desktop_notices.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QVariantMap>

namespace {

const QString kNotifyService = QStringLiteral("org.freedesktop.Notifications");
const QString kNotifyPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kLauncherInterface = QStringLiteral("com.canonical.Unity.LauncherEntry");

} // namespace

DesktopNotices::DesktopNotices(std::function<void()> raise, QObject* parent,
                               const QDBusConnection& bus)
    : QObject(parent), raise_(std::move(raise)), bus_(bus) {
    // The connection is made only when the bus is connected. The signal arrives for every
    // program's notifications.
    if (bus_.isConnected())
        bus_.connect(kNotifyService, kNotifyPath, kNotifyService, QStringLiteral("ActionInvoked"),
                     this, SLOT(actionInvoked(uint, QString)));
}

QString DesktopNotices::launcherUri() {
    const QString id = QGuiApplication::desktopFileName();
    return QStringLiteral("application://") +
           (id.isEmpty() ? QStringLiteral("org.morvane.Morvane") : id) + QStringLiteral(".desktop");
}

void DesktopNotices::showLauncherProgress(std::optional<double> fraction) {
    if (!bus_.isConnected())
        return;
    QDBusMessage signal =
        QDBusMessage::createSignal(QStringLiteral("/org/morvane/Morvane/launcher"),
                                   kLauncherInterface, QStringLiteral("Update"));
    QVariantMap properties;
    // No value sends progress 0 with "progress-visible" false, which hides the bar.
    properties.insert(QStringLiteral("progress"), fraction.value_or(0.0));
    properties.insert(QStringLiteral("progress-visible"), fraction.has_value());
    signal << launcherUri() << properties;
    bus_.send(signal);
}

void DesktopNotices::notify(const QString& summary, const QString& body) {
    if (!bus_.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(kNotifyService, kNotifyPath, kNotifyService,
                                                       QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QGuiApplication::desktopFileName());
    // "default" is the action of a click on the notification itself.
    call << QStringLiteral("Morvane") << uint(0) << QStringLiteral("org.morvane.Morvane") << summary
         << body << QStringList{QStringLiteral("default"), tr("Show Morvane")} << hints << int(-1);
    // The call does not wait. The watcher is a child of this object. An id is kept only when the
    // reply is valid, so a failed call leaves shown_ unchanged.
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        const QDBusPendingReply<uint> reply = *w;
        if (reply.isValid())
            shown_.append(reply.value());
        w->deleteLater();
    });
}

void DesktopNotices::actionInvoked(uint id, const QString& action) {
    // Each id is removed after its first default click, so a repeated signal for it does nothing.
    if (!shown_.contains(id) || action != QStringLiteral("default"))
        return;
    shown_.removeAll(id);
    if (raise_)
        raise_();
}
