#pragma once

#include "core/DesktopEnvironment.h"
#include "core/DesktopWords.h"

#include <optional>
#include <string>

namespace quillmere {

// What the guide and the Tray Icon pane tell where no tray shows Quillmere's icon: how to get one, and how
// to reach Quillmere meanwhile. None where a tray shows it, and none on the simulated desktop, whose menu bar
// always does.
std::optional<std::string> trayHelp(DesktopWords words, bool trayShown,
                                    std::optional<DesktopEnvironment> environment);

} // namespace quillmere
