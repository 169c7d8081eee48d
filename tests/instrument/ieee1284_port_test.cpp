/*
 * Tests the parallel-port driver that maps I/O addresses onto ports found by an IEEE 1284 library.
 * It also tests the helpers that turn control-register bytes into library line values, explain why
 * a port cannot be used, and pick a real or simulated driver from profile settings. A scripted
 * fake library logs each call it receives as a short text line, so tests compare the driver's
 * traffic against exact lists. The fixture hands the fake to the driver but keeps a raw pointer to
 * it, so answers can be changed mid-test. Ports are searched for when the driver opens, claimed at
 * their first access and released on close.
 */
#include "instrument/ieee1284_port.h"

#include "core/profile_file.h"
#include "instrument/clock.h"
#include "instrument/device_texts.h"
#include "instrument/port_driver_factory.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace {

// The library's side of the calls, as text, and scripted answers.
class FakeLibrary final : public Ieee1284Library {
public:
    // Only a reference to the log is stored, so the log must outlive the fake; the fixture
    // declares it first for that reason.
    explicit FakeLibrary(std::vector<std::string>& log) : log_(log) {}
    // Two ports are always reported; parport1's device file comes from parport1File so a test can
    // blank it and simulate a port the library has no way into.
    int findPorts(std::vector<Port>& ports) override {
        log_.push_back("find");
        ports = {{QStringLiteral("parport0"), 0x378, QStringLiteral("/dev/parport0")},
                 {QStringLiteral("parport1"), 0x278, parport1File}};
        return 0;
    }
    void freePorts() override { log_.push_back("free"); }
    // Only index 1 can fail, with the scripted openError and openErrno, so parport0 always opens.
    int openPort(int i) override {
        log_.push_back("open " + std::to_string(i));
        if (i == 1) {
            error = openErrno;
            return openError;
        }
        return 0;
    }
    void closePort(int i) override { log_.push_back("close " + std::to_string(i)); }
    int writeData(int i, std::uint8_t v) override {
        log_.push_back(entry("data", i, v));
        return answer();
    }
    // A failing register call shows up here as -2 instead of -8, otherwise dataAnswer is returned;
    // the read still counts against failAfter like any other register call.
    int readData(int i) override {
        log_.push_back("read " + std::to_string(i));
        return answer() < 0 ? -2 : dataAnswer; // E1284_NOTAVAIL, as ppdev gives for EIO
    }
    // Status reads are never logged, so they never appear in the expected logs.
    int readStatus(int) override { return 0x78; }
    int writeControl(int i, std::uint8_t v) override {
        log_.push_back(entry("control", i, v));
        return answer();
    }
    int dataDirection(int i, bool reverse) override {
        log_.push_back(entry("dir", i, reverse));
        return answer();
    }
    int systemError() const override { return error; }
    // The probed path is logged, which lets tests check which device node the driver asked about.
    NodeAccess probeDeviceNode(const QString& file) override {
        log_.push_back("probe " + file.toStdString());
        return node;
    }
    // The kernel list is not logged; tests that expect an empty log rely on that.
    std::vector<KernelPort> kernelPorts() override { return kernel; }

    int openError = -7; // E1284_INIT: what a port without permission or hardware gives
    int openErrno = 0;  // the library keeps no errno for it
    QString parport1File = QStringLiteral("/dev/parport1");
    // The default node answer is EACCES with group "lp", which the driver reads as permission
    // denied.
    NodeAccess node{EACCES, QStringLiteral("lp")};
    int dataAnswer = 0x5E;
    std::vector<KernelPort> kernel = {{QStringLiteral("parport0"), 0x378, {}},
                                      {QStringLiteral("parport1"), 0x278, {}}};
    long failAfter = -1; // register calls that succeed before the device fails
    int failErrno = EIO;
    int error = 0;

private:
    // With failAfter 3 the first three calls return 0 (3 to 2, to 1, to 0); the fourth finds 0,
    // sets error to failErrno and returns -8. failAfter is then pinned at 0 so every later call
    // fails too, and a negative value never fails.
    int answer() {
        if (failAfter < 0 || failAfter-- > 0)
            return 0;
        failAfter = 0;
        error = failErrno;
        return -8; // E1284_SYS
    }
    static std::string entry(const char* what, int i, int v) {
        return std::string(what) + " " + std::to_string(i) + " " + std::to_string(v);
    }
    std::vector<std::string>& log_;
};

