/*
 * Shows the first-run guide's current page in a fixed-size window and rebuilds that page from the
 * model whenever what it displays changes. Each reload takes a Shown snapshot of the page, trust,
 * checks, chosen preset, keys and warnings. Only when the snapshot differs from the last one is
 * the page thrown away and built again, by one builder per page plus a shared footer. Buttons pass
 * their presses to the model through next, close and choosePreset, and the model's change
 * notification comes back as reload, so the widgets never change the page themselves.
 */
#include "app/WelcomeView.h"

#include "app/WelcomeTexts.h"
#include "core/Joined.h"
#include "core/KeyNames.h"
#include "platform/qt/QtText.h"
#include "platform/qt/WindowPlacement.h"
#include "settings/SetupTab.h"
#include "settings/model/ChordWarning.h"
#include "widgets/Keycap.h"
#include "widgets/SwitchRow.h"
#include "widgets/SymbolPixmap.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>

namespace quillmere {
namespace {

// The colour of the granted mark on the permission page.
const QColor green(0x34, 0xC7, 0x59);

// The default bindings in a line, by the modifiers that lead each kind.
constexpr DesktopText quillmereKeys{
    "{alt} to focus and switch Spaces, {alt-shift} to move, {ctrl-alt} to place and size.",
    "{ctrl-cmd} to focus, {shift-cmd} to move, {ctrl-alt-cmd} to switch Desktops, place and size. Alt stays "
    "with your applications."};

// Each of these reads a default-constructed palette at every call, so they follow the application
// palette in force at that moment.
QColor secondary() { return QPalette().color(QPalette::PlaceholderText); }

QColor accent() { return QPalette().color(QPalette::Highlight); }

QLabel* titleLabel(const QString& text) {
    auto* label = new QLabel(text);
    QFont font = label->font();
    // Half again the label's own size, so 13 points becomes 19.5.
    font.setPointSizeF(font.pointSizeF() * 1.5);
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    return label;
}

QLabel* secondaryText(const QString& text) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

QWidget* heading(const QString& title, std::string_view symbol) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(symbolLabel(symbol, QPalette().color(QPalette::WindowText), 22, title));
    layout->addWidget(titleLabel(title), 1);
    return row;
}

// A vertical list that scrolls when it outgrows the page.
QVBoxLayout* scrolledList(QVBoxLayout* page, int spacing) {
    // The caller fills the returned inner layout. The scroll area takes the page's spare height
    // through stretch 1 and resizes its content to fit its width.
    auto* content = new QWidget;
    auto* list = new QVBoxLayout(content);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(spacing);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    page->addWidget(scroll, 1);
    return list;
}

} // namespace

// The window has a title bar and a close button only. Its fixed size keeps every page the same
// size, and the reload at the end builds the opening page.
WelcomeView::WelcomeView(WelcomeModel& model, std::function<void(const std::string&)> openSettings)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      model_(model), openSettings_(std::move(openSettings)) {
    setWindowTitle("Welcome to Quillmere");
    setFixedSize(guideWidth, guideHeight);
    // Centred on the screen, so that it stands over the middle of the simulated screens rather than their
    // menus, wherever a window manager would otherwise leave it.
    move(centredIn(screen()->availableGeometry(), size()).topLeft());
    // build adds each page widget to this outer layout and replaces it there on every rebuild.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The main button takes Return, as a dialog's default button would.
    for (const int key : {Qt::Key_Return, Qt::Key_Enter})
        QObject::connect(new QShortcut(QKeySequence(key), this), &QShortcut::activated, this, [this] {
            // main_ is replaced on every build, so the shortcut looks it up again at each press.
            if (main_)
                main_->click();
        });
    reload();
}

void WelcomeView::closeEvent(QCloseEvent* event) {
    // onClosed runs after the base handler. Welcome uses it to count the close as an answer, stop
    // the refresh and record the guide as seen.
    QWidget::closeEvent(event);
    onClosed();
}

WelcomeView::Shown WelcomeView::shownNow() const {
    const WelcomeModel::Page page = model_.page();
    // Only the fields the current page displays are filled in. So a refresh that changes, say, the
    // checks while the keys page is shown compares equal and causes no rebuild.
    Shown shown{page, model_.trusted(), {}, {}, {}, {}};
    if (page == WelcomeModel::Page::macOS)
        shown.checks = model_.checks();
    if (page == WelcomeModel::Page::presets && model_.preset())
        shown.preset = model_.preset()->id;
    if (page == WelcomeModel::Page::keys) {
        shown.keys = model_.settings().keys;
        shown.warnings = keyWarnings(shown.keys);
    }
    return shown;
}

std::vector<std::string> WelcomeView::keyWarnings(const Settings::KeyMap& keys) const {
    // Holds one entry per welcome shortcut, in the same order, so addKeysPage can index it
    // alongside welcomeShortcuts(). Each entry joins, with newlines, the warnings of every chord
    // bound to one of that row's commands, and is empty when there are none.
    std::vector<std::string> warnings;
    for (const WelcomeShortcut& shortcut : welcomeShortcuts()) {
        std::vector<std::string> row;
        for (const auto& [chord, command] : keys)
            if (std::ranges::find(shortcut.commands, command) != shortcut.commands.end())
                if (const auto warning = model_.chordWarning(chord))
                    row.push_back(*warning);
        warnings.push_back(joined(row, "\n"));
    }
    return warnings;
}

