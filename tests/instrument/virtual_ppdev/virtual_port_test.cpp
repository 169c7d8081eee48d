// The real backend end to end: the program's code in a child process with
// the virtual ppdev port preloaded, so that every bus cycle goes through
// libieee1284 and the kernel interface it uses, compared with the same run
// on the simulated backend in this process.
#include "instrument/clock.h"
#include "short_run.h"
#include "support/temp_program_dir.h"

#include <QProcess>
#include <gtest/gtest.h>
#include <map>

namespace {

QByteArray settings(const char* portDriver, int lptPort = 0) {
    return QByteArray("[Instruments]\r\nPort driver=") + portDriver +
           "\r\n[Setup]\r\nLPT port=" + QByteArray::number(lptPort) + "\r\n";
}

// The run in a child process with the virtual port; `fault` as
// VIRTUAL_PPDEV_FAULT takes it.
struct ChildRun {
    ShortRun result;
    bool finished = false;
    QString errors;
};

ChildRun runWithVirtualPort(const TempProgramDir& dir, int meterModel, const QString& fault = {},
                            int timeoutMs = 60'000, const QString& base = QStringLiteral("0x378")) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(VIRTUAL_PPDEV_LIBRARY));
    env.insert(QStringLiteral("VIRTUAL_PPDEV_FAULT"), fault);
    env.insert(QStringLiteral("VIRTUAL_PPDEV_BASE"), base);
    env.remove(QStringLiteral("LIBIEEE1284_DEBUG"));
    child.setProcessEnvironment(env);
    child.start(QStringLiteral(VIRTUAL_PORT_RUN), {dir.path(), QString::number(meterModel)});
    ChildRun r;
    // Nothing may hang: a run that does not end in time is a failure.
    r.finished = child.waitForFinished(timeoutMs);
    if (!r.finished) {
        child.kill();
        child.waitForFinished();
    }
    r.errors = QString::fromLocal8Bit(child.readAllStandardError());
    r.result = shortRunFromJson(child.readAllStandardOutput());
    return r;
}

// The same run on the simulated backend, in process, on the virtual clock,
// and the data lines of the file it saved.
struct Reference {
    ShortRun run;
    QByteArray data;
};

const Reference& simulatedRun(int meterModel) {
    static std::map<int, Reference> runs; // deterministic: one run per model serves all
    auto it = runs.find(meterModel);
    if (it == runs.end()) {
        TempProgramDir dir;
        dir.writeIni(settings("simulated"));
        VirtualClock clock;
        Reference ref;
        ref.run = runShortMeasurement(dir.path(), meterModel, clock);
        ref.data = dataSection(ref.run.savedFile);
        it = runs.emplace(meterModel, std::move(ref)).first;
    }
    return it->second;
}

// The stored points in the order a run stores them: cycle 1 from point 0,
// every later cycle from point 1 (its point 0 is the last one's end).
std::vector<std::pair<int, int>> storingOrder(const ShortRun& r) {
    std::vector<std::pair<int, int>> order;
    for (int c = 1; c < static_cast<int>(r.table.size()); ++c)
        for (int k = c == 1 ? 0 : 1; k < static_cast<int>(r.table[c].size()); ++k)
            order.emplace_back(c, k);
    return order;
}

} // namespace

TEST(VirtualPort, ARunThroughLibieee1284GivesTheSimulatedTablePointForPoint) {
    for (const char* driver : {"real", "automatic"}) {
        for (int model : {0, 1, 2}) {
            SCOPED_TRACE(std::string(driver) + ", meter model " + std::to_string(model));
            const Reference& ref = simulatedRun(model);
            const ShortRun& reference = ref.run;
            ASSERT_TRUE(reference.ranOut);
            ASSERT_TRUE(reference.simulated);

            TempProgramDir dir;
            dir.writeIni(settings(driver));
            const ChildRun child = runWithVirtualPort(dir, model);
            ASSERT_TRUE(child.finished);
            const ShortRun& r = child.result;
            EXPECT_FALSE(r.simulated) << r.statusText.toStdString();
            EXPECT_EQ(r.statusText, QStringLiteral("Real instruments on the parallel port"));
            EXPECT_TRUE(r.detailText.contains(QStringLiteral("parport0 at 0x378 (in use)")))
                << r.detailText.toStdString();
            EXPECT_TRUE(r.meterReady);
            EXPECT_TRUE(r.timerReady);
            ASSERT_TRUE(r.ranOut) << child.errors.toStdString();
            EXPECT_TRUE(r.failure.isEmpty()) << r.failure.toStdString();
            EXPECT_GT(r.deviceRequests, 10000); // every access went through the device
            EXPECT_EQ(r.deviceRefusals, 0);

            EXPECT_EQ(r.cycleIndex, reference.cycleIndex);
            EXPECT_EQ(r.pointIndex, reference.pointIndex);
            ASSERT_EQ(r.table.size(), reference.table.size());
            for (size_t c = 1; c < r.table.size(); ++c)
                for (size_t k = 0; k < r.table[c].size(); ++k)
                    ASSERT_EQ(r.table[c][k], reference.table[c][k])
                        << "cycle " << c << " point " << k;
            EXPECT_TRUE(r.saveError.isEmpty()) << r.saveError.toStdString();
            const QByteArray data = dataSection(r.savedFile);
            EXPECT_GT(data.count('\n'), 80);
            EXPECT_EQ(data, ref.data);
        }
    }
}

