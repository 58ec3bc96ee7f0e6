/*
 * Builds the Rules pane from four sections: always-float apps, float-by-title rules,
 * app-to-Desktop rules and full-screen apps. Each section lists rule rows above an entry row that
 * has its own notes and Add button. Every add, remove or picker change goes through edit, which
 * changes a copy of the model's settings and saves it under an action name. Model changes to
 * settings, Desktop count or window titles, as well as reload, schedule sync through sync_. sync
 * refreshes the introduction, the new-rule Desktop picker, every rule row and the entry states.
 * updateEntries runs on every edit of an entry field.
 */
#include "settings/RulesPane.h"

#include "core/Trimming.h"
#include "settings/RestoreDefaultsBar.h"
#include "settings/RuleEdits.h"
#include "settings/RuleTexts.h"
#include "widgets/FocusedWheel.h"
#include "widgets/SwitchRow.h"
#include "widgets/SymbolPixmap.h"

#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QToolButton>

namespace quillmere {

namespace {

QString qtText(const std::string& text) {
    return QString::fromStdString(text);
}

std::string typed(const QLineEdit& field) {
    return field.text().toStdString();
}

// Blank means nothing remains after trimming spaces and tabs, the same test nameNote uses to
// return no note.
bool blank(const QLineEdit& field) {
    return trimmingSpacesAndTabs(typed(field)).empty();
}

// Rows are deleted later rather than now because a rebuild may start from a click on one of their
// own Remove buttons. Hiding them first takes them off screen at once.
void clearRows(QWidget& rows) {
    for (QWidget* row : rows.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        row->hide();
        row->deleteLater();
    }
}

// Shows the note, or hides the view when there is none.
void showNote(FieldNote& view, const std::optional<NameNote>& note) {
    if (note)
        view.show(qtText(note->text), note->blocks);
    else
        view.hide();
}

// A Mac's Finder and its full-screen Spaces; a Linux desktop's file manager and full screen in place.
constexpr DesktopText titlesFooter{
    "For apps where only some windows should float, like Finder's copy and info windows. The title is a "
    "regular expression and floats the window if it matches anywhere in the title.",
    "For apps where only some windows should float, like a file manager's copy and properties windows. The "
    "title is a regular expression and floats the window if it matches anywhere in the title."};
constexpr DesktopText spaceRule{"Space Rule", "Desktop Rule"};
constexpr DesktopText fullScreenFooter{
    "New windows of these apps go native full screen, after any Space rule above has moved them, so the "
    "full-screen Space sits after that Desktop. Leaving full screen puts the window back in its tile.",
    "New windows of these apps go full screen, after any rule above has moved them to their Desktop. Leaving "
    "full screen puts the window back in its tile."};

} // namespace

// The form scrolls, while the restore bar sits below the scroll area so it stays in view.
RulesPane::RulesPane(SettingsModel& model, InstalledApps& apps, AppIcons& icons, QWidget* parent)
    : SettingsPaneContent(parent), model_(model), apps_(apps), icons_(icons) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* formWidget = new QWidget;
    auto* form = new QVBoxLayout(formWidget);
    form->setContentsMargins(20, 12, 20, 12);
    scroll->setWidget(formWidget);
    column->addWidget(scroll, 1);
    column->addWidget(restoreDefaultsBar([this] { model_.restoreDefaults(SettingsModel::Pane::rules); }, this));

    introduction_ = new QLabel(formWidget);
    introduction_->setWordWrap(true);
    introduction_->setForegroundRole(QPalette::PlaceholderText);
    form->addWidget(introduction_);

    Section floats = section(*form, "Always float",
                             "These apps' windows are never tiled: they keep their own size and position and stay on "
                             "top of tiled windows when you hover. Good for utilities, calculators and settings "
                             "windows.");
    floatRows_ = floats.rows;
    // The float and full-screen sections share nameEntry. The title section needs a second field,
    // so it builds its entry row by hand.
    const NameEntry floatEntry = nameEntry(floats, nullptr, addFloatApp, "Add Float Rule");
    newFloat_ = floatEntry.field;
    addFloat_ = floatEntry.add;
    floatNote_ = floatEntry.note;

