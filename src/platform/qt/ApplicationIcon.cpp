/*
 * Uses the theme's icon for the desktop entry name, falling back to the bundled SVG.
 */
#include "platform/qt/ApplicationIcon.h"

namespace quillmere {

QIcon applicationIcon() {
    return QIcon::fromTheme(desktopEntryName, QIcon(":/icon/quillmere.svg"));
}

} // namespace quillmere
