#pragma once

#include <QStringView>
#include <cstdint>

class ProfileDocument;

// Which parallel port carries the instrument bus: "LPT1" (0x378), "LPT2"
// (0x278) or "LPT3" at an address typed as text (decimal, or hexadecimal
// after "$", "x" or "0x"). Only the low 16 bits of the number are used.
namespace port_selection {

constexpr std::uint16_t kLpt1 = 0x378;
constexpr std::uint16_t kLpt2 = 0x278;
constexpr std::uint16_t kLowestTypedAddress = 0x1000;
constexpr int kLpt3 = 2;

// The data-register address after the operator changed the selection or the
// LPT3 text, which is read as an unsigned 32-bit number ("$FFFFEC00" gives
// 0xEC00): a text that is no such number, or is below 4096, keeps `current`;
// so does no selection.
std::uint16_t typedDataPort(int selection, QStringView lpt3Text, std::uint16_t current);

// The same at startup, where a stored LPT3 address has no lower bound. It is
// read as a 32-bit number, signed or unsigned, so that every address the
// operator could type comes back after a restart.
std::uint16_t startupDataPort(int selection, QStringView lpt3Text, std::uint16_t current);

// The control register always sits two above the data register.
inline std::uint16_t controlPortOf(std::uint16_t dataPort) {
    return static_cast<std::uint16_t>(dataPort + 2);
}

// The settings keys of the port, in section "Setup".
int storedSelection(const ProfileDocument& ini);
QString storedLpt3Text(const ProfileDocument& ini);
// The data port the program uses from its first bus cycle on (0 when the
// stored LPT3 text is no address).
std::uint16_t storedDataPort(const ProfileDocument& ini);

} // namespace port_selection
