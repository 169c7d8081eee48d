/*
 * Keeps the open and failure state for every backend. open() clears any earlier failure before
 * calling doOpen, and reads and writes reach the backend only while it is open and not failed;
 * otherwise a read gives 0xFF.
 */
#include "instrument/port_driver.h"

bool IoPortDriver::open() {
    if (!open_) {
        failure_ = {};
        open_ = doOpen();
    }
    return open_;
}

void IoPortDriver::close() {
    if (open_) {
        doClose();
        open_ = false;
    }
}

void IoPortDriver::setReadMode(bool read) {
    readMode_ = read;
    doSetReadMode(read);
}

void IoPortDriver::writePort(std::uint16_t address, std::uint8_t value) {
    if (open_ && !failed())
        doWrite(address, value);
}

std::uint8_t IoPortDriver::readPort(std::uint16_t address) {
    return open_ && !failed() ? doRead(address) : 0xFF;
}
