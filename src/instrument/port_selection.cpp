/*
 * Turns the operator's port choice and LPT3 text into the data-register address, both while the
 * selection is being edited and when the stored "Setup" keys are read at startup. typedDataPort
 * handles edits and enforces the 4096 lower bound. startupDataPort reuses typedDataPort for LPT1
 * and LPT2, but reads a stored LPT3 address with no bound and keeps only its low 16 bits.
 */
#include "instrument/port_selection.h"

#include "core/number_reader.h"
#include "core/profile_file.h"
#include "core/settings_keys.h"

namespace port_selection {

std::uint16_t typedDataPort(int selection, QStringView lpt3Text, std::uint16_t current) {
    switch (selection) {
    case 0:
        return kLpt1;
    case 1:
        return kLpt2;
    // kLpt3 is index 2, so selections 0, 1 and 2 map to LPT1, LPT2 and LPT3. Any other index, such
    // as -1, falls to default and keeps `current`.
    case kLpt3: {
        const auto n = parseStrict32BitInteger(lpt3Text);
        if (n && *n >= kLowestTypedAddress)
            return static_cast<std::uint16_t>(*n);
        return current;
    }
    default:
        return current;
    }
}

std::uint16_t startupDataPort(int selection, QStringView lpt3Text, std::uint16_t current) {
    if (selection != kLpt3)
        return typedDataPort(selection, lpt3Text, current);
    const auto n = parseStrict32BitInteger(lpt3Text);
    // The two casts keep the low 16 bits of a negative stored value as well: -5120 becomes
    // 0xFFFFEC00 as unsigned, then 0xEC00.
    return n ? static_cast<std::uint16_t>(static_cast<std::uint32_t>(*n)) : current;
}

int storedSelection(const ProfileDocument& ini) {
    return ini.readInteger(SetupKeys::kSection, SetupKeys::kLptPort, 0);
}

QString storedLpt3Text(const ProfileDocument& ini) {
    return ini.readString(SetupKeys::kSection, SetupKeys::kLpt3Address, QStringLiteral("$EC00"));
}

std::uint16_t storedDataPort(const ProfileDocument& ini) {
    // With `current` at 0, an unreadable stored LPT3 text yields 0. Selections 0 and 1 never look
    // at the text.
    return startupDataPort(storedSelection(ini), storedLpt3Text(ini), 0);
}

} // namespace port_selection
