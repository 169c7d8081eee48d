/*
 * Tests how the data-port address follows from the LPT selection: fixed addresses for LPT1 and
 * LPT2, and a typed LPT3 address taken only once it parses and is at least 0x1000. Values stored
 * in the profile are read without that lower bound, and the control port is two above the data
 * port within 16 bits.
 */
#include "instrument/port_selection.h"

#include "core/profile_file.h"

#include <gtest/gtest.h>

namespace ps = port_selection;

TEST(PortSelection, Lpt1AndLpt2HaveFixedAddresses) {
    EXPECT_EQ(ps::typedDataPort(0, u"$EC00", 0x1234), 0x378);
    EXPECT_EQ(ps::typedDataPort(1, u"$EC00", 0x1234), 0x278);
    EXPECT_EQ(ps::controlPortOf(0x378), 0x37A);
    // 0xFFFF plus 2 wraps to 0x0001.
    EXPECT_EQ(ps::controlPortOf(0xFFFF), 0x0001);
    EXPECT_EQ(ps::typedDataPort(-1, u"$EC00", 0x1234), 0x1234); // no selection
}

TEST(PortSelection, TypingTheLpt3AddressOneCharacterAtATime) {
    std::uint16_t port = 0x378;
    const struct {
        const char16_t* text;
        std::uint16_t expected;
    } steps[] = {
        {u"$", 0x378}, {u"$E", 0x378}, {u"$EC", 0x378}, {u"$EC0", 0x378}, {u"$EC00", 0xEC00}};
    for (const auto& s : steps) {
        port = ps::typedDataPort(ps::kLpt3, s.text, port);
        EXPECT_EQ(port, s.expected) << QString::fromUtf16(s.text).toStdString();
    }
}

TEST(PortSelection, TypedLpt3AddressIsAnUnsigned32BitNumber) {
    const struct {
        const char16_t* text;
        std::uint16_t expected; // from 0x1234
    } cases[] = {
        {u"4096", 0x1000},       {u"4095", 0x1234},       {u"$1EC00", 0xEC00},
        {u"  0xec00", 0xEC00},   {u"$378", 0x1234},       {u"-60000", 0x1234},
        {u"60416x", 0x1234},     {u"$FFFFEC00", 0xEC00},  {u"4294962176", 0xEC00},
        {u"$100000000", 0x1234}, {u"4294967296", 0x1234},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ps::typedDataPort(2, c.text, 0x1234), c.expected)
            << QString::fromUtf16(c.text).toStdString();
}

TEST(PortSelection, StartupTakesAStoredLpt3AddressWithoutTheLowerBound) {
    EXPECT_EQ(ps::startupDataPort(2, u"$378", 0), 0x378);
    EXPECT_EQ(ps::startupDataPort(2, u"junk", 0), 0);
    // Whatever the operator could type comes back after a restart.
    EXPECT_EQ(ps::startupDataPort(2, u"$FFFFEC00", 0), 0xEC00);
    EXPECT_EQ(ps::startupDataPort(2, u"4294962176", 0), 0xEC00);
    // -5120 taken as an unsigned 32-bit value is 0xFFFFEC00, whose low half is 0xEC00.
    EXPECT_EQ(ps::startupDataPort(2, u"-5120", 0), 0xEC00);
    EXPECT_EQ(ps::startupDataPort(0, u"junk", 0), 0x378);

    auto ini = ProfileDocument::fromBytes("[Setup]\r\nLPT port=2\r\nLPT3 address=$378\r\n");
    EXPECT_EQ(ps::storedDataPort(ini), 0x378);
    EXPECT_EQ(ps::storedDataPort(ProfileDocument::fromBytes("")), 0x378); // defaults: LPT1
    auto lpt3 = ProfileDocument::fromBytes("[Setup]\r\nLPT port=2\r\n");
    // LPT port=2 selects LPT3; with no stored address the result is 0xEC00.
    EXPECT_EQ(ps::storedDataPort(lpt3), 0xEC00);
}
