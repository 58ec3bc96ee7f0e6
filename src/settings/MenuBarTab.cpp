/*
 * Builds the Menu Bar settings pane, which holds a preview image, a draggable list with one row
 * per item and its shown switch, and radio buttons for the index style. Each user edit (a drop, a
 * switch toggle or a style click) derives new menu-bar settings from the model's current ones and
 * passes them to store. store writes them into a copy of all settings and saves. reload redraws
 * the pane. shownOrder_ records the item order the rows were last built for, so reload rebuilds
 * rows only when that order changed and otherwise updates the switches in place.
 */
#include "settings/MenuBarTab.h"

#include "menubar/MenuBarRenderer.h"
#include "platform/qt/QtText.h"
#include "settings/MenuBarRows.h"
#include "settings/RestoreDefaultsBar.h"
#include "widgets/SymbolPixmap.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

namespace quillmere {
namespace {

// Floor for the list's fixed height. rebuildRows uses whichever is taller, this or the height its
// rows need.
constexpr int listMinimumHeight = 316;

// The status item is a menu-bar item on a Mac and a tray icon in a Linux desktop's panel.
constexpr DesktopText previewName{"Menu-bar item preview", "Tray icon preview"};
constexpr DesktopText contentsTitle{"Menu bar contents (drag to reorder)",
                                    "Tray icon contents (drag to reorder)"};
constexpr DesktopText previewCaption{"How the item looks on the current Space.",
                                     "How the tray icon looks on the current Desktop."};

// Stacks a title over its caption with no margins or spacing. The caller gives the widget a
// stretch factor so it takes the row's spare width.
QWidget* titleAndDetail(std::string_view title, std::string_view detail) {
    auto* texts = new QWidget;
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new QLabel(qText(title)));
    // Each detail is one line: unwrapped, every row is as tall as the others.
    QLabel* caption = captionLabel(qText(detail));
    caption->setWordWrap(false);
    column->addWidget(caption);
    return texts;
}

} // namespace

// Widgets go into the column in display order: optional tray help, preview, caption, contents
// list, style group, then a stretch that keeps them at the top.
MenuBarTab::MenuBarTab(SettingsModel& model, const std::optional<std::string>& trayHelp)
    : model_(model), preview_(new QLabel), list_(new QListWidget), styles_(new QButtonGroup(this)) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    // The help label appears only when the caller passes text. It wraps because it can be longer
    // than the pane is wide.
    if (trayHelp) {
        auto* help = new QLabel(qText(*trayHelp));
        help->setObjectName("trayHelp");
        help->setWordWrap(true);
        column->addWidget(help);
    }

    auto* previewBox = new QGroupBox("Preview");
    auto* previewLayout = new QVBoxLayout(previewBox);
    preview_->setAlignment(Qt::AlignCenter);
    preview_->setAccessibleName(qText(previewName.in(model_.words())));
    preview_->setAutoFillBackground(true);
    preview_->setBackgroundRole(QPalette::AlternateBase);
    preview_->setContentsMargins(0, 8, 0, 8);
    previewLayout->addWidget(preview_);
    column->addWidget(previewBox);
    column->addWidget(captionLabel(qText(previewCaption.in(model_.words()))));

    auto* contents = new QGroupBox(qText(contentsTitle.in(model_.words())));
    auto* contentsLayout = new QVBoxLayout(contents);
    list_->setMinimumHeight(listMinimumHeight);
    // The pane scrolls; the list inside it shows all its rows instead of scrolling too.
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // InternalMove lets rows be reordered only within this list. The move is reported through the
    // model's rowsMoved signal connected below.
    list_->setDragDropMode(QAbstractItemView::InternalMove);
    list_->setDefaultDropAction(Qt::MoveAction);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    contentsLayout->addWidget(list_);
    column->addWidget(contents);
    // A drop moves one contiguous block from start to end to before row, counted before the move,
    // as moveRows expects. For example, dragging the third row to the top gives start 2, end 2,
    // row 0, and sources {2}.
    QObject::connect(list_->model(), &QAbstractItemModel::rowsMoved, this,
                     [this](const QModelIndex&, int start, int end, const QModelIndex&, int row) {
                         std::set<std::size_t> sources;
                         for (int index = start; index <= end; ++index)
                             sources.insert(static_cast<std::size_t>(index));
                         moveRows(sources, static_cast<std::size_t>(row));
                     });

    auto* styleBox = new QGroupBox(qText(DesktopText{"Space index style", "Desktop index style"}.in(model_.words())));
    auto* styleLayout = new QVBoxLayout(styleBox);
    // Each button's id is its style's enum value, so the click handler and styleButton convert
    // between them by casting. Each detail caption is indented 22 pixels under its button.
    for (MenuBarSettings::IndexStyle style : offeredIndexStyles) {
        const IndexStyleOption option = indexStyleOption(style, model_.words());
        auto* button = new QRadioButton(qText(option.title));
        styles_->addButton(button, static_cast<int>(style));
        styleLayout->addWidget(button);
        auto* detail = captionLabel(qText(option.detail));
        detail->setContentsMargins(22, 0, 0, 0);
        styleLayout->addWidget(detail);
    }
    // Only a user click emits idClicked. It stores the current menu-bar settings with just the
    // style replaced.
    QObject::connect(styles_, &QButtonGroup::idClicked, this, [this](int id) {
        store(withIndexStyle(model_.settings().menuBarSettings(), static_cast<MenuBarSettings::IndexStyle>(id)));
    });
    column->addWidget(styleBox);
    column->addStretch();

    // Restore Defaults resets only the menu-bar pane's part of the settings.
    layOutWithRestoreBar(*this, content, [this] { model_.restoreDefaults(SettingsModel::Pane::menuBar); });
    // shownOrder_ is seeded before the first rebuild. The reload call that follows then finds the
    // order unchanged and only syncs switches, style and preview, so it does not queue a second
    // rebuild.
    const std::vector<MenuBarSettings::Entry> entries = model_.settings().menuBarSettings().orderedItems();
    for (const auto& entry : entries)
        shownOrder_.push_back(entry.item);
    rebuildRows(entries);
    reload();
}

