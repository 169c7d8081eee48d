#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <string>

// A property a fuzz target checks. When it does not hold, the libFuzzer
// build stops at once (abort), so that libFuzzer keeps the input as a
// finding; the corpus replay reports the file and the property instead.
[[noreturn]] void fuzzCheckFailed(const char* file, int line, const char* condition,
                                  const std::string& detail);

#define FUZZ_CHECK(condition, detail)                                                              \
    do {                                                                                           \
        if (!(condition))                                                                          \
            fuzzCheckFailed(__FILE__, __LINE__, #condition, (detail));                             \
    } while (0)

// Texts for the detail of a failed check.
inline std::string shown(const QString& s) {
    return '"' + s.toStdString() + '"';
}
std::string shown(double v);

// The fuzz targets: each takes one input of any bytes and checks the
// properties of one reader on it.
void fuzzMeasurementFile(const std::uint8_t* data, std::size_t size);
void fuzzSettingsFile(const std::uint8_t* data, std::size_t size);
void fuzzNumberReader(const std::uint8_t* data, std::size_t size);
void fuzzTextDecoding(const std::uint8_t* data, std::size_t size);
void fuzzPageGeometry(const std::uint8_t* data, std::size_t size);
void fuzzJournalReader(const std::uint8_t* data, std::size_t size);
