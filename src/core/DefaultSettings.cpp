#include "core/DefaultKeys.h"
#include "core/Settings.h"

namespace quillmere {

namespace {

Settings makeDefault(DesktopWords words) {
    const FloatRules& floatRules = FloatRules::default_(words);
    const SpaceRules spaceRules = SpaceRules::default_();
    Settings settings;
    settings.keys = defaultKeys(words);
    settings.focusFollowsMouse = true;
    settings.mouseFollowsFocus = true;
    // The rule set is ordered by UTF-8 bytes, which is ascending text order.
    settings.floatApps.assign(floatRules.apps.begin(), floatRules.apps.end());
    for (const auto& title : floatRules.titles)
        settings.floatTitles.push_back({title.app, title.pattern});
    for (std::int64_t number = 1; number <= 10; ++number) {
        Settings::SpaceSettings entry{number, std::nullopt, std::nullopt};
        if (const auto label = spaceRules.labels.find(number); label != spaceRules.labels.end())
            entry.label = label->second;
        if (const auto layout = spaceRules.layouts.find(number); layout != spaceRules.layouts.end())
            entry.layout = layout->second;
        settings.spaces.push_back(std::move(entry));
    }
    settings.appSpaces = spaceRules.apps;
    return settings;
}

} // namespace

const Settings& Settings::default_(DesktopWords words) {
    if (words == DesktopWords::mac) {
        static const Settings mac = makeDefault(DesktopWords::mac);
        return mac;
    }
    static const Settings linuxDesktop = makeDefault(DesktopWords::linuxDesktop);
    return linuxDesktop;
}

Settings Settings::default_(DesktopWords words, PointerAbilities pointer) {
    Settings settings = default_(words);
    settings.mouseFollowsFocus = pointer.moves;
    settings.focusFollowsMouse = pointer.followed;
    return settings;
}

} // namespace quillmere