// Replaces only the menu-bar part of a copy of all settings, so every other pane's values pass
// through unchanged. The whole copy then goes to the model and is saved.
void MenuBarTab::store(const MenuBarSettings& settings) {
    Settings edited = model_.settings();
    edited.menuBar = settings;
    model_.setSettings(std::move(edited));
    model_.save("Change Setting");
}

// movingItems reorders the stored settings, not the widgets. The rows follow later when reload
// sees the new order.
void MenuBarTab::moveRows(const std::set<std::size_t>& sources, std::size_t destination) {
    store(movingItems(model_.settings().menuBarSettings(), sources, destination));
}

void MenuBarTab::reload() {
    const MenuBarSettings settings = model_.settings().menuBarSettings();
    const std::vector<MenuBarSettings::Entry> entries = settings.orderedItems();
    std::vector<MenuBarSettings::Item> order;
    for (const auto& entry : entries)
        order.push_back(entry.item);
    // The order differs after a drag or a reset to defaults. In that case every row is rebuilt
    // from entries.
    if (order != shownOrder_) {
        // Rows are rebuilt once the handler that may have led here, a drop into the list, has returned.
        shownOrder_ = order;
        // entries is captured by value because the local vector is gone by the time the queued
        // call runs.
        QMetaObject::invokeMethod(this, [this, entries] { rebuildRows(entries); }, Qt::QueuedConnection);
    } else {
        // With the same order, rows line up with entries index by index, so only switch states are
        // copied. Blocking signals keeps setChecked from emitting toggled and storing again.
        for (int row = 0; row < list_->count(); ++row)
            if (QCheckBox* shown = rowSwitch(row)) {
                const QSignalBlocker blocker(shown);
                shown->setChecked(entries[static_cast<std::size_t>(row)].shown);
            }
    }
    // The blocker keeps the programmatic check from emitting the group's signals.
    const QSignalBlocker blocker(styles_);
    styles_->button(static_cast<int>(settings.indexStyle))->setChecked(true);
    const auto picture = MenuBarRenderer::image(model_.status(), settings, false);
    // When the renderer returns no image, the label is cleared with an empty pixmap.
    preview_->setPixmap(picture ? QPixmap::fromImage(*picture) : QPixmap());
}

void MenuBarTab::rebuildRows(const std::vector<MenuBarSettings::Entry>& entries) {
    // Blocking the list model's signals means clearing and refilling the list is not reported to
    // the rowsMoved connection.
    const QSignalBlocker blocker(list_->model());
    list_->clear();
    for (const MenuBarSettings::Entry& entry : entries) {
        const MenuBarRow row = menuBarRow(entry.item, model_.words());
        auto* widget = new QWidget;
        auto* line = new QHBoxLayout(widget);
        line->setContentsMargins(6, 4, 6, 4);
        line->addWidget(symbolLabel("line.3.horizontal", palette().color(QPalette::PlaceholderText), 14, "Drag"));
        auto* symbol = symbolLabel(row.symbol, palette().color(QPalette::WindowText), 16, qText(row.title));
        symbol->setFixedWidth(22);
        line->addWidget(symbol);
        line->addWidget(titleAndDetail(row.title, row.detail), 1);
        auto* shown = new QCheckBox;
        shown->setObjectName("shown");
        shown->setAccessibleName(qText(row.title));
        shown->setChecked(entry.shown);
        // Each switch is bound to its item, not its row number, so a toggle stores the right item
        // even after rows have moved.
        const MenuBarSettings::Item item = entry.item;
        QObject::connect(shown, &QCheckBox::toggled, this, [this, item](bool on) {
            store(showingItem(model_.settings().menuBarSettings(), item, on));
        });
        line->addWidget(shown);
        auto* listItem = new QListWidgetItem(list_);
        // The title is kept in the item's user data, where rowTitle reads it back.
        listItem->setData(Qt::UserRole, qText(row.title));
        // The item takes the height its row widget asks for. The height sum below relies on this.
        listItem->setSizeHint(widget->sizeHint());
        list_->setItemWidget(listItem, widget);
    }
    // Sets the list's height to the sum of the row heights plus the top and bottom frame, but no
    // less than listMinimumHeight. For example, eight 40-pixel rows and a 1-pixel frame give 322,
    // which is above 316.
    int rows = 0;
    for (int row = 0; row < list_->count(); ++row)
        rows += list_->item(row)->sizeHint().height();
    list_->setFixedHeight(std::max(listMinimumHeight, rows + 2 * list_->frameWidth()));
}

QCheckBox* MenuBarTab::rowSwitch(int row) const {
    QWidget* widget = list_->itemWidget(list_->item(row));
    // Null when the row has no widget yet or its widget has no child switch named "shown".
    return widget ? widget->findChild<QCheckBox*>("shown") : nullptr;
}

QString MenuBarTab::rowTitle(int row) const { return list_->item(row)->data(Qt::UserRole).toString(); }

QAbstractButton* MenuBarTab::styleButton(MenuBarSettings::IndexStyle style) const {
    return styles_->button(static_cast<int>(style));
}

} // namespace quillmere
