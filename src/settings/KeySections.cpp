/*
 * Builds the Keys pane's groups of binding rows: a box of Space rows with modifier pickers and
 * keycaps, one collapsible section per group of actions with a prefix picker and a Restore button,
 * and a box of custom command chords. Each group owns a single holder widget that rebuild() swaps
 * for a fresh one through freshRows, so rows are recreated from the model rather than patched in
 * place. ActionSection also keeps a map from command to row, so filter() can show and hide the
 * rows already built without rebuilding them. updateHeader and updateContent read restore_ and
 * content_, so they must run only after rebuild has created those.
 */
#include "settings/KeySections.h"

#include "core/Joined.h"
#include "platform/qt/QtText.h"
#include "settings/KeyBindingRows.h"
#include "widgets/ChordControls.h"
#include "widgets/Keycap.h"
#include "widgets/SwitchRow.h"
#include "widgets/SymbolPixmap.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>

namespace quillmere {

namespace {

// The placeholder-text colour serves as the muted colour for action pictures, the "+" between
// modifiers and keys, and the custom rows' icons.
QColor secondary(const QWidget& widget) {
    return widget.palette().color(QPalette::PlaceholderText);
}

// Replaces the holder's rows; the old ones go once the event that led here is handled.
QWidget* freshRows(QWidget*& rows, QLayout& into) {
    if (rows) {
        // Hidden at once so the old and the new rows never show together while the deletion waits.
        rows->hide();
        rows->deleteLater();
    }
    // Made without a parent; adding it to the layout reparents it to the widget that layout
    // manages. On the first call `rows` is null and nothing is dropped.
    rows = new QWidget;
    auto* column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    into.addWidget(rows);
    return rows;
}

// One row per action: its picture and title, then one ChordButton for each chord bound to its
// command, or a RecordSlot when none is bound, so that an unbound action still offers a way to
// record one.
QWidget* actionRow(SettingsModel& model, const KeyAction& action, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 2, 0, 2);
    line->setSpacing(10);
    auto* picture = new ActionPicture(action.picture, row);
    picture->setFixedSize(28, 20);
    line->addWidget(picture);
    line->addWidget(new QLabel(QString::fromStdString(action.title), row));
    line->addStretch();
    const auto chords = model.chords(action.command);
    if (chords.empty())
        line->addWidget(new RecordSlot(model, action.command, row));
    for (const auto& chord : chords)
        line->addWidget(new ChordButton(model, chord, row));
    return row;
}

} // namespace

ActionPicture::ActionPicture(KeyAction::Picture picture, QWidget* parent)
    : QWidget(parent), picture_(std::move(picture)) {}

// A Symbol picture is drawn centred at 15 pixels; any other picture is read as a Region and drawn
// as a rounded outline with that region filled in the highlight colour.
void ActionPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (const auto* symbol = std::get_if<KeyAction::Symbol>(&picture_)) {
        const QPixmap image = symbolPixmap(symbol->name, secondary(*this), 15);
        // For the 28 × 20 size the rows give it, the symbol lands at (6.5, 2.5).
        painter.drawPixmap(QPointF((width() - 15) / 2.0, (height() - 15) / 2.0), image);
        return;
    }
    // The one-pixel inset keeps the 1.2-wide pen inside the widget; the inner area is inset two
    // more so the filled region stands clear of the outline.
    const QRectF outline = QRectF(rect()).adjusted(1, 1, -1, -1);
    painter.setPen(QPen(secondary(*this), 1.2));
    painter.drawRoundedRect(outline, 3, 3);
    const QRectF inner = outline.adjusted(2, 2, -2, -2);
    // The region's rectangle is worked out within the inner area, then filled as a rounded
    // rectangle.
    const Rect region = std::get<Region>(picture_).rect({inner.x(), inner.y(), inner.width(), inner.height()}, 1, 0.5);
    QPainterPath fill;
    fill.addRoundedRect(QRectF(region.origin.x, region.origin.y, region.size.width, region.size.height), 1.5, 1.5);
    painter.fillPath(fill, palette().color(QPalette::Highlight));
}

// The box's title follows the desktop's words as they are at construction; rebuild changes only
// the rows, not the title.
SpacesSection::SpacesSection(SettingsModel& model, QWidget* parent)
    : QGroupBox(qText(DesktopText{"Spaces", "Desktops"}.in(model.words())), parent), model_(model) {
    new QVBoxLayout(this);
    rebuild();
}

