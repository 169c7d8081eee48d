// Replays fuzz corpora through the same property checks, with g++ and no
// sanitizer, so that every change is checked against every input that ever
// found a fault.
//
// As a test (no arguments, or GoogleTest's own): every file of
// fuzz/corpus/<target>/ through its target. By hand:
//     morvane-fuzz-replay TARGET PATH...
// replays files, or every file in folders, and stops with exit status 1 at
// the first failed check, naming the file.

#include "fuzz_check.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <stdexcept>

namespace {

struct PropertyFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Target {
    const char* name;
    void (*run)(const std::uint8_t*, std::size_t);
};

constexpr Target kTargets[] = {
    {"measurement_file", fuzzMeasurementFile}, {"settings_file", fuzzSettingsFile},
    {"number_reader", fuzzNumberReader},       {"text_decoding", fuzzTextDecoding},
    {"page_geometry", fuzzPageGeometry},       {"journal_reader", fuzzJournalReader},
};

const Target* targetNamed(const char* name) {
    for (const Target& t : kTargets)
        if (std::strcmp(t.name, name) == 0)
            return &t;
    return nullptr;
}

// The files a path names: the file itself, or every file under a folder,
// in a fixed order.
QStringList filesAt(const QString& path) {
    const QFileInfo info(path);
    if (!info.isDir())
        return {path};
    QStringList files;
    QDirIterator it(path, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

// The failed check, or why the file could not be read; nothing when every
// check holds.
std::optional<std::string> replay(const Target& target, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "cannot be read: " + file.errorString().toStdString();
    const QByteArray bytes = file.readAll();
    try {
        target.run(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                   static_cast<std::size_t>(bytes.size()));
    } catch (const PropertyFailure& failure) {
        return failure.what();
    }
    return std::nullopt;
}

int replayFromCommandLine(int argc, char** argv) {
    const Target* target = targetNamed(argv[1]);
    if (!target || argc < 3) {
        std::fprintf(stderr, "usage: %s TARGET PATH...\ntargets:", argv[0]);
        for (const Target& t : kTargets)
            std::fprintf(stderr, " %s", t.name);
        std::fprintf(stderr, "\n");
        return 2;
    }
    int replayed = 0;
    for (int i = 2; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        if (!QFileInfo::exists(path)) {
            std::fprintf(stderr, "%s: no such file or folder\n", argv[i]);
            return 2;
        }
        for (const QString& file : filesAt(path)) {
            if (const auto failure = replay(*target, file)) {
                std::fprintf(stderr, "FAIL %s\n  %s\n", qPrintable(file), failure->c_str());
                return 1;
            }
            ++replayed;
        }
    }
    std::printf("%d file(s) hold every property of %s\n", replayed, target->name);
    return 0;
}

// The target's name in the names of the tests.
void PrintTo(const Target& target, std::ostream* out) {
    *out << target.name;
}

class Corpus : public testing::TestWithParam<Target> {};

TEST_P(Corpus, EveryFileHoldsEveryProperty) {
    const QString folder =
        QStringLiteral(MORVANE_FUZZ_CORPUS "/") + QString::fromLatin1(GetParam().name);
    const QStringList files = filesAt(folder);
    ASSERT_FALSE(files.isEmpty() || !QFileInfo(folder).isDir())
        << "no corpus in " << qPrintable(folder);
    for (const QString& file : files)
        if (const auto failure = replay(GetParam(), file))
            ADD_FAILURE() << qPrintable(file) << "\n  " << *failure;
}

INSTANTIATE_TEST_SUITE_P(Targets, Corpus, testing::ValuesIn(kTargets),
                         [](const testing::TestParamInfo<Target>& info) {
                             return std::string(info.param.name);
                         });

} // namespace

// A property that does not hold ends this file's replay; the caller names
// the file.
void fuzzCheckFailed(const char* file, int line, const char* condition, const std::string& detail) {
    throw PropertyFailure(std::string(file) + ":" + std::to_string(line) + ": " + condition +
                          "\n  " + detail);
}

int main(int argc, char** argv) {
    if (argc >= 2 && argv[1][0] != '-')
        return replayFromCommandLine(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
