/*
 * A popup frame that lists the actions for one tile: a picker to put an app in it, a second picker
 * to stack another app when it already holds apps, two split actions, Clear App and Remove Tile.
 * Each item asks TileMenuChoices for the resulting LayoutSnapshot. finish closes the popup and
 * then calls change with that snapshot. Hiding the popup for any reason, including a click outside
 * it, calls closed. The frame deletes itself when closed, so callers must not keep a pointer to it
 * afterwards.
 */
#include "profiles/TileMenu.h"

#include "menubar/PanelColors.h"
#include "widgets/SymbolPixmap.h"

#include <QFrame>
#include <QVBoxLayout>

namespace quillmere {

namespace {

constexpr int inset = 12;
constexpr int itemSpacing = 6;
constexpr int menuWidth = 220;
constexpr int symbolSize = 14;
// Both the app pickers and the action buttons use this style, so every label sits flush left like
// an entry in a menu.
constexpr const char* itemStyle = "text-align: left; padding: 2px 0px;";

// A flat horizontal rule in the palette's Mid role that separates the groups of items.
QFrame* plainDivider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setForegroundRole(QPalette::Mid);
    return line;
}

} // namespace

TileMenu::TileMenu(ProfilesServices& services, TileMenuChoices choices, QWidget* parent)
    : QFrame(parent, Qt::Popup), services_(services), choices_(std::move(choices)) {
    // Together with Qt::Popup, any close frees the menu, whether it comes from finish or from a
    // click outside.
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
    setMinimumWidth(menuWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(inset, inset, inset, inset);
    column->setSpacing(itemSpacing);
    column->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    choose_ = appMenu(QString::fromStdString(choices_.chooseTitle()),
                        [this](const std::string& app) { return choices_.choosing(app); });
    column->addWidget(choose_);
    // Stack Another App Here and Clear App only make sense for a tile that already holds apps, so
    // both are added only in that case.
    if (choices_.holdsApps()) {
        stack_ = appMenu("Stack Another App Here", [this](const std::string& app) { return choices_.stacking(app); });
        column->addWidget(stack_);
    }
    column->addWidget(plainDivider(this));
    column->addWidget(actionButton("Split Left | Right", "rectangle.split.2x1",
                                   [this] { return choices_.splitting(Axis::horizontal); }));
    column->addWidget(actionButton("Split Top / Bottom", "rectangle.split.1x2",
                                   [this] { return choices_.splitting(Axis::vertical); }));
    column->addWidget(plainDivider(this));
    if (choices_.holdsApps())
        column->addWidget(actionButton("Clear App", "xmark.circle", [this] { return choices_.clearing(); }));
    QPushButton* remove = actionButton("Remove Tile", "trash", [this] { return choices_.removing(); });
    QPalette destructive = remove->palette();
    // Red text marks Remove Tile as destructive.
    destructive.setColor(QPalette::ButtonText, QColor(0xff, 0x3b, 0x30));
    remove->setPalette(destructive);
    // When the choices say the tile cannot be removed, the button stays visible but is disabled.
    remove->setEnabled(choices_.canRemove());
    column->addWidget(remove);
}

// Searches every descendant push button and returns the first whose text equals the label exactly,
// or nullptr if none matches.
QPushButton* TileMenu::button(const QString& label) const {
    for (auto* button : findChildren<QPushButton*>()) {
        if (button->text() == label)
            return button;
    }
    return nullptr;
}

AppMenu* TileMenu::appMenu(const QString& title, std::function<LayoutSnapshot(const std::string&)> result) {
    auto* menu = new AppMenu(services_.apps, services_.icons, title,
                             [this, result](const std::string& bundleID) { finish(result(bundleID)); }, this);
    menu->setFlat(true);
    // An empty icon of the others' size keeps its text in their column, as a menu does.
    QPixmap blank(symbolSize, symbolSize);
    blank.fill(Qt::transparent);
    menu->setIcon(QIcon(blank));
    // Hides the drop-down arrow so the picker looks like a plain menu entry.
    menu->setStyleSheet("QPushButton::menu-indicator { image: none; } QPushButton { " + QString(itemStyle) + " }");
    return menu;
}

QPushButton* TileMenu::actionButton(const QString& label, const char* symbol, std::function<LayoutSnapshot()> result) {
    // The symbol is drawn at symbolSize in the panel's primary colour for the current palette.
    auto* button = new QPushButton(QIcon(symbolPixmap(symbol, PanelColors::primary(palette()), symbolSize)), label, this);
    button->setFlat(true);
    button->setStyleSheet(itemStyle);
    // A click computes the snapshot only at that moment, so the result reflects the choices as
    // they are then.
    connect(button, &QPushButton::clicked, this, [this, result] { finish(result()); });
    return button;
}

void TileMenu::finish(const LayoutSnapshot& layout) {
    // change is copied before close so the handover does not read a member of a menu that is
    // closed and set for deletion. close runs hideEvent first, so closed is reported before
    // change.
    const auto handOver = change;
    close();
    handOver(layout);
}

void TileMenu::hideEvent(QHideEvent* event) {
    // The base handler runs first. closed then fires on every hide, including a popup dismissed by
    // clicking outside, not only after finish.
    QFrame::hideEvent(event);
    closed();
}

} // namespace quillmere