// The words are read again here, so the two row titles follow the model on each rebuild.
void SpacesSection::rebuild() {
    QWidget* rows = freshRows(rows_, *layout());
    const DesktopWords words = model_.words();
    rows->layout()->addWidget(row(qText(DesktopText{"Switch to Space", "Switch to Desktop"}.in(words)), "space"));
    rows->layout()->addWidget(row(qText(DesktopText{"Send to Space", "Send to Desktop"}.in(words)), "send"));
}

// The modifier picker edits the modifiers of all the commands for `word` together, while the
// keycaps come from spaceCaps for the current keys and Space count. Each warning is added to its
// keycap's tooltip after ⚠︎ and also collected for the row's single mark.
QWidget* SpacesSection::row(const QString& title, std::string_view word) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 2, 0, 2);
    line->addWidget(new QLabel(title, row));
    line->addStretch();
    line->addWidget(new ModifierPicker(model_, spaceCommands(word), row));
    auto* plus = new QLabel("+", row);
    plus->setStyleSheet(QString("color: %1").arg(secondary(*row).name()));
    line->addWidget(plus);
    const auto warning = [this](const std::string& chord) { return model_.chordWarning(chord); };
    std::vector<std::string> warnings;
    for (const SpaceCap& cap : spaceCaps(model_.settings().keys, word, model_.spaceCount(), warning)) {
        auto* keycap = new Keycap(QString::fromStdString(cap.text), cap.dimmed, row);
        const std::string tooltip = cap.warning ? cap.tooltip + "\n⚠︎ " + *cap.warning : cap.tooltip;
        keycap->setToolTip(QString::fromStdString(tooltip));
        line->addWidget(keycap);
        if (cap.warning)
            warnings.push_back(*cap.warning);
    }
    // As a chord button warns of its chord, so the row of all its Spaces' chords.
    if (!warnings.empty()) {
        auto* mark = new QLabel(row);
        mark->setObjectName("spacesWarning");
        // The mark is drawn in a fixed orange rather than a palette colour, and its tooltip lists
        // every keycap warning of the row, one per line.
        mark->setPixmap(symbolPixmap("exclamationmark.triangle.fill", QColor(0xff, 0x95, 0x00), 14));
        mark->setToolTip(QString::fromStdString(joined(warnings, "\n")));
        line->addWidget(mark);
    }
    return row;
}

// commands_ is filled once from the section's actions; Restore and the changed count both use it.
// A click on the header only flips expanded_ and refreshes the header and the content visibility,
// without rebuilding anything.
ActionSection::ActionSection(SettingsModel& model, const KeyAction::Section& section, QWidget* parent)
    : QWidget(parent), model_(model), section_(section), toggle_(new QPushButton(this)),
      chevron_(new QLabel(toggle_)) {
    for (const auto& action : section_.actions)
        commands_.push_back(action.command);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    toggle_->setFlat(true);
    toggle_->setCursor(Qt::PointingHandCursor);
    toggle_->setMinimumHeight(30);
    auto* header = new QHBoxLayout(toggle_);
    header->setContentsMargins(8, 6, 8, 6);
    chevron_->setFixedWidth(14);
    header->addWidget(chevron_);
    auto* icon = new QLabel(toggle_);
    icon->setPixmap(symbolPixmap(section_.symbol, palette().color(QPalette::WindowText), 14));
    header->addWidget(icon);
    auto* title = new QLabel(QString::fromStdString(section_.title), toggle_);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    header->addWidget(title);
    header->addStretch();
    // Counts every action of the section, whatever the search, and is made only here.
    header->addWidget(new Badge(QString::number(section_.actions.size()), toggle_));
    column->addWidget(toggle_);
    QObject::connect(toggle_, &QPushButton::clicked, this, [this] {
        expanded_ = !expanded_;
        updateHeader();
        updateContent();
    });
    // Must come last, because it creates restore_ and content_, which updateHeader and
    // updateContent then use.
    rebuild();
}

