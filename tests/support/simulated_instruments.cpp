/*
 * Opens the simulated bench for reads and addresses the driver's ports.
 */
#include "support/simulated_instruments.h"

void connectToBench(SimulatedBench& bench, InstrumentDriver& driver) {
    bench.open();
    bench.setReadMode(true);
    driver.dataPort = 0x378;
    driver.controlPort = 0x37A;
}
