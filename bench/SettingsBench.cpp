/*
 * Times turning settings into bytes and back, for the default configuration and for ones grown to
 * a given number of key bindings. Each decode benchmark encodes once before its loop and times
 * only decodeSettings on those bytes; each encode benchmark times encodeSettings on one fixed
 * Settings. The binding runs pass their count to SetComplexityN so that the library fits how cost
 * grows with it.
 */
#include "core/Settings.h"
#include "core/SettingsCoding.h"

#include <benchmark/benchmark.h>

namespace quillmere {
namespace {

// The default configuration with `count` bindings in all, the extra ones on made-up chords.
Settings withBindings(std::int64_t count) {
    Settings settings = Settings::default_(DesktopWords::mac);
    // Starts at the default's own count, so a `count` at or below it adds nothing.
    for (std::int64_t index = static_cast<std::int64_t>(settings.keys.size()); index < count; ++index)
        settings.keys.emplace("ctrl-alt-cmd-f" + std::to_string(index), "space " + std::to_string(index));
    return settings;
}

void decodeDefault(benchmark::State& state) {
    const std::string bytes = *encodeSettings(Settings::default_(DesktopWords::mac));
    for (auto _ : state)
        benchmark::DoNotOptimize(decodeSettings(bytes));
    // Lets the library report decoding as bytes per second.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(decodeDefault);

void encodeDefault(benchmark::State& state) {
    const Settings& settings = Settings::default_(DesktopWords::mac);
    for (auto _ : state)
        benchmark::DoNotOptimize(encodeSettings(settings));
}
BENCHMARK(encodeDefault);

void decodeBindings(benchmark::State& state) {
    const std::string bytes = *encodeSettings(withBindings(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(decodeSettings(bytes));
    state.SetComplexityN(state.range(0));
}
// Each count is four times the one before (71, 284, 1136, 4544), which spreads the points evenly
// for the complexity fit.
BENCHMARK(decodeBindings)->Arg(71)->Arg(284)->Arg(1136)->Arg(4544)->Complexity();

void encodeBindings(benchmark::State& state) {
    const Settings settings = withBindings(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(encodeSettings(settings));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(encodeBindings)->Arg(71)->Arg(284)->Arg(1136)->Arg(4544)->Complexity();

} // namespace
} // namespace quillmere