    // said picks a text's Mac or Linux wording from the model's current words.
    const auto said = [this](const DesktopText& text) { return qtText(std::string(text.in(model_.words()))); };
    Section titles = section(*form, "Float windows whose title matches", said(titlesFooter));
    titleRows_ = titles.rows;
    auto* titleEntry = new QHBoxLayout;
    newTitleApp_ = appField(formWidget);
    titleEntry->addWidget(newTitleApp_, 1);
    newTitle_ = new QLineEdit(formWidget);
    newTitle_->setAccessibleName("Title");
    newTitle_->setPlaceholderText("Title contains, e.g. Info|Copy");
    newTitle_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    QObject::connect(newTitle_, &QLineEdit::textChanged, this, [this] { updateEntries(); });
    titleEntry->addWidget(newTitle_, 1);
    // The app and pattern are captured before the fields are cleared. Clearing fires textChanged,
    // which refreshes the notes and Add buttons.
    addTitle_ = addButton(formWidget, [this] {
        edit([app = typed(newTitleApp_->field()),
              pattern = typed(*newTitle_)](Settings& settings) { addTitleRule(settings, app, pattern); },
             "Add Title Rule");
        newTitleApp_->field().clear();
        newTitle_->clear();
    });
    titleEntry->addWidget(addTitle_);
    // A section's layout starts with the rows widget at 0 and the footer at 1. Inserting at 1, 2
    // and 3 puts the entry and both notes between them.
    titles.layout->insertLayout(1, titleEntry);
    titleNote_ = new FieldNote(formWidget);
    titles.layout->insertWidget(2, titleNote_);
    titleAppNote_ = new FieldNote(formWidget);
    titles.layout->insertWidget(3, titleAppNote_);

    Section spaces = section(*form, said({"Send new windows to a Space", "Send new windows to a Desktop"}), "");
    spaceRows_ = spaces.rows;
    newSpace_ = new QComboBox(formWidget);
    FocusedWheel::install(*newSpace_);
    newSpace_->setFixedWidth(120);
    // Only activated, a user's choice, updates chosenSpace_. The programmatic setCurrentIndex in
    // fillSpacePicker leaves it alone, so the pick survives each refill.
    QObject::connect(newSpace_, &QComboBox::activated, this,
                     [this](int index) { chosenSpace_ = newSpace_->itemData(index).toLongLong(); });
    // chosenSpace_ is read when Add is clicked, not when the entry is built.
    const NameEntry spaceEntry = nameEntry(
        spaces, newSpace_,
        [this](Settings& settings, std::string_view text) { addSpaceRule(settings, text, chosenSpace_); },
        "Add " + std::string(spaceRule.in(model_.words())));
    newApp_ = spaceEntry.field;
    addSpace_ = spaceEntry.add;
    spaceNote_ = spaceEntry.note;
    // The footer is the section layout's last item, because nameEntry inserted its row and note
    // before it. rebuildRows rewrites its text.
    spaceFooter_ = static_cast<QLabel*>(spaces.layout->itemAt(spaces.layout->count() - 1)->widget());

    Section fullScreen = section(*form, "Open full screen", said(fullScreenFooter));
    fullScreenRows_ = fullScreen.rows;
    const NameEntry fullScreenEntry = nameEntry(fullScreen, nullptr, addFullScreenApp, "Add Full Screen Rule");
    newFullScreen_ = fullScreenEntry.field;
    addFullScreen_ = fullScreenEntry.add;
    fullScreenNote_ = fullScreenEntry.note;
    form->addStretch();

    // Changes to other model properties leave this pane untouched.
    observer_ = model_.addObserver([this](SettingsModel::Property property) {
        using Property = SettingsModel::Property;
        if (property == Property::settings || property == Property::spaceCount || property == Property::windowTitles)
            sync_.schedule();
    });
    // The first sync runs directly, not through the scheduler, so the pane is filled as soon as it
    // is built.
    sync();
}

// Removing the observer matters because its lambda captures this.
RulesPane::~RulesPane() { model_.removeObserver(observer_); }

RulesPane::Section RulesPane::section(QVBoxLayout& form, const QString& header, const QString& footer) {
    auto* box = new QGroupBox(header);
    auto* layout = new QVBoxLayout(box);
    auto* rows = new QWidget(box);
    auto* rowColumn = new QVBoxLayout(rows);
    rowColumn->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(rows);
    layout->addWidget(captionLabel(footer, box));
    form.addWidget(box);
    return {layout, rows};
}

// Every text change re-runs updateEntries. The field's lambdas query apps_ for running apps and
// names each time they are called.
AppField* RulesPane::appField(QWidget* parent) {
    auto* field = new AppField(
        icons_, [this] { return apps_.runningApps(); },
        [this]() -> const std::vector<std::string>& { return apps_.names(); }, parent);
    QObject::connect(&field->field(), &QLineEdit::textChanged, this, [this] { updateEntries(); });
    return field;
}

