// The experiment description in the settings file: the close writes it into
// the file's text, the next start reads it back. Both must grow with the
// description's size, not with its square (20,000 lines once froze the close
// for seconds), so each is run for 2,500 to 40,000 lines and fitted to O(N).
#include "app/description_settings.h"
#include "core/profile_file.h"

#include <benchmark/benchmark.h>

namespace {

// A settings file as a normal end leaves it, before the description.
ProfileDocument typicalSettings() {
    ProfileDocument ini;
    for (int i = 0; i < 20; ++i)
        ini.writeString(QStringLiteral("Setup"), QStringLiteral("Key %1").arg(i),
                        QStringLiteral("1"));
    for (int i = 0; i < 12; ++i)
        ini.writeString(QStringLiteral("Page setup"), QStringLiteral("Key %1").arg(i),
                        QStringLiteral("2.0"));
    return ini;
}

// Every third line needs the "~N=~line" form, the others are plain keys.
QStringList description(int lines) {
    QStringList out;
    out.reserve(lines);
    for (int i = 0; i < lines; ++i)
        out << (i % 3 ? QStringLiteral("Run %1: KCl 0.1 M, Au electrode").arg(i)
                      : QStringLiteral("E = %1 mV").arg(i));
    return out;
}

void BM_WriteDescription(benchmark::State& state) {
    const QStringList lines = description(static_cast<int>(state.range(0)));
    const ProfileDocument before = typicalSettings();
    for (auto _ : state) {
        ProfileDocument ini = before;
        writeDescription(ini, lines);
        benchmark::DoNotOptimize(ini.toBytes());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_WriteDescription)
    ->RangeMultiplier(4)
    ->Range(2500, 40000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_ReadDescription(benchmark::State& state) {
    ProfileDocument ini = typicalSettings();
    writeDescription(ini, description(static_cast<int>(state.range(0))));
    const QByteArray bytes = ini.toBytes();
    for (auto _ : state)
        benchmark::DoNotOptimize(readDescription(ProfileDocument::fromBytes(bytes)));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadDescription)
    ->RangeMultiplier(4)
    ->Range(2500, 40000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