void WelcomeView::reload() {
    Shown now = shownNow();
    // Equal snapshots skip the rebuild, so the one-second refresh does not rebuild an unchanged
    // page.
    if (shown_ == now)
        return;
    shown_ = std::move(now);
    build();
}

void WelcomeView::build() {
    // A button of the old page may be what asked for the new one.
    if (page_) {
        page_->hide();
        // deleteLater waits for the event loop, so the clicked button is not destroyed while its
        // signal is still being delivered. Hiding the page first keeps it off screen in the
        // meantime.
        page_->deleteLater();
    }
    // The row and skip pointers refer to the old page; addFooter replaces main_.
    checkRows_.clear();
    skip_ = nullptr;
    page_ = new QWidget(this);
    auto* page = new QVBoxLayout(page_);
    page->setContentsMargins(24, 24, 24, 24);
    page->setSpacing(16);
    switch (model_.page()) {
    case WelcomeModel::Page::permission:
        addPermissionPage(page);
        break;
    case WelcomeModel::Page::macOS:
        addMacOSPage(page);
        break;
    case WelcomeModel::Page::presets:
        addPresetsPage(page);
        break;
    case WelcomeModel::Page::keys:
        addKeysPage(page);
        break;
    }
    addFooter(page);
    // The constructor gave this widget a QVBoxLayout, so this cast holds.
    static_cast<QVBoxLayout*>(layout())->addWidget(page_);
    page_->show();
}

void WelcomeView::addPermissionPage(QVBoxLayout* page) {
    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    auto* icon = new QLabel;
    icon->setPixmap(symbolPixmap("square.grid.2x2", accent(), 56));
    icon->setAccessibleName("Quillmere");
    header->addWidget(icon);
    header->addWidget(titleLabel("Welcome to Quillmere"), 1);
    page->addLayout(header);
    auto* intro = new QLabel("Quillmere tiles your windows on macOS's own Spaces, and moves them between Spaces with "
                             "the keyboard and mouse.");
    intro->setWordWrap(true);
    page->addWidget(intro);
    page->addWidget(secondaryText("To move and resize other apps' windows it needs Accessibility permission. It "
                                  "reads each window's title, position and size, never what's in it unless you turn "
                                  "on window previews in Settings."));
    const bool trusted = model_.trusted();
    auto* status = new QHBoxLayout;
    status->addWidget(trusted ? symbolLabel("checkmark.circle.fill", green, 16, "On")
                              : symbolLabel("hourglass", secondary(), 16, "Waiting"));
    auto* statusText = new QLabel(qText(accessibilityStatusText(trusted)));
    statusText->setObjectName("accessibilityStatus");
    status->addWidget(statusText, 1);
    page->addLayout(status);
    // The hint shows only while untrusted. When a refresh sees the permission granted, the
    // snapshot's trust changes and the page is rebuilt without the hint and with the granted mark.
    if (!trusted) {
        auto* hint = captionLabel("Click the button, then turn on Quillmere in the list that opens. This window "
                                  "notices when you do.");
        hint->setObjectName("permissionHint");
        page->addWidget(hint);
    }
    page->addStretch();
}

void WelcomeView::addMacOSPage(QVBoxLayout* page) {
    const SetupPageTexts texts = setupPageTexts(model_.checksWindowManager());
    page->addWidget(heading(qText(texts.heading), "gearshape.2"));
    page->addWidget(secondaryText(qText(texts.introduction)));
    QVBoxLayout* list = scrolledList(page, 10);
    // Each row opens settings through openSettings_, so opening one from here counts as answering
    // the guide.
    for (const SetupCheck& check : model_.checks()) {
        checkRows_.push_back(new SetupCheckRow(check, openSettings_));
        list->addWidget(checkRows_.back());
    }
    list->addStretch();
}