// The prefix picker is given only the commands bound under the current keys, so it is stale until
// the next rebuild. restore_ is recreated here, and the old one goes with the old holder. rows_ is
// cleared so that it never points at rows of the holder being deleted.
void ActionSection::rebuild() {
    QWidget* content = freshRows(content_, *layout());
    auto* prefix = new QWidget(content);
    auto* line = new QHBoxLayout(prefix);
    line->setContentsMargins(0, 2, 0, 2);
    auto* words = new QVBoxLayout;
    words->addWidget(new QLabel("Prefix", prefix));
    words->addWidget(
        captionLabel("Changes the modifiers of every action below that uses this prefix; the keys stay the same", prefix));
    line->addLayout(words, 1);
    line->addWidget(new ModifierPicker(model_, boundCommands(section_.actions, model_.settings().keys), prefix));
    restore_ = new QPushButton("Restore", prefix);
    restore_->setToolTip("Give this section's actions their default shortcuts back");
    // Restores every action of the section, not only the rows a search shows.
    QObject::connect(restore_, &QPushButton::clicked, this, [this] { model_.restoreDefaultKeys(commands_); });
    line->addWidget(restore_);
    content->layout()->addWidget(prefix);
    rows_.clear();
    for (const auto& action : section_.actions) {
        QWidget* row = actionRow(model_, action, content);
        rows_.emplace(action.command, row);
        content->layout()->addWidget(row);
    }
    updateHeader();
    updateContent();
}

// filtering_ is set for any non-empty query, so a collapsed section still shows its matching rows.
// The result tells the caller whether to show the section at all.
bool ActionSection::filter(std::string_view query) {
    filtering_ = !query.empty();
    const auto shown = shownActions(section_.actions, query);
    for (const auto& [command, row] : rows_)
        row->setVisible(std::any_of(shown.begin(), shown.end(), [&](const auto& action) { return action.command == command; }));
    updateContent();
    return !shown.empty();
}

// Null for a command that has no row in this section.
QWidget* ActionSection::row(const std::string& command) const {
    const auto found = rows_.find(command);
    return found == rows_.end() ? nullptr : found->second;
}

// The chevron points right and is turned 90 degrees when expanded. The "changed" badge is deleted
// and made again on each call (deleting a null one does nothing), and it is placed just before the
// last header item, the action-count badge. Restore is enabled only while at least one command
// differs from its default.
void ActionSection::updateHeader() {
    QPixmap chevron = symbolPixmap("chevron.right", palette().color(QPalette::WindowText), 11);
    if (expanded_)
        chevron = chevron.transformed(QTransform().rotate(90));
    chevron_->setPixmap(chevron);
    toggle_->setToolTip(expanded_ ? "Collapse" : "Expand");
    const int changed = model_.changedCount(commands_);
    delete changed_;
    changed_ = nullptr;
    if (changed > 0) {
        changed_ = new Badge(QString::number(changed) + " changed", toggle_);
        auto* header = static_cast<QHBoxLayout*>(toggle_->layout());
        header->insertWidget(header->count() - 1, changed_);
    }
    restore_->setEnabled(changed > 0);
}

void ActionSection::updateContent() {
    // The content stays shown while the section is expanded or while any search is active.
    content_->setVisible(expanded_ || filtering_);
}

CustomSection::CustomSection(SettingsModel& model, QWidget* parent) : QGroupBox("Custom", parent), model_(model) {
    new QVBoxLayout(this);
    // Built with the empty query, then rebuilt by the pane for each search.
    rebuild("");
}

// Unlike ActionSection, this rebuilds its rows for every query rather than hiding them, and it
// hides the whole box when nothing matches.
void CustomSection::rebuild(std::string_view query) {
    QWidget* rows = freshRows(rows_, *layout());
    const auto entries = customEntries(model_.settings().keys, query);
    for (const auto& entry : entries) {
        auto* row = new QWidget(rows);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 2, 0, 2);
        auto* icon = new QLabel(row);
        icon->setPixmap(symbolPixmap("terminal", secondary(*row), 15));
        icon->setFixedWidth(28);
        line->addWidget(icon);
        auto* command = new QLabel(QString::fromStdString(entry.command), row);
        // Command text is set in the system's fixed-width font.
        command->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        line->addWidget(command);
        line->addStretch();
        line->addWidget(new ChordButton(model_, entry.chord, row));
        rows->layout()->addWidget(row);
    }
    setVisible(!entries.empty());
}

} // namespace quillmere
