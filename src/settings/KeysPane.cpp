/*
 * Assembles the Keys pane: a top bar with the search field, the presets menu and a notice row,
 * then a scrolling form with the shortcuts switch and every section, then the restore-defaults
 * bar. Changes to the model's settings or Space count schedule sync through a DeferredCall. sync
 * rebuilds the sections only when the keys or the Space count differ from those last built, and
 * then sets the switch, the search filtering and the notice again. Notice and undo changes only
 * refresh the notice row. Typing in the search calls applyQuery, which filters the rows already
 * built and rebuilds only the custom box.
 */
#include "settings/KeysPane.h"

#include "core/KeyPresets.h"
#include "settings/KeyBindingRows.h"
#include "settings/KeySections.h"
#include "settings/RestoreDefaultsBar.h"
#include "widgets/Divider.h"
#include "widgets/SwitchRow.h"
#include "widgets/SymbolPixmap.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quillmere {

namespace {

QString qt(const std::string& text) {
    return QString::fromStdString(text);
}

// Where else the commands can be bound: the tools a Mac user binds keys with, and a Linux desktop's.
constexpr DesktopText shortcutsSwitchCaption{
    "Turn off to bind Quillmere's commands in Raycast, skhd or Karabiner-Elements instead. The shortcuts "
    "below are kept for when you turn this back on.",
    "Turn off to bind Quillmere's commands in your desktop's keyboard shortcut settings, sxhkd or xbindkeys "
    "instead. The shortcuts below are kept for when you turn this back on."};

// What ⚠︎ stands for: on a Linux desktop also the desktop's own keys and those of applications.
constexpr DesktopText keysCaption{
    "Click a shortcut or Record shortcut, then press the keys; Esc cancels. × clears a shortcut. ⚠︎ means another "
    "app already owns it.",
    "Click a shortcut or Record shortcut, then press the keys; Esc cancels. × clears a shortcut. ⚠︎ means your "
    "desktop or your applications use it, or another program holds it; point at ⚠︎ to see which."};

} // namespace

Confirmation KeysPane::restoreConfirmation() {
    return {"Restore every shortcut to its default?",
            "Shortcuts you recorded or changed, including ones that apply profiles, are replaced. Edit › Undo takes "
            "this back.",
            "Restore All Shortcuts"};
}

// The preset's name goes in both the title and the button, while the message comes from
// presetMessage for the given words and environment.
Confirmation KeysPane::presetConfirmation(const KeyPreset& preset, DesktopWords words,
                                          std::optional<DesktopEnvironment> environment) {
    return {qt("Use " + preset.name + "'s shortcuts?"), qt(presetMessage(preset, words, environment)),
            qt("Use " + preset.name + " Shortcuts")};
}

KeysPane::KeysPane(SettingsModel& model, QWidget* parent)
    : SettingsPaneContent(parent), confirm([this](const Confirmation& confirmation) {
          return confirmInMessageBox(this, confirmation);
      }),
      model_(model) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(topBar());
    column->addWidget(divider(this));
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(form());
    column->addWidget(scroll, 1);
    column->addWidget(restoreDefaultsBar([this] { confirmRestore(); }, this));
    // A notice change only refreshes the notice row. A change to the settings or the Space count
    // schedules a sync. Every other property is ignored.
    observer_ = model_.addObserver([this](SettingsModel::Property property) {
        if (property == SettingsModel::Property::notice)
            updateNotice();
        else if (property == SettingsModel::Property::settings || property == SettingsModel::Property::spaceCount)
            sync_.schedule();
    });
    // Undo changes can alter canUndo, which decides whether the Undo button shows.
    undoObserver_ = model_.undo().addObserver([this] { updateNotice(); });
    // The sections built their rows in their own constructors, so the keys and count seen now are
    // recorded as built, and the sync below skips the rebuild.
    builtKeys_ = model_.settings().keys;
    builtSpaceCount_ = model_.spaceCount();
    sync();
}

KeysPane::~KeysPane() {
    // Both tokens are removed so that neither observer calls into the pane once it is gone.
    model_.removeObserver(observer_);
    model_.undo().removeObserver(undoObserver_);
}