QWidget* WelcomeView::presetRow(const std::optional<KeyPreset>& preset, const QString& title, const QString& detail,
                                const QString& warning) {
    // Rows are told apart by preset id, and an empty preset (the Quillmere row) matches only
    // another empty one.
    const auto id = [](const std::optional<KeyPreset>& chosen) {
        return chosen ? std::optional(chosen->id) : std::nullopt;
    };
    const bool selected = id(model_.preset()) == id(preset);
    auto* row = new QPushButton;
    row->setObjectName(title);
    row->setFlat(true);
    row->setCheckable(true);
    row->setChecked(selected);
    row->setAccessibleName(title);
    // A selected row is tinted with the accent colour at low opacity; the other rows get a faint
    // grey.
    row->setStyleSheet(QString("QPushButton { text-align: left; border-radius: 10px; padding: 10px; background: %1; }")
                           .arg(selected ? QString("rgba(%1, %2, %3, 31)")
                                               .arg(accent().red())
                                               .arg(accent().green())
                                               .arg(accent().blue())
                                         : QString("rgba(128, 128, 128, 20)")));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(10);
    layout->addWidget(selected ? symbolLabel("largecircle.fill.circle", accent(), 16, "Selected")
                               : symbolLabel("circle", secondary(), 16, "Not selected"),
                      0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* name = new QLabel(title);
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    texts->addWidget(name);
    texts->addWidget(captionLabel(detail));
    if (!warning.isEmpty()) {
        QLabel* taken = captionLabel("⚠︎ " + warning);
        taken->setObjectName("takenKeys");
        texts->addWidget(taken);
    }
    layout->addLayout(texts, 1);
    // The labels let clicks pass through to the button beneath them.
    for (QLabel* label : row->findChildren<QLabel*>())
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Keeps the button at least as tall as the texts laid out inside it.
    row->setMinimumHeight(layout->sizeHint().height());
    // The preset is copied into the lambda. Choosing it notifies the model, whose change reloads
    // the view and rebuilds the page with the new row selected.
    QObject::connect(row, &QPushButton::clicked, this, [this, preset] { model_.choosePreset(preset); });
    return row;
}

void WelcomeView::addPresetsPage(QVBoxLayout* page) {
    // The Command sign belongs to a Mac's keyboard; a Linux desktop's has none.
    page->addWidget(heading("Choose your shortcuts", DesktopText{"command", "keyboard"}.in(model_.words())));
    page->addWidget(secondaryText("Coming from another window manager? Start from its shortcuts. Quillmere's own fill "
                                  "in everything it doesn't have. You can switch any time in Settings › Keys."));
    QVBoxLayout* list = scrolledList(page, 6);
    // Each note goes through withChordNames, using the desktop's words, before it is displayed.
    const auto named = [this](std::string_view text) {
        return QString::fromStdString(withChordNames(text, model_.words()));
    };
    // The first row is Quillmere's own bindings, given as the empty preset, with no taken-chord
    // warning.
    list->addWidget(presetRow(std::nullopt, "Quillmere", named(quillmereKeys.in(model_.words())), {}));
    for (const KeyPreset& preset : model_.presets())
        list->addWidget(presetRow(preset, QString::fromStdString(preset.name), named(preset.note),
                                  QString::fromStdString(takenSummary(model_.takenChords(preset)))));
    list->addStretch();
}

void WelcomeView::addKeysPage(QVBoxLayout* page) {
    page->addWidget(heading("Five shortcuts to start with", "keyboard"));
    auto* rows = new QVBoxLayout;
    rows->setSpacing(10);
    const Settings settings = model_.settings();
    // build runs only from reload, which sets shown_ first. Its warnings hold one entry per
    // welcome shortcut, so the index below stays in range.
    const std::vector<std::string>& warnings = shown_->warnings;
    for (std::size_t index = 0; index < welcomeShortcuts().size(); ++index) {
        const WelcomeShortcut& shortcut = welcomeShortcuts()[index];
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(qText(shortcut.title.in(model_.words()))));
        row->addStretch();
        if (const std::string& warning = warnings[index]; !warning.empty()) {
            QLabel* mark = symbolLabel("exclamationmark.triangle.fill", QColor(0xff, 0x95, 0x00), 14,
                                       QString::fromStdString(warning));
            mark->setObjectName("keyWarning");
            mark->setToolTip(QString::fromStdString(warning));
            row->addWidget(mark);
        }
        // When shortcutText gives nothing, the row shows noShortcutYet instead of a keycap.
        if (const auto text = settings.shortcutText(shortcut.commands, model_.words()))
            row->addWidget(new Keycap(QString::fromStdString(*text), false));
        else {
            QLabel* none = captionLabel(qText(noShortcutYet));
            none->setWordWrap(false);
            row->addWidget(none);
        }
        rows->addLayout(row);
    }
    page->addLayout(rows);
    page->addWidget(captionLabel(qText(keysPageFooter(model_.words(), model_.trayHelp()))));
    page->addStretch();
}

void WelcomeView::addFooter(QVBoxLayout* page) {
    auto* footer = new QHBoxLayout;
    // Skip closes the guide at once without applying a preset; the last page has no Skip button.
    if (offersSkip(model_.page())) {
        skip_ = new QPushButton("Skip");
        skip_->setToolTip(qText(skipHelp(model_.trusted())));
        QObject::connect(skip_, &QPushButton::clicked, this, [this] { model_.close(); });
        footer->addWidget(skip_);
    }
    footer->addStretch();
    // The title follows the page and the trust, and a press runs the model's next step for the
    // page.
    main_ = new QPushButton(qText(mainButtonTitle(model_.page(), model_.trusted())));
    main_->setDefault(true);
    main_->setAutoDefault(true);
    QObject::connect(main_, &QPushButton::clicked, this, [this] { model_.next(); });
    footer->addWidget(main_);
    page->addLayout(footer);
}

} // namespace quillmere
