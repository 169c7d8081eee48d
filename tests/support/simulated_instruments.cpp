#include "support/simulated_instruments.h"

void connectToBench(SimulatedBench& bench, InstrumentDriver& driver) {
    bench.open();
    bench.setReadMode(true);
    driver.DataPort = 0x378;
    driver.ControlPort = 0x37A;
}