// Members initialise in declaration order: the log before the fake that refers to it, the fake
// before the driver that takes ownership. The raw library pointer stays valid while the driver
// lives.
struct RealPortFixture : testing::Test {
    std::vector<std::string> log;
    FakeLibrary* library = new FakeLibrary(log);
    Ieee1284PortDriver driver{std::unique_ptr<Ieee1284Library>(library), steadyInstrumentClock()};
};

TEST(ControlLines, RegisterBitsBecomeLibraryLines) {
    // nStrobe, nAutoFeed and nSelectIn are inverted on the wire; nInit is not.
    EXPECT_EQ(controlLinesFromRegister(0x0C).lines, 0x07);
    EXPECT_EQ(controlLinesFromRegister(0x04).lines, 0x0F);
    EXPECT_EQ(controlLinesFromRegister(0x08).lines, 0x03);
    EXPECT_EQ(controlLinesFromRegister(0x2E).lines, 0x05);
    EXPECT_EQ(controlLinesFromRegister(0x2A).lines, 0x01);
    EXPECT_FALSE(controlLinesFromRegister(0x0C).reverse);
    EXPECT_TRUE(controlLinesFromRegister(0x2E).reverse);
    EXPECT_EQ(controlLinesFromRegister(0x1C).lines, 0x07); // interrupt enable is no line
}

// The expected log shows the order of steps: entering reverse sends the direction before the lines
// ("dir 0 1", "control 0 5"), leaving reverse sends the lines first ("control 0 7", "dir 0 0").
// 0x2A stays in reverse, so no direction call is repeated. On close the claimed port is released
// before the list is freed.
TEST_F(RealPortFixture, AddressesMapToTheFoundPortAndItIsClaimedWhileOpen) {
    EXPECT_EQ(driver.readPort(0x378), 0xFF); // closed: nothing touched
    EXPECT_TRUE(log.empty());
    ASSERT_TRUE(driver.open());
    driver.writePort(0x378, 0xF0);
    driver.writePort(0x37A, 0x2E);
    driver.writePort(0x37A, 0x2A);
    EXPECT_EQ(driver.readPort(0x378), 0x5E);
    driver.writePort(0x37A, 0x0C);
    EXPECT_EQ(portDriverStatusText(driver),
              QStringLiteral("Real instruments on the parallel port"));
    driver.close();
    const std::vector<std::string> expected = {
        "find",   "open 0",      "data 0 240", "dir 0 1", "control 0 5", "control 0 1",
        "read 0", "control 0 7", "dir 0 0",    "close 0", "free"};
    EXPECT_EQ(log, expected);
    EXPECT_FALSE(driver.failed());
}

// Only the data and control addresses of a found port map to it: 0x37B lies past the control
// address and 0x3BC belongs to no found port. Writes are dropped and reads float at 0xFF without
// any library call, even while the driver is open.
TEST_F(RealPortFixture, AnAddressThatIsNoFoundPortIsNeverTouched) {
    driver.open();
    log.clear();
    for (std::uint16_t a : {0xEC00, 0xEC02, 0x3BC, 0x37B, 0x80}) {
        driver.writePort(a, 0x0C);
        EXPECT_EQ(driver.readPort(a), 0xFF);
    }
    EXPECT_TRUE(log.empty());
}

