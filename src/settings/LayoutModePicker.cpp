/*
 * Shows the layout modes as a row of checkable tool buttons in a QButtonGroup, which by default
 * lets only one be checked. Each button's id is its index in allLayoutModes, and that index is how
 * clicks, setMode and mode translate between buttons and modes.
 */
#include "settings/LayoutModePicker.h"

#include "platform/qt/QtText.h"
#include "platform/qt/Symbols.h"

#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QToolButton>

namespace quillmere {
namespace {

// The same text serves as tooltip and accessible name; only the Stack text depends on the
// desktop's words. A value outside the enum gives an empty string.
QString help(LayoutMode mode, DesktopWords words) {
    switch (mode) {
    case LayoutMode::bsp:
        return "Tile: windows sit side by side";
    case LayoutMode::stack:
        return qText(DesktopText{"Stack: every window fills the Space; cycle through them with the stack keys",
                                 "Stack: every window fills the Desktop; cycle through them with the stack keys"}
                         .in(words));
    case LayoutMode::float_:
        return "Float: windows stay where you put them";
    }
    return {};
}

} // namespace

LayoutModePicker::LayoutModePicker(DesktopWords words, QWidget* parent)
    : QWidget(parent), group_(new QButtonGroup(this)) {
    setAccessibleName("Layout");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (std::size_t index = 0; index < allLayoutModes.size(); ++index) {
        const LayoutMode mode = allLayoutModes[index];
        auto* segment = new QToolButton(this);
        segment->setCheckable(true);
        segment->setAutoRaise(false);
        segment->setIcon(symbolIcon(symbol(mode)));
        segment->setToolTip(help(mode, words));
        segment->setAccessibleName(help(mode, words));
        // The id is the mode's index, read back in the click handler, in mode() and in segment().
        group_->addButton(segment, static_cast<int>(index));
        layout->addWidget(segment);
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // idClicked reports clicks only, so onChoose hears the user's choices and not calls to
    // setMode.
    QObject::connect(group_, &QButtonGroup::idClicked, this,
                     [this](int id) { onChoose(allLayoutModes[static_cast<std::size_t>(id)]); });
}

void LayoutModePicker::setMode(LayoutMode mode) {
    // The group's signals are blocked while the segment is checked, so setting a mode from outside
    // never reaches onChoose.
    const QSignalBlocker blocker(group_);
    segment(mode)->setChecked(true);
}

LayoutMode LayoutModePicker::mode() const {
    const int id = group_->checkedId();
    // With no segment checked, checkedId is -1 and the mode reads as bsp.
    return id < 0 ? LayoutMode::bsp : allLayoutModes[static_cast<std::size_t>(id)];
}

QAbstractButton* LayoutModePicker::segment(LayoutMode mode) const {
    // Found by linear search over allLayoutModes; null for a mode not in the list.
    for (std::size_t index = 0; index < allLayoutModes.size(); ++index)
        if (allLayoutModes[index] == mode)
            return group_->button(static_cast<int>(index));
    return nullptr;
}

} // namespace quillmere
