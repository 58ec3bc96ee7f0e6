/*
 * A settings panel for one profile's "When applied" options, filled from the WhenApplied texts:
 * Show afterwards, apps not in the profile with a preview, a shortcut, automatic applying with a
 * note, and placement notes, followed by an OpenOnLaunch list. The panel keeps its own copy of the
 * profile. Each control edits a copy of it and saves through the model. When the model reports
 * that profiles changed, followLater_ is scheduled to reload the copy by name and refresh. refresh
 * rebuilds every control from the copy with its signals blocked, and runs at construction and on
 * each show.
 */
#include "profiles/WhenAppliedSection.h"

#include "menubar/PanelColors.h"
#include "profiles/SectionBox.h"
#include "widgets/FocusedWheel.h"
#include "widgets/SwitchRow.h"
#include "widgets/SymbolPixmap.h"

#include <QGridLayout>
#include <QHBoxLayout>

namespace quillmere {

namespace {

QLabel* rowTitle(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

} // namespace

WhenAppliedSection::WhenAppliedSection(SettingsModel& model, ProfilesServices& services, Profile profile, QWidget* parent)
    : QWidget(parent), model_(model), services_(services), profile_(std::move(profile)), followLater_(*this, [this] {
          // Looks up the stored profile with the same name. If none is found, for example after a
          // rename or deletion, the panel keeps its old copy and changes nothing.
          const auto& stored = model_.profiles();
          const auto found = std::find_if(stored.begin(), stored.end(),
                                          [this](const Profile& p) { return p.name == profile_.name; });
          if (found == stored.end())
              return;
          profile_ = *found;
          refresh();
          // OpenOnLaunch holds its own profile copy, so it must be handed the new one as well.
          openOnLaunch_->setProfile(profile_);
      }) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* title = new QLabel("When applied", this);
    QFont font = title->font();
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    column->addWidget(title);
    column->addWidget(grid());
    openOnLaunch_ = new OpenOnLaunch(model_, services_, profile_, this);
    column->addWidget(openOnLaunch_);
    refresh();
    // The observer is registered only after every widget exists, so a notification cannot reach
    // refresh while widgets are still null. Each profiles change only schedules followLater_, so
    // several changes in a row can share one reload.
    observer_ = model_.addObserver([this](SettingsModel::Property property) {
        if (property == SettingsModel::Property::profiles)
            followLater_.schedule();
    });
}

WhenAppliedSection::~WhenAppliedSection() {
    // Without this the model would keep calling into a destroyed section.
    model_.removeObserver(observer_);
}

QWidget* WhenAppliedSection::grid() {
    auto* panel = new SectionBox(this);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(14, 14, 14, 14);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(10);

    show_ = new QComboBox(panel);
    FocusedWheel::install(*show_);
    show_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    connect(show_, &QComboBox::activated, this, [this](int index) {
        Profile copy = profile_;
        const QVariant value = show_->itemData(index);
        copy.show = value.isValid() ? std::optional<std::int64_t>(value.toLongLong()) : std::nullopt;
        save(copy);
    });
    grid->addWidget(rowTitle("Show afterwards", panel), 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(show_, 0, 1, Qt::AlignLeft);

    auto* unlistedColumn = new QVBoxLayout;
    unlistedColumn->setSpacing(4);
    unlisted_ = new QComboBox(panel);
    FocusedWheel::install(*unlisted_);
    const std::string_view hide = WhenApplied::hideChoice.in(model_.words());
    // The items follow the order of Unlisted (leave, hide, quit), so the combo box index is cast
    // straight to the enum below.
    unlisted_->addItems({"Leave running", QString::fromUtf8(hide.data(), static_cast<qsizetype>(hide.size())),
                         "Quit (asks first)"});
    unlisted_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    connect(unlisted_, &QComboBox::activated, this, [this](int index) {
        save(WhenApplied::choosingUnlisted(profile_, static_cast<WhenApplied::Unlisted>(index)));
    });
    unlistedColumn->addWidget(unlisted_, 0, Qt::AlignLeft);
    preview_ = captionLabel("", panel);
    unlistedColumn->addWidget(preview_);
    grid->addWidget(rowTitle("Apps not in the profile", panel), 1, 0, Qt::AlignLeft | Qt::AlignTop);
    grid->addLayout(unlistedColumn, 1, 1);

    // The shortcut is bound to the command "load" followed by the profile's name as it is at
    // construction.
    shortcut_ = new ProfileShortcut(model_, "load " + profile_.name, panel);
    grid->addWidget(rowTitle("Shortcut", panel), 2, 0, Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(shortcut_, 2, 1);

    auto* autoColumn = new QVBoxLayout;
    autoColumn->setSpacing(4);
    autoApply_ = new QCheckBox("When these displays are connected", panel);
    // Uses clicked rather than toggled so that refresh's setChecked never saves a change.
    connect(autoApply_, &QCheckBox::clicked, this, [this](bool on) {
        save(WhenApplied::switchingAutoApply(profile_, on, services_.desktops()));
    });
    autoColumn->addWidget(autoApply_);
    autoApplyNote_ = captionLabel("", panel);
    autoColumn->addWidget(autoApplyNote_);
    grid->addWidget(rowTitle("Apply automatically", panel), 3, 0, Qt::AlignLeft | Qt::AlignTop);
    grid->addLayout(autoColumn, 3, 1);

    notes_ = new QWidget(panel);
    auto* notes = new QVBoxLayout(notes_);
    notes->setContentsMargins(0, 0, 0, 0);
    notes->setSpacing(2);
    grid->addWidget(rowTitle("On the displays now", panel), 4, 0, Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(notes_, 4, 1);
    // Only the value column stretches, so the titles keep their natural width.
    grid->setColumnStretch(1, 1);
    return panel;
}

void WhenAppliedSection::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The previews read the running apps and the displays afresh.
    refresh();
}

void WhenAppliedSection::refresh() {
    // The blockers keep the controls' signals away from the save handlers while refresh rebuilds
    // and resets them.
    const QSignalBlocker blockShow(show_);
    show_->clear();
    for (const auto& [text, value] : WhenApplied::showChoices(model_.spaceCount()))
        show_->addItem(QString::fromStdString(text), value ? QVariant::fromValue<qlonglong>(*value) : QVariant());
    const int shown = profile_.show ? show_->findData(QVariant::fromValue<qlonglong>(*profile_.show)) : 0;
    show_->setCurrentIndex(shown < 0 ? 0 : shown);

    const QSignalBlocker blockUnlisted(unlisted_);
    const auto choice = WhenApplied::unlisted(profile_);
    unlisted_->setCurrentIndex(static_cast<int>(choice));
    // The preview appears only for hide and quit. It is recomputed from the apps running now.
    preview_->setVisible(choice != WhenApplied::Unlisted::leave);
    if (choice != WhenApplied::Unlisted::leave)
        preview_->setText(QString::fromStdString(WhenApplied::unlistedPreview(
            services_.unlistedApps(profile_), profile_.quitUnlisted.value_or(false), model_.words())));

    const QSignalBlocker blockAuto(autoApply_);
    autoApply_->setChecked(profile_.autoApply.value_or(false));
    autoApplyNote_->setText(QString::fromStdString(WhenApplied::autoApplyNote(profile_, model_.words())));

    // Removes the previous notes and deletes each row widget together with its layout item before
    // the notes are rebuilt.
    while (QLayoutItem* item = notes_->layout()->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const auto& note : WhenApplied::placementNotes(profile_, services_.desktops(), model_.words())) {
        // Problems are drawn in orange, and other notes in the palette's secondary colour.
        const QColor colour = note.problem ? PanelColors::orange() : PanelColors::secondary(palette());
        auto* row = new QWidget(notes_);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(4);
        line->addWidget(symbolLabel(note.symbol, colour, 12, note.problem ? "Problem" : "Note", row), 0, Qt::AlignTop);
        auto* text = captionLabel(QString::fromStdString(note.text), row);
        QPalette palette = text->palette();
        // The caption label draws its text in the PlaceholderText role, so that role carries the
        // note's colour.
        palette.setColor(QPalette::PlaceholderText, colour);
        text->setPalette(palette);
        // The object name lets placementNotes find these labels again.
        text->setObjectName("placementNote");
        line->addWidget(text, 1);
        notes_->layout()->addWidget(row);
    }
}

QStringList WhenAppliedSection::placementNotes() const {
    // Returns the notes' texts in the order findChildren gives the labels.
    QStringList texts;
    for (const QLabel* label : notes_->findChildren<QLabel*>("placementNote"))
        texts << label->text();
    return texts;
}

void WhenAppliedSection::save(const Profile& profile) {
    model_.update(profile, "Change Profile");
}

} // namespace quillmere