TEST_F(RealPortFixture, ARefusedPortReadsFloatingAndSaysWhyAndWhatToDo) {
    struct Case {
        int libraryError, systemError;
        Ieee1284Library::NodeAccess node;
        PortProblem problem;
        // Matched against the detail text, and also used to label failing expectations.
        const char* says; // in the device dialog's text
        const char* status;
    };
    const Case cases[] = {
        // The library gives no reason for a port it cannot open: the node does.
        {-7, 0, {EACCES, "lp"}, PortProblem::PermissionDenied, "usermod -aG lp", "no permission"},
        {-7, 0, {EACCES, "root"}, PortProblem::PermissionDenied, "udev rule", "no permission"},
        {-7, 0, {ENOENT, ""}, PortProblem::NoDeviceNode, "modprobe ppdev", "ppdev module"},
        {-8, EBUSY, {}, PortProblem::InUse, "in use by another program", "in use"},
        {-8, ENXIO, {}, PortProblem::HeldExclusively, "exclusive use", "in use"},
        {-8, ENODEV, {}, PortProblem::Failed, "stopped working", "stopped working"},
        {-7, 0, {0, "lp"}, PortProblem::Other, "could not be initialised", "cannot be used"},
    };
    for (const Case& c : cases) {
        library->openError = c.libraryError;
        library->openErrno = c.systemError;
        library->node = c.node;
        // Each case closes first so the next open starts afresh; the first pass closes a driver
        // that was never opened.
        driver.close();
        log.clear();
        driver.open();
        // Two writes and a read give a single "open 1": a refused port is not tried again during
        // one open. parport0 is never claimed because none of its addresses is used.
        driver.writePort(0x278, 1);
        driver.writePort(0x27A, 0x0C);
        EXPECT_EQ(driver.readPort(0x278), 0xFF);
        // One attempt, nothing written; the node is asked only without a reason.
        std::vector<std::string> expected = {"find", "open 1"};
        if (c.systemError == 0)
            expected.push_back("probe /dev/parport1");
        EXPECT_EQ(log, expected) << c.says;
        // Diagnoses are indexed by the port's position in the found list, so 1 is parport1.
        EXPECT_EQ(driver.diagnosis(1).problem, c.problem) << c.says;
        const QString detail = portDriverDetailText(driver);
        EXPECT_TRUE(detail.contains(QStringLiteral("parport1 at 0x278")) &&
                    detail.contains(QStringLiteral("/dev/parport1")))
            << detail.toStdString();
        EXPECT_TRUE(detail.contains(QLatin1String(c.says))) << detail.toStdString();
        EXPECT_TRUE(portDriverStatusText(driver).contains(QLatin1String(c.status)))
            << portDriverStatusText(driver).toStdString();
        EXPECT_FALSE(driver.failed()); // a refused port is no failure of a port in use
    }
}

TEST_F(RealPortFixture, APortWithoutAccessIsDiagnosedWhenTheDriverOpens) {
    // The kernel has parport1, but the library found no way to open it.
    library->parport1File.clear();
    ASSERT_TRUE(driver.open());
    EXPECT_EQ(log, (std::vector<std::string>{"find", "probe /dev/parport1"})); // nothing claimed
    EXPECT_EQ(driver.diagnosis(1).problem, PortProblem::PermissionDenied);
    EXPECT_EQ(portDriverStatusText(driver),
              QStringLiteral("Real instruments: no permission for /dev/parport1 (see Device "
                             "setup)"));
    // Once a port is in use the status bar has nothing to warn about.
    driver.writePort(0x378, 1);
    // After parport0 is claimed and used, parport1's problem no longer reaches the status text.
    EXPECT_EQ(portDriverStatusText(driver),
              QStringLiteral("Real instruments on the parallel port"));
}

TEST_F(RealPortFixture, APortHeldByAnotherIsNeverClaimedForAClaimWouldWait) {
    // Held when the driver opens: the library's search, which claims every
    // port, is not even started; the kernel's list names the ports.
    library->kernel[0].holder = QStringLiteral("ppdev0");
    // With a holder in the kernel list, findPorts is skipped and the log stays empty. The unlogged
    // kernel list still supplies the ports, so hasPortAt answers and the diagnosis names the
    // holder; parport1 is not touched either.
    ASSERT_TRUE(driver.open());
    EXPECT_TRUE(driver.hasPortAt(0x378));
    driver.writePort(0x378, 1);
    driver.writePort(0x27A, 0x0C);
    EXPECT_EQ(driver.readPort(0x278), 0xFF);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(driver.diagnosis(0).problem, PortProblem::InUse);
    EXPECT_TRUE(portDriverDetailText(driver).contains(
        QStringLiteral("The parallel port parport0 at 0x378 (/dev/parport0) is in use by ppdev0")))
        << portDriverDetailText(driver).toStdString();
    EXPECT_EQ(portDriverStatusText(driver),
              QStringLiteral("Real instruments: parallel port in use by another program (see "
                             "Device setup)"));

    // Taken between the search and the first access: not claimed either.
    driver.close();
    library->kernel[0].holder.clear();
    ASSERT_TRUE(driver.open());
    // The holder appears after open: the first access checks the kernel list before claiming, so
    // no "open 0" is logged and the detail names lp0.
    library->kernel[0].holder = QStringLiteral("lp0");
    log.clear();
    EXPECT_EQ(driver.readPort(0x378), 0xFF);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(portDriverDetailText(driver).contains(QStringLiteral("in use by lp0")));
}