QWidget* KeysPane::topBar() {
    auto* bar = new QWidget(this);
    auto* column = new QVBoxLayout(bar);
    column->setContentsMargins(20, 10, 20, 10);
    column->setSpacing(8);
    auto* row = new QHBoxLayout;
    search_ = new QLineEdit(bar);
    search_->setAccessibleName("Search actions");
    search_->setPlaceholderText("Search actions, e.g. swap or stack");
    search_->setClearButtonEnabled(true);
    // Every edit of the text, the clear button included, applies the query again.
    QObject::connect(search_, &QLineEdit::textChanged, this, [this] { applyQuery(); });
    row->addWidget(search_, 1);
    // A push button with a menu keeps its arrow clear of its text.
    presets_ = new QPushButton("Use Shortcuts From", bar);
    presets_->setToolTip("Use another window manager's default shortcuts where Quillmere has the same action");
    auto* menu = new QMenu(presets_);
    for (const KeyPreset& preset : KeyPreset::all(model_.words()))
        menu->addAction(qt(preset.name), this, [this, &preset] {
            // The words and environment are read when the preset is chosen, and the preset is
            // applied only if the confirmation says yes.
            if (confirm(presetConfirmation(preset, model_.words(), model_.environment())))
                model_.apply(preset);
        });
    menu->addSeparator();
    // The defaults entry asks through the same confirmation as the restore-defaults bar.
    menu->addAction("Quillmere (defaults)", this, [this] { confirmRestore(); });
    presets_->setMenu(menu);
    row->addWidget(presets_);
    column->addLayout(row);

    noticeRow_ = new QWidget(bar);
    auto* notice = new QHBoxLayout(noticeRow_);
    notice->setContentsMargins(0, 0, 0, 0);
    auto* icon = new QLabel(noticeRow_);
    icon->setPixmap(symbolPixmap("info.circle.fill", palette().color(QPalette::Highlight), 14));
    notice->addWidget(icon, 0, Qt::AlignTop);
    notice_ = new QLabel(noticeRow_);
    notice_->setWordWrap(true);
    // Plain text, so a notice is never read as rich text.
    notice_->setTextFormat(Qt::PlainText);
    notice->addWidget(notice_, 1);
    undoNotice_ = new QPushButton("Undo", noticeRow_);
    QObject::connect(undoNotice_, &QPushButton::clicked, this, [this] {
        // Undoes the last change and then clears the notice that described it.
        model_.undo().undo();
        model_.setNotice(std::nullopt);
    });
    notice->addWidget(undoNotice_, 0, Qt::AlignTop);
    dismissNotice_ = new QPushButton("OK", noticeRow_);
    QObject::connect(dismissNotice_, &QPushButton::clicked, this, [this] { model_.setNotice(std::nullopt); });
    notice->addWidget(dismissNotice_, 0, Qt::AlignTop);
    column->addWidget(noticeRow_);
    return bar;
}

QWidget* KeysPane::form() {
    auto* form = new QWidget;
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(20, 12, 20, 12);
    switch_ = new SwitchRow("Use Quillmere's shortcuts",
                            qt(std::string(shortcutsSwitchCaption.in(model_.words()))), form);
    // Copies the settings, changes only `shortcuts`, stores them and saves with the name "Change
    // Setting".
    switch_->onToggle = [this](bool on) {
        Settings settings = model_.settings();
        settings.shortcuts = on;
        model_.setSettings(std::move(settings));
        model_.save("Change Setting");
    };
    column->addWidget(switch_);
    column->addWidget(captionLabel(qt(std::string(keysCaption.in(model_.words()))), form));
    spaces_ = new SpacesSection(model_, form);
    column->addWidget(spaces_);
    // One section per group, kept in sections_ in the order shown so sync and applyQuery can walk
    // them.
    for (const auto& section : KeyAction::sections(model_.words())) {
        sections_.push_back(new ActionSection(model_, section, form));
        column->addWidget(sections_.back());
    }
    custom_ = new CustomSection(model_, form);
    column->addWidget(custom_);
    column->addStretch();
    return form;
}

void KeysPane::reload() {
    // Deferred like the model's changes, so a reload inside a handler rebuilds after it returns.
    sync_.schedule();
}

void KeysPane::sync() {
    // Comparing against the copy last built skips the rebuild for changes that leave the keys and
    // the Space count alone, such as flipping the switch.
    if (model_.settings().keys != builtKeys_ || model_.spaceCount() != builtSpaceCount_) {
        builtKeys_ = model_.settings().keys;
        builtSpaceCount_ = model_.spaceCount();
        spaces_->rebuild();
        for (ActionSection* section : sections_)
            section->rebuild();
    }
    switch_->setOn(model_.settings().usesShortcuts());
    applyQuery();
    updateNotice();
}

void KeysPane::applyQuery() {
    const std::string query = search_->text().toStdString();
    // The Spaces box and each section hide when nothing in them matches; the custom box hides
    // itself when its rebuild finds nothing.
    spaces_->setVisible(showsSpaces(query, model_.words()));
    for (ActionSection* section : sections_)
        section->setVisible(section->filter(query));
    custom_->rebuild(query);
}

// The row shows only while there is a notice, and within it Undo shows only while the undo manager
// can undo.
void KeysPane::updateNotice() {
    const auto& notice = model_.notice();
    noticeRow_->setVisible(notice.has_value());
    notice_->setText(notice ? qt(*notice) : QString());
    undoNotice_->setVisible(model_.undo().canUndo());
}

void KeysPane::confirmRestore() {
    if (confirm(restoreConfirmation()))
        model_.restoreDefaults(SettingsModel::Pane::keys);
}

} // namespace quillmere