TEST(VirtualPort, APortAtLpt2IsFoundAtItsOwnAddress) {
    TempProgramDir dir;
    dir.writeIni(settings("automatic", 1));
    const ChildRun child = runWithVirtualPort(dir, 0, {}, 60'000, QStringLiteral("0x278"));
    ASSERT_TRUE(child.finished);
    const ShortRun& r = child.result;
    EXPECT_TRUE(r.detailText.contains(QStringLiteral("parport0 at 0x278 (in use)")))
        << r.detailText.toStdString();
    ASSERT_TRUE(r.ranOut) << child.errors.toStdString();
    EXPECT_EQ(r.table, simulatedRun(0).run.table);
}

TEST(VirtualPort, APortThatCannotBeHadSaysWhichAndWhyAndNothingRuns) {
    struct Case {
        const char* fault;
        const char* driver;
        const char* status;
        const char* says;
    };
    const Case cases[] = {
        // The user may not open the device: the remedy, also when chosen
        // automatically (the program does not fall back to the bench silently).
        {"open-denied", "real",
         "Real instruments: no permission for /dev/parport0 (see Device setup)",
         "cannot be opened: permission denied. Add your user to the group lp"},
        {"open-denied", "automatic",
         "Real instruments: no permission for /dev/parport0 (see Device setup)", "usermod -aG lp"},
        // Another program holds the port: the kernel's claim would wait for it.
        {"held", "real",
         "Real instruments: parallel port in use by another program (see Device setup)",
         "is in use by ppdev0"},
        {"held", "automatic",
         "Real instruments: parallel port in use by another program (see Device setup)",
         "is in use by ppdev0"},
        // The claim is refused.
        {"claim-busy", "real",
         "Real instruments: parallel port in use by another program (see Device setup)",
         "is in use by another program"},
        {"claim-exclusive", "real",
         "Real instruments: parallel port in use by another program (see Device setup)",
         "is held for exclusive use by another program or driver"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fault) + " with " + c.driver);
        TempProgramDir dir;
        dir.writeIni(settings(c.driver));
        // A held port's claim would sleep for 10 s: the program must not wait for it.
        const ChildRun child = runWithVirtualPort(dir, 0, QString::fromLatin1(c.fault), 5'000);
        ASSERT_TRUE(child.finished);
        const ShortRun& r = child.result;
        EXPECT_FALSE(r.simulated);
        EXPECT_EQ(r.statusText, QString::fromLatin1(c.status));
        EXPECT_TRUE(r.detailText.contains(QStringLiteral("parport0 at 0x378")) &&
                    r.detailText.contains(QLatin1String(c.says)))
            << r.detailText.toStdString();
        EXPECT_FALSE(r.meterReady);
        EXPECT_FALSE(r.timerReady);
        EXPECT_FALSE(r.ran);
        EXPECT_EQ(r.deviceRequests, 0); // not one register reached
    }
}

TEST(VirtualPort, ADeviceThatFailsMidRunEndsTheRunWithItsReasonAndNothingHangs) {
    struct Case {
        const char* fault;
        int model;
        long failAfter;
        int reason;
    };
    // Model 1 waits on the meter: its bounded waits end on the real clock.
    const Case cases[] = {{"eio:", 0, 200'000, EIO}, {"enodev:", 1, 1'250'000, ENODEV}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fault) + " with meter model " + std::to_string(c.model));
        TempProgramDir dir;
        dir.writeIni(settings("real"));
        const ChildRun child =
            runWithVirtualPort(dir, c.model, c.fault + QString::number(c.failAfter));
        ASSERT_TRUE(child.finished);
        const ShortRun& r = child.result;
        ASSERT_TRUE(r.ran);
        EXPECT_FALSE(r.ranOut);
        EXPECT_TRUE(r.failure.contains(QStringLiteral(
            "The parallel port parport0 at 0x378 (/dev/parport0) stopped working: ")))
            << r.failure.toStdString();
        EXPECT_TRUE(r.failure.contains(qt_error_string(c.reason))) << r.failure.toStdString();
        EXPECT_EQ(r.statusText, QStringLiteral("Real instruments: parallel port stopped working "
                                               "(see Device setup)"));
        EXPECT_TRUE(r.detailText.contains(r.failure));
        // The failing request was the last one to reach the device.
        EXPECT_EQ(r.deviceRequests, c.failAfter);
        EXPECT_EQ(r.deviceRefusals, 1);
        // Every point stored before the failure is the simulated run's.
        const ShortRun& reference = simulatedRun(c.model).run;
        const auto order = storingOrder(reference);
        ASSERT_GT(r.pointsBeforeFailure, 5);
        ASSERT_LT(r.pointsBeforeFailure, static_cast<int>(order.size()));
        for (int i = 0; i < r.pointsBeforeFailure; ++i) {
            const auto [cycle, point] = order[static_cast<size_t>(i)];
            EXPECT_EQ(r.table[cycle][point], reference.table[cycle][point])
                << "cycle " << cycle << " point " << point;
        }
    }
}