TEST_F(RealPortFixture, APortThatFailsInUseStopsAllAccessAndSaysWhy) {
    // Four runs: each error once failing on a data write and once on a read. Each run starts with
    // close and a cleared log so nothing carries over.
    for (int error : {EIO, ENODEV}) {
        for (bool failOnRead : {false, true}) {
            driver.close();
            log.clear();
            library->failErrno = error;
            library->failAfter = 3; // the address phase gets through
            ASSERT_TRUE(driver.open());
            // These three calls are the address phase of a bus cycle (data, then two control
            // writes) and use up the three successful answers.
            driver.writePort(0x378, 0x84);
            driver.writePort(0x37A, 0x04);
            driver.writePort(0x37A, 0x0C);
            EXPECT_FALSE(driver.failed());
            if (failOnRead) {
                library->failAfter = 2; // the direction and the strobe get through
                driver.writePort(0x37A, 0x2E);
                EXPECT_EQ(driver.readPort(0x378), 0xFF);
            } else {
                // The fourth register call, a data write, is the one that fails.
                driver.writePort(0x378, 0x55);
            }
            ASSERT_TRUE(driver.failed());
            const QString failure = portProblemText(driver.failure());
            EXPECT_TRUE(failure.contains(QStringLiteral("parport0 at 0x378 (/dev/parport0)")))
                << failure.toStdString();
            EXPECT_TRUE(failure.contains(qt_error_string(error))) << failure.toStdString();
            EXPECT_EQ(portDriverStatusText(driver),
                      QStringLiteral("Real instruments: parallel port stopped working (see "
                                     "Device setup)"));
            // From now on nothing reaches the device and every read floats.
            const size_t calls = log.size();
            driver.writePort(0x37A, 0x0C);
            EXPECT_EQ(driver.readPort(0x378), 0xFF);
            // Neither the write nor the read reached the fake once the port failed.
            EXPECT_EQ(log.size(), calls);
            // Closing still releases the port, without turning a dead port around.
            driver.close();
            // The first entry after the freeze is the release itself; no "dir 0 0" comes first,
            // even in the read case, which left the port in reverse.
            EXPECT_EQ(log[calls], "close 0");
            EXPECT_TRUE(driver.failed()); // still there to be read after the run
            // Reset before reopening so the fake answers normally again.
            library->failAfter = -1;
            driver.open();
            EXPECT_FALSE(driver.failed()); // opening again clears it
        }
    }
}

// A library file is kept unless it is empty or /dev/port; then /dev/ plus the port name is used. A
// port named after its address, like "0x3bc", gets no node at all.
TEST(PortProblemText, OnlyAPortOfTheKernelHasADeviceNode) {
    using P = Ieee1284Library::Port;
    EXPECT_EQ(deviceFileOf(P{"parport0", 0x378, "/dev/parport0"}), "/dev/parport0");
    EXPECT_EQ(deviceFileOf(P{"parport1", 0x278, "/dev/parports/1"}), "/dev/parports/1");
    EXPECT_EQ(deviceFileOf(P{"parport0", 0x378, ""}), "/dev/parport0"); // no way in
    EXPECT_EQ(deviceFileOf(P{"parport0", 0x378, "/dev/port"}), "/dev/parport0");
    EXPECT_EQ(deviceFileOf(P{"0x3bc", 0x3BC, "/dev/port"}), ""); // listed on every PC
}