// middle, when given, sits between the name field and the Add button, as the Desktop picker does.
RulesPane::NameEntry RulesPane::nameEntry(const Section& section, QWidget* middle,
                                          std::function<void(Settings&, std::string_view)> add,
                                          const std::string& action) {
    auto* row = new QHBoxLayout;
    AppField* field = appField(section.rows->parentWidget());
    row->addWidget(field, 1);
    if (middle)
        row->addWidget(middle);
    // add is moved into the click handler. The inner lambda borrows it by reference, which holds
    // because edit calls the change before returning.
    QPushButton* button = addButton(section.rows->parentWidget(), [this, field, add = std::move(add), action] {
        edit([text = typed(field->field()), &add](Settings& settings) { add(settings, text); }, action);
        field->field().clear();
    });
    row->addWidget(button);
    section.layout->insertLayout(1, row);
    auto* note = new FieldNote(section.rows->parentWidget());
    section.layout->insertWidget(2, note);
    return {field, button, note};
}

QPushButton* RulesPane::addButton(QWidget* parent, std::function<void()> add) {
    auto* button = new QPushButton("Add", parent);
    QObject::connect(button, &QPushButton::clicked, this, std::move(add));
    return button;
}

// Callers insert extra widgets into the returned row by layout index, relying on the order: label,
// mark, stretch, Remove button.
QWidget* RulesPane::ruleRow(const std::string& name, const std::string& action,
                            std::function<void(Settings&)> remove) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 2, 0, 2);
    line->addWidget(new AppLabel(icons_, name, row));
    line->addWidget(new UnknownAppMark(apps_.knowsApp(name), unknownAppTooltip(name, model_.words()), row));
    line->addStretch();
    auto* button = new QToolButton(row);
    button->setIcon(QIcon(symbolPixmap("minus.circle", QColor(Qt::red), 14)));
    button->setAutoRaise(true);
    button->setToolTip("Remove");
    button->setAccessibleName("Remove");
    QObject::connect(button, &QToolButton::clicked, this,
                     [this, remove = std::move(remove), action] { edit(remove, action); });
    line->addWidget(button);
    return row;
}

// Lists Desktops 1 through spaceCount, with at least one, so a count of 0 still gives "Desktop 1".
// A shown value not in the list leaves no current item, because findData returns -1.
void RulesPane::fillSpacePicker(QComboBox& picker, std::int64_t shown) const {
    picker.clear();
    for (int space = 1; space <= std::max(1, model_.spaceCount()); ++space)
        picker.addItem("Desktop " + QString::number(space), QVariant::fromValue<qlonglong>(space));
    picker.setCurrentIndex(picker.findData(QVariant::fromValue<qlonglong>(shown)));
}

// The change runs on a copy, and the whole copy then replaces the model's settings before saving.
void RulesPane::edit(const std::function<void(Settings&)>& change, const std::string& action) {
    Settings settings = model_.settings();
    change(settings);
    model_.setSettings(std::move(settings));
    model_.save(action);
}

// Converts the model's window titles into (app, title) pairs, the form passed to
// TitleRule::matches here.
std::vector<std::pair<std::string, std::string>> RulesPane::windows() const {
    std::vector<std::pair<std::string, std::string>> windows;
    for (const auto& window : model_.windowTitles())
        windows.emplace_back(window.app, window.title);
    return windows;
}

void RulesPane::reload() {
    sync_.schedule();
}

void RulesPane::sync() {
    introduction_->setText(qtText(rulesIntroduction(model_.settings(), model_.words())));
    // chosenSpace_ goes through clampedSpace with the current count before the picker is refilled
    // and set to it.
    chosenSpace_ = clampedSpace(chosenSpace_, model_.spaceCount());
    fillSpacePicker(*newSpace_, chosenSpace_);
    rebuildRows();
    updateEntries();
}

