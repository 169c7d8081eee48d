// The entry libFuzzer calls: one fuzz target per program, chosen when it is
// built (MORVANE_FUZZ_TARGET names the function).

#include "fuzz_check.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    MORVANE_FUZZ_TARGET(data, size);
    return 0;
}

// A property that does not hold is a finding: stop, so that libFuzzer
// keeps the input.
void fuzzCheckFailed(const char* file, int line, const char* condition, const std::string& detail) {
    std::fprintf(stderr, "%s:%d: property failed: %s\n  %s\n", file, line, condition,
                 detail.c_str());
    std::abort();
}
