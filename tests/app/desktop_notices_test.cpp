#include "app/desktop_notices.h"
#include "support/process_events_until.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// A notification service of our own on the session bus, answering as the
// desktop's does: each notification gets a number, a click is a signal.
class StubNotifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    explicit StubNotifications(QDBusConnection bus) : bus_(bus) {}
    QStringList summaries, bodies, actions;
    QList<double> launcherProgress;

public slots:
    uint Notify(const QString&, uint, const QString&, const QString& summary, const QString& body,
                const QStringList& actionList, const QVariantMap&, int) {
        summaries << summary;
        bodies << body;
        actions = actionList;
        return 41u + static_cast<uint>(summaries.size());
    }
    void launcherUpdate(const QString&, const QVariantMap& properties) {
        launcherProgress << (properties.value("progress-visible").toBool()
                                 ? properties.value("progress").toDouble()
                                 : -1.0);
    }

public:
    void click(uint id, const QString& action) {
        QDBusMessage signal = QDBusMessage::createSignal(
            "/org/freedesktop/Notifications", "org.freedesktop.Notifications", "ActionInvoked");
        signal << id << action;
        bus_.send(signal);
    }

private:
    QDBusConnection bus_;
};

// Where the tests run under `dbus-run-session`, a missing bus is a fault of
// the machine the tests run on, not a reason to pass.
bool busExpected() {
    return qEnvironmentVariableIsSet("MORVANE_EXPECT_SESSION_BUS");
}

} // namespace

TEST(DesktopNotices, ANotificationReachesTheServiceAndItsClickRaisesTheWindow) {
    // Never beside a desktop's own notification service.
    if (!busExpected())
        GTEST_SKIP() << "runs on a private bus: ctest -R DesktopNotices.OnAPrivateSessionBus";
    QDBusConnection bus = QDBusConnection::sessionBus();
    ASSERT_TRUE(bus.isConnected()) << "no session bus although dbus-run-session started one: "
                                   << bus.lastError().message().toStdString();
    // The stub answers on a connection of its own, as another program would.
    QDBusConnection stubBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "stub");
    ASSERT_TRUE(stubBus.isConnected());
    StubNotifications stub(stubBus);
    ASSERT_TRUE(stubBus.registerObject("/org/freedesktop/Notifications", &stub,
                                       QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(stubBus.registerService("org.freedesktop.Notifications"))
        << "a notification service runs already: this is not a private bus";
    ASSERT_TRUE(stubBus.connect({}, {}, "com.canonical.Unity.LauncherEntry", "Update", &stub,
                                SLOT(launcherUpdate(QString, QVariantMap))));

    int raised = 0;
    DesktopNotices notices([&] { ++raised; });
    notices.showLauncherProgress(0.43);
    notices.notify("Run finished: 3 cycles, 6,002 points", "Recorded: 3 of 3 cycles");
    notices.showLauncherProgress(std::nullopt);
    ASSERT_TRUE(processEventsUntil(
        [&] { return stub.summaries.size() == 1 && stub.launcherProgress.size() == 2; }, 5000));
    EXPECT_EQ(stub.summaries[0], "Run finished: 3 cycles, 6,002 points");
    EXPECT_EQ(stub.bodies[0], "Recorded: 3 of 3 cycles");
    EXPECT_TRUE(stub.actions.contains("default"));
    EXPECT_DOUBLE_EQ(stub.launcherProgress[0], 0.43);
    EXPECT_EQ(stub.launcherProgress[1], -1.0); // hidden at the end

    // Another program's notification clicked raises nothing; ours does.
    stub.click(7, "default");
    stub.click(42, "default");
    EXPECT_TRUE(processEventsUntil([&] { return raised > 0; }, 5000));
    EXPECT_EQ(raised, 1);
    stubBus.unregisterService("org.freedesktop.Notifications");
    QDBusConnection::disconnectFromBus("stub");
}

// Without a bus, or with a bus where no notification service listens,
// nothing fails and nothing waits for an answer.
TEST(DesktopNotices, WithoutAServiceNothingFailsAndNothingWaits) {
    const QDBusConnection none("no bus");
    ASSERT_FALSE(none.isConnected());
    for (const QDBusConnection& bus : {none, QDBusConnection::sessionBus()}) {
        int raised = 0;
        DesktopNotices notices([&] { ++raised; }, nullptr, bus);
        QElapsedTimer took;
        took.start();
        notices.showLauncherProgress(0.5);
        notices.notify("Run stopped: the timer stopped counting", "");
        EXPECT_LT(took.elapsed(), 1000);
        processEventsUntil([] { return false; }, 100);
        EXPECT_EQ(raised, 0);
    }
}

#include "desktop_notices_test.moc"