void RulesPane::rebuildRows() {
    const Settings& settings = model_.settings();
    clearRows(*floatRows_);
    for (const auto& name : settings.floatApps)
        floatRows_->layout()->addWidget(
            ruleRow(name, "Remove Float Rule", [name](Settings& edited) { removeFloatApp(edited, name); }));

    clearRows(*titleRows_);
    const auto windows = this->windows();
    // Title rules are removed by index, so each row's remove captures its position in floatTitles
    // as of this rebuild.
    for (std::size_t index = 0; index < settings.floatTitles.size(); ++index) {
        const TitleRule& rule = settings.floatTitles[index];
        QWidget* row = ruleRow(rule.app, "Remove Title Rule",
                               [index](Settings& edited) { removeTitleRule(edited, index); });
        auto* line = static_cast<QHBoxLayout*>(row->layout());
        auto* pattern = new QLabel(qtText(rule.title), row);
        pattern->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        pattern->setForegroundRole(QPalette::PlaceholderText);
        // The pattern goes at index 2, after the app label and mark. The match count goes just
        // before the Remove button.
        line->insertWidget(2, pattern);
        line->insertWidget(line->count() - 1, captionLabel(qtText(matchText(rule.matches(windows))), row));
        titleRows_->layout()->addWidget(row);
    }

    clearRows(*spaceRows_);
    // Only the rules shownSpaceRules returns get rows. The footer's hiddenNote reports how many
    // others are kept.
    for (const auto& [name, space] : shownSpaceRules(settings, model_.spaceCount())) {
        QWidget* row = ruleRow(name, "Remove " + std::string(spaceRule.in(model_.words())),
                               [name](Settings& edited) { removeSpaceRule(edited, name); });
        auto* picker = new QComboBox(row);
        FocusedWheel::install(*picker);
        picker->setFixedWidth(120);
        fillSpacePicker(*picker, space);
        // A picker change writes the app's Desktop straight into appSpaces and saves it as "Change
        // Setting".
        QObject::connect(picker, &QComboBox::activated, this, [this, picker, name](int index) {
            const std::int64_t chosen = picker->itemData(index).toLongLong();
            edit([name, chosen](Settings& edited) { edited.appSpaces[name] = chosen; }, "Change Setting");
        });
        auto* line = static_cast<QHBoxLayout*>(row->layout());
        line->insertWidget(line->count() - 1, picker);
        spaceRows_->layout()->addWidget(row);
    }
    spaceFooter_->setText(
        qtText(std::string(DesktopText{"When one of these apps opens a new window, Quillmere moves it to its Space. ",
                                   "When one of these apps opens a new window, Quillmere moves it to its Desktop. "}
                           .in(model_.words()))) +
        "Windows that are already open stay where they are; use a profile to rearrange those. Whether you follow "
        "the window is set in General → Follow when routed by a rule." +
        qtText(hiddenNote(hiddenSpaceRuleCount(settings, model_.spaceCount()), model_.spaceCount(), model_.words())));

    clearRows(*fullScreenRows_);
    for (const auto& name : sortedFullScreenApps(settings))
        fullScreenRows_->layout()->addWidget(ruleRow(
            name, "Remove Full Screen Rule", [name](Settings& edited) { removeFullScreenApp(edited, name); }));
}

// Recomputes every entry's notes and Add button state from the current text and settings.
void RulesPane::updateEntries() {
    const Settings& settings = model_.settings();
    const auto knows = [this](std::string_view name) { return apps_.knowsApp(name); };

    const auto floatNote = nameNote(typed(newFloat_->field()), settings.floatApps, knows, model_.words());
    showNote(*floatNote_, floatNote);
    // Add needs non-blank text and no blocking note. An unknown-app warning alone leaves it
    // enabled.
    addFloat_->setEnabled(!blank(newFloat_->field()) && !(floatNote && floatNote->blocks));

    const std::string pattern = typed(*newTitle_);
    // An empty pattern skips validation. Otherwise any text from TitleRule::problem is shown as a
    // blocking note and disables Add.
    const auto problem = pattern.empty() ? std::nullopt : TitleRule::problem(pattern);
    if (problem)
        titleNote_->show(qtText(std::string(*problem)), true);
    else if (!pattern.empty() && !newTitleApp_->field().text().isEmpty())
        titleNote_->show(qtText("This rule " +
                            matchText(TitleRule{std::string(trimmingSpacesAndTabs(typed(newTitleApp_->field()))), pattern}
                                          .matches(windows())) +
                            "."),
                         false, true);
    else
        titleNote_->hide();
    // The title app is checked against an empty list, so duplicates never block and one app may
    // get several title rules.
    showNote(*titleAppNote_, nameNote(typed(newTitleApp_->field()), {}, knows, model_.words()));
    addTitle_->setEnabled(!blank(newTitleApp_->field()) && !pattern.empty() && !problem);

    const auto spaceNote = nameNote(typed(newApp_->field()), spaceRuleNames(settings), knows, model_.words());
    showNote(*spaceNote_, spaceNote);
    addSpace_->setEnabled(!blank(newApp_->field()) && !(spaceNote && spaceNote->blocks));

    // A missing fullScreenApps list counts as empty for the duplicate check.
    const auto fullScreenNote =
        nameNote(typed(newFullScreen_->field()), settings.fullScreenApps.value_or(std::vector<std::string>{}),
                 knows, model_.words());
    showNote(*fullScreenNote_, fullScreenNote);
    addFullScreen_->setEnabled(!blank(newFullScreen_->field()) && !(fullScreenNote && fullScreenNote->blocks));
}

} // namespace quillmere
