/*
 * Measures one keystroke in the Keys pane's search, with the pane built the way the application
 * builds it. KeysPaneOnDesktop writes a config.json into a temporary folder, starts the
 * ConfigStore from it, then builds a SettingsModel over the bench desktop's services and shows a
 * KeysPane over that model. Each iteration sets the search text and drains Qt's event queue, so
 * the filtering the text change sets off is timed within that iteration.
 */
#include "../TiledDesktop.h"
#include "core/SettingsCoding.h"
#include "platform/ManualKeyMonitors.h"
#include "platform/linux/InotifyFileWatching.h"
#include "platform/sim/SimulatedTrash.h"
#include "settings/KeysPane.h"
#include "settings/model/SettingsModel.h"
#include "stores/ConfigStore.h"

#include <QApplication>
#include <array>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <memory>

namespace quillmere {
namespace {

namespace fs = std::filesystem;

// The Keys pane over the whole catalogue with the default bindings and `extra` custom ones, shown
// offscreen, as the user types into its search.
struct KeysPaneOnDesktop : BenchDesktop {
    explicit KeysPaneOnDesktop(int extra) {
        desktop.addDisplay({.bounds = {0, 0, 1512, 982}, .builtIn = true, .desktops = 9});
        startManager();
        // Clears whatever an earlier run left, so only this run's config.json and trash are in the
        // folder.
        fs::remove_all(folder);
        fs::create_directories(folder);
        Settings settings = Settings::default_(DesktopWords::mac);
        // With index % 12 + 1 giving f1 to f12 and indices from 12 on adding "-x", index 0 makes
        // "ctrl-alt-shift-f1" and index 13 makes "ctrl-alt-shift-f2-x"; names are distinct only up
        // to 24, after which later ones overwrite earlier ones in the map.
        for (int index = 0; index < extra; ++index)
            settings.keys["ctrl-alt-shift-f" + std::to_string(index % 12 + 1) + (index >= 12 ? "-x" : "")] =
                "exec notify " + std::to_string(index);
        // The temporary stream is flushed and closed at the end of this statement, before
        // config.start() below reads the file.
        std::ofstream(folder / "config.json") << encodeSettings(settings).value();
        config.start();
        model = std::make_unique<SettingsModel>(SettingsModelServices{
            .config = config,
            .hotkeys = hotkeys,
            .manager = *manager,
            .profiles = profiles,
            .spaces = spaces,
            .previews = previews,
            .accessibility = desktop,
            .preferences = desktop,
            .displays = desktop,
            .symbols = symbols,
            .keyMonitors = keyMonitors,
            .trash = trash,
            .queue = queue,
        });
        pane = std::make_unique<KeysPane>(*model);
        pane->resize(700, 640);
        // Showing the pane and draining events here keeps the first layout out of the timed loop.
        pane->show();
        QApplication::processEvents();
    }
    // The pane goes before the model it was built over, and both go before their folder is
    // removed.
    ~KeysPaneOnDesktop() {
        pane.reset();
        model.reset();
        fs::remove_all(folder);
    }

    // Declared before the members below, so it is set when the store and the trash are built from
    // it.
    fs::path folder = fs::temp_directory_path() / "quillmere-keys-pane-bench";
    InotifyFileWatching watching{queue};
    ConfigStore config{queue, watching, Settings::default_(DesktopWords::mac), folder};
    // The command callback ignores every command.
    Hotkeys hotkeys{desktop, [](const Command&) {}};
    ManualKeyMonitors keyMonitors;
    SimulatedTrash trash{folder / "Trash"};
    std::unique_ptr<SettingsModel> model;
    std::unique_ptr<KeysPane> pane;
};

// One keystroke in the search: each iteration types the next query of a word typed letter by letter and
// cleared again, so shown and hidden rows change every time.
void keysPaneSearchKeystroke(benchmark::State& state) {
    KeysPaneOnDesktop keys(static_cast<int>(state.range(0)));
    // The empty query last restores every row before "f" hides most of them again.
    const std::array<const char*, 6> queries{"f", "fo", "foc", "focu", "focus", ""};
    std::size_t next = 0;
    for (auto _ : state) {
        keys.pane->search().setText(queries[next]);
        QApplication::processEvents();
        next = (next + 1) % queries.size();
    }
    // Counts the bindings as the store read them back: the defaults plus the distinct extra keys.
    state.counters["bindings"] = static_cast<double>(keys.config.settings().keys.size());
}
// 24 is the largest count for which every extra key is distinct.
BENCHMARK(keysPaneSearchKeystroke)->Arg(0)->Arg(24)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quillmere