TEST(PortProblemText, NamesThePortTheReasonAndTheRemedy) {
    // Builds a diagnosis with the problem, port label, device file, group, library error -8, the
    // given errno and an empty last field.
    auto text = [](PortProblem p, int systemError, const char* group = "lp") {
        return portProblemText({p,
                                QStringLiteral("parport0 at 0x378"),
                                QStringLiteral("/dev/parport0"),
                                QLatin1String(group),
                                -8,
                                systemError,
                                {}});
    };
    EXPECT_EQ(text(PortProblem::PermissionDenied, EACCES),
              QStringLiteral("The parallel port parport0 at 0x378 (/dev/parport0) cannot be "
                             "opened: permission denied. Add your user to the group lp "
                             "(\"sudo usermod -aG lp $USER\"), then log out and in again, or "
                             "let a udev rule give the port to a group you are in (see the "
                             "manual, Troubleshooting)."));
    // The group from the diagnosis is put straight into the usermod command.
    EXPECT_TRUE(text(PortProblem::PermissionDenied, EACCES, "lpadmin").contains("-aG lpadmin"));
    EXPECT_TRUE(text(PortProblem::NoDeviceNode, ENOENT).contains("not its device /dev/parport0"));
    EXPECT_TRUE(text(PortProblem::Failed, EIO).endsWith("check it, then restart Morvane."));
    EXPECT_TRUE(text(PortProblem::Other, 0).contains("the system refused access."));
    // A default diagnosis gives empty text and status, so callers can test for isEmpty.
    EXPECT_TRUE(portProblemText({}).isEmpty());
    EXPECT_TRUE(portProblemStatus({}).isEmpty());
}

// Either piece of evidence is enough: an ioports line naming parport0, or a parport0 node in dev
// even when the ioports path ("none") was never created. A file holding only a keyboard line gives
// false.
TEST(KernelPorts, DeviceNodeOrIoportsEntry) {
    QTemporaryDir dir;
    const QString dev = dir.filePath(QStringLiteral("dev"));
    QDir().mkpath(dev);
    const QString ioports = dir.filePath(QStringLiteral("ioports"));
    QFile f(ioports);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("0060-0060 : keyboard\n");
    f.close();
    EXPECT_FALSE(kernelReportsParallelPort(dev, ioports));
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("0378-037a : parport0\n");
    f.close();
    EXPECT_TRUE(kernelReportsParallelPort(dev, ioports));
    QFile node(dev + QStringLiteral("/parport0"));
    ASSERT_TRUE(node.open(QIODevice::WriteOnly));
    node.close();
    EXPECT_TRUE(kernelReportsParallelPort(dev, dir.filePath(QStringLiteral("none"))));
}

TEST(PortDriverChoice, SettingsAndTheAutomaticRule) {
    // Real is chosen only when both arguments are true.
    EXPECT_FALSE(automaticChoosesReal(false, true)); // the library lists ports on every PC
    EXPECT_FALSE(automaticChoosesReal(true, false));
    EXPECT_TRUE(automaticChoosesReal(true, true));

    // An empty profile yields every default.
    const auto defaults = readPortDriverSettings(ProfileDocument::fromBytes(""));
    EXPECT_EQ(defaults.mode, PortDriverMode::Automatic);
    EXPECT_EQ(defaults.bench.baseAddress, 0x378);
    EXPECT_EQ(defaults.bench.accessLatency, std::chrono::nanoseconds(1000));

    // "$EC00" is read as hex; "Simulated VX-420=0" clears meter1Present while meter2Present keeps
    // its default true.
    const auto ini = ProfileDocument::fromBytes("[Instruments]\r\nPort driver=Simulated\r\n"
                                                "Simulated port=$EC00\r\nSimulated VX-420=0\r\n"
                                                "Access latency [ns]=250\r\n"
                                                "VX-530 measuring time [ms]=12\r\n");
    const auto s = readPortDriverSettings(ini);
    EXPECT_EQ(s.mode, PortDriverMode::Simulated);
    EXPECT_EQ(s.bench.baseAddress, 0xEC00);
    EXPECT_FALSE(s.bench.meter1Present);
    EXPECT_TRUE(s.bench.meter2Present);
    EXPECT_EQ(s.bench.accessLatency, std::chrono::nanoseconds(250));
    EXPECT_EQ(s.bench.meter2MeasuringTime, std::chrono::milliseconds(12));

    auto driver = createPortDriver(ini, steadyInstrumentClock());
    EXPECT_TRUE(driver->isSimulated());
    EXPECT_EQ(portDriverStatusText(*driver), QStringLiteral("Simulated instruments"));
    // A lowercase "real" still yields a non-simulated driver.
    auto real =
        createPortDriver(ProfileDocument::fromBytes("[Instruments]\r\nPort driver=real\r\n"),
                         steadyInstrumentClock());
    EXPECT_FALSE(real->isSimulated());
}

} // namespace
