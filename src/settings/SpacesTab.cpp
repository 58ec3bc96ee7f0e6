/*
 * Lists one row per Desktop, each with a label field and a layout picker, above a box that opens
 * the Profiles window. reload adds or removes rows to match listedDesktops and copies the model's
 * values into them; it runs at construction and on each refresh. A typed label changes the
 * settings at once but is saved only when editing ends or the window deactivates. A layout choice
 * changes and saves together.
 */
#include "settings/SpacesTab.h"

#include "platform/qt/QtText.h"
#include "settings/RestoreDefaultsBar.h"
#include "settings/SpacesTexts.h"
#include "widgets/SwitchRow.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>

namespace quillmere {

// The explanation starts empty; reload fills it.
SpacesTab::SpacesTab(SettingsModel& model) : model_(model), explanation_(captionLabel("")) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->addWidget(explanation_);
    auto* desktops = new QGroupBox;
    rowsLayout_ = new QVBoxLayout(desktops);
    column->addWidget(desktops);

    auto* profiles = new QGroupBox("Profiles");
    auto* profilesRow = new QHBoxLayout(profiles);
    auto* texts = new QVBoxLayout;
    texts->addWidget(new QLabel("Saved arrangements"));
    texts->addWidget(captionLabel(qText(DesktopText{"Capture how your Spaces look, then apply it again in one go: "
                                                    "which apps go on which Desktop and how they're tiled.",
                                                    "Capture how your Desktops look, then apply it again in one go: "
                                                    "which apps go on which Desktop and how they're tiled."}
                                            .in(model_.words()))));
    profilesRow->addLayout(texts, 1);
    auto* edit = new QPushButton("Edit Profiles…");
    // Calls whatever the model's showProfiles holds; the Settings window sets it to open the
    // Profiles window.
    QObject::connect(edit, &QPushButton::clicked, this, [this] { model_.showProfiles(); });
    profilesRow->addWidget(edit, 0, Qt::AlignVCenter);
    column->addWidget(profiles);
    column->addStretch();

    // Restores only the Spaces pane's defaults.
    layOutWithRestoreBar(*this, content, [this] { model_.restoreDefaults(SettingsModel::Pane::spaces); });
    reload();
}

// desktop is 1-based and also keys the space entry that the row edits.
SpacesTab::Row SpacesTab::makeRow(int desktop) {
    auto* widget = new QWidget;
    auto* row = new QHBoxLayout(widget);
    row->setContentsMargins(0, 0, 0, 0);
    auto* name = new QLabel("Desktop " + QString::number(desktop));
    name->setFixedWidth(80);
    row->addWidget(name);
    auto* label = new QLineEdit;
    label->setAccessibleName("Label");
    label->setPlaceholderText("No label");
    row->addWidget(label, 1);
    auto* layout = new LayoutModePicker(model_.words());
    row->addWidget(layout);

    // textEdited fires only on user edits, so reload's setText does not write back. An empty field
    // stores no label at all rather than an empty one.
    QObject::connect(label, &QLineEdit::textEdited, this, [this, desktop](const QString& text) {
        model_.changeSpace(desktop, [&](Settings::SpaceSettings& entry) {
            entry.label = text.isEmpty() ? std::nullopt : std::optional(text.toStdString());
        });
    });
    // Return and leaving the field both end the editing.
    QObject::connect(label, &QLineEdit::editingFinished, this, [this] { saveLabel(); });
    // bsp is stored as no layout, the same value reload shows as bsp, so choosing it clears the
    // entry's layout.
    layout->onChoose = [this, desktop](LayoutMode mode) {
        model_.changeSpace(desktop, [&](Settings::SpaceSettings& entry) {
            entry.layout = mode == LayoutMode::bsp ? std::nullopt : std::optional(mode);
        });
        // Unlike the label, a layout choice is saved at once, under its own undo name.
        model_.save("Change Layout");
    };
    rowsLayout_->addWidget(widget);
    return {widget, label, layout};
}

void SpacesTab::reload() {
    const Settings& settings = model_.settings();
    explanation_->setText(
        QString::fromStdString(spacesExplanation(settings, model_.spaceCount(), model_.words())));
    // With 0 Desktops reported, one row still shows.
    const auto wanted = static_cast<std::size_t>(listedDesktops(model_.spaceCount()));
    while (rows_.size() < wanted)
        rows_.push_back(makeRow(static_cast<int>(rows_.size()) + 1));
    while (rows_.size() > wanted) {
        // A handler of the row may be running.
        rows_.back().widget->hide();
        rows_.back().widget->deleteLater();
        rows_.pop_back();
    }
    for (std::size_t index = 0; index < rows_.size(); ++index) {
        const Settings::SpaceSettings entry = model_.spaceSettings(static_cast<std::int64_t>(index) + 1);
        const QString label = QString::fromStdString(entry.label.value_or(""));
        // Text is set only when it differs, so a field being typed in keeps its cursor.
        if (rows_[index].label->text() != label)
            rows_[index].label->setText(label);
        // An entry without a layout shows as bsp.
        rows_[index].layout->setMode(entry.layout.value_or(LayoutMode::bsp));
    }
}

// Saves when a label field still has the focus as the window deactivates, so the typed label does
// not wait for the editing to end.
void SpacesTab::windowDeactivated() {
    for (const Row& row : rows_)
        if (row.label->hasFocus())
            saveLabel();
}

void SpacesTab::saveLabel() {
    // The undo name follows the desktop's words: Space on a Mac, Desktop on Linux.
    model_.save(std::string(DesktopText{"Change Space Label", "Change Desktop Label"}.in(model_.words())));
}

} // namespace quillmere
