#include "instrument/ieee1284_port.h"

#include "core/profile_file.h"
#include "instrument/clock.h"
#include "instrument/port_driver_factory.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>

namespace {

// The library's side of the calls, as text, and scripted answers.
class FakeLibrary final : public Ieee1284Library {
public:
    explicit FakeLibrary(std::vector<std::string>& log) : log_(log) {}
    int findPorts(std::vector<Port>& ports) override {
        log_.push_back("find");
        ports = {{QStringLiteral("parport0"), 0x378, QStringLiteral("/dev/parport0")},
                 {QStringLiteral("parport1"), 0x278, QStringLiteral("/dev/parport1")}};
        return 0;
    }
    void freePorts() override { log_.push_back("free"); }
    int openPort(int i) override {
        log_.push_back("open " + std::to_string(i));
        return i == 1 ? openError : 0;
    }
    void closePort(int i) override { log_.push_back("close " + std::to_string(i)); }
    void writeData(int i, std::uint8_t v) override { log_.push_back(entry("data", i, v)); }
    int readData(int i) override {
        log_.push_back("read " + std::to_string(i));
        return dataAnswer;
    }
    int readStatus(int) override { return 0x78; }
    void writeControl(int i, std::uint8_t v) override { log_.push_back(entry("control", i, v)); }
    int dataDirection(int i, bool reverse) override {
        log_.push_back(entry("dir", i, reverse));
        return 0;
    }
    int openError = -7; // E1284_INIT: what a port without permission or hardware gives
    int dataAnswer = 0x5E;

private:
    static std::string entry(const char* what, int i, int v) {
        return std::string(what) + " " + std::to_string(i) + " " + std::to_string(v);
    }
    std::vector<std::string>& log_;
};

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

TEST_F(RealPortFixture, AddressesMapToTheFoundPortAndItIsClaimedWhileOpen) {
    EXPECT_EQ(driver.readPort(0x378), 0xFF); // closed: nothing touched
    EXPECT_TRUE(log.empty());
    ASSERT_TRUE(driver.open());
    driver.writePort(0x378, 0xF0);
    driver.writePort(0x37A, 0x2E);
    driver.writePort(0x37A, 0x2A);
    EXPECT_EQ(driver.readPort(0x378), 0x5E);
    driver.writePort(0x37A, 0x0C);
    driver.close();
    const std::vector<std::string> expected = {
        "find",   "open 0",      "data 0 240", "dir 0 1", "control 0 5", "control 0 1",
        "read 0", "control 0 7", "dir 0 0",    "close 0", "free"};
    EXPECT_EQ(log, expected);
}

TEST_F(RealPortFixture, AnAddressThatIsNoFoundPortIsNeverTouched) {
    driver.open();
    log.clear();
    for (std::uint16_t a : {0xEC00, 0xEC02, 0x3BC, 0x37B, 0x80}) {
        driver.writePort(a, 0x0C);
        EXPECT_EQ(driver.readPort(a), 0xFF);
    }
    EXPECT_TRUE(log.empty());
}

TEST_F(RealPortFixture, APortThatCannotBeClaimedReadsFloatingAndSaysWhy) {
    driver.open();
    log.clear();
    driver.writePort(0x278, 1);
    driver.writePort(0x27A, 0x0C);
    EXPECT_EQ(driver.readPort(0x278), 0xFF);
    EXPECT_EQ(log, (std::vector<std::string>{"open 1"})); // one attempt, nothing written
    EXPECT_TRUE(driver.detailText().contains(QStringLiteral("lp group")));
    EXPECT_TRUE(driver.detailText().contains(QStringLiteral("parport1 at 0x278")));
    EXPECT_FALSE(driver.isSimulated());
}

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
    EXPECT_FALSE(automaticChoosesReal(false, true)); // the library lists ports on every PC
    EXPECT_FALSE(automaticChoosesReal(true, false));
    EXPECT_TRUE(automaticChoosesReal(true, true));

    const auto defaults = readPortDriverSettings(ProfileDocument::fromBytes(""));
    EXPECT_EQ(defaults.mode, PortDriverMode::Automatic);
    EXPECT_EQ(defaults.bench.baseAddress, 0x378);
    EXPECT_EQ(defaults.bench.accessLatency, std::chrono::nanoseconds(1000));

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
    EXPECT_EQ(driver->statusText(), QStringLiteral("Simulated instruments"));
    auto real =
        createPortDriver(ProfileDocument::fromBytes("[Instruments]\r\nPort driver=real\r\n"),
                         steadyInstrumentClock());
    EXPECT_FALSE(real->isSimulated());
}

} // namespace
