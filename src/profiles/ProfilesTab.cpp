/*
 * The Profiles tab: an error banner on top, and below it the sidebar, a vertical line, and either
 * an empty-state panel or a ProfileDetail for the selected profile. An observer on the model
 * schedules reload for the properties the tab shows. reload syncs the banner with the model's
 * action error, hands the selected name to the sidebar, and keeps, updates, replaces or removes
 * the detail pane to match.
 */
#include "profiles/ProfilesTab.h"

#include "platform/qt/QtText.h"

#include <QFrame>
#include <QVBoxLayout>
#include <algorithm>

namespace quillmere {

// Prefers the model's selected name; a name with no matching profile, or no selection at all,
// falls back to the first profile, and an empty list gives null.
const Profile* selectedProfile(const SettingsModel& model) {
    const auto& profiles = model.profiles();
    if (const auto& name = model.selectedProfile()) {
        const auto found = std::ranges::find(profiles, *name, &Profile::name);
        if (found != profiles.end())
            return &*found;
    }
    return profiles.empty() ? nullptr : &profiles.front();
}

// The empty state offers the same two actions as the sidebar's add menu, with its description
// picked by model.words().
ProfilesTab::ProfilesTab(SettingsModel& model, ProfilesServices services, QWidget* parent)
    : QWidget(parent), model_(model), services_(std::move(services)), actionBanner_(new ErrorBanner("", {}, this)),
      sidebar_(new ProfileSidebar(model, services_, this)), sides_(new QHBoxLayout),
      empty_(new EmptyState("rectangle.3.group", "No profiles yet",
                            qText(DesktopText{"Create one, or capture how your Spaces look right now.",
                                              "Create one, or capture how your Desktops look right now."}
                                      .in(model.words())),
                            {{"New Profile", [this] { model_.newProfile(); }},
                             {"Capture Current Layout", [this] { model_.captureNew(); }}},
                            this)),
      reloadLater_(*this, [this] { reload(); }) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The Settings window's panes, which show this too, may all be closed.
    column->addWidget(actionBanner_);
    sides_->setSpacing(0);
    sides_->addWidget(sidebar_);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    sides_->addWidget(line);
    sides_->addWidget(empty_, 1);
    column->addLayout(sides_, 1);

    // Only the listed properties cause a reload, and each one schedules it rather than running it
    // inside the notification; every other property is ignored.
    observer_ = model_.addObserver([this](SettingsModel::Property property) {
        using Property = SettingsModel::Property;
        switch (property) {
        case Property::settings:
        case Property::profiles:
        case Property::profileProblems:
        case Property::actionError:
        case Property::spaceCount:
        case Property::selectedProfile:
            reloadLater_.schedule();
            break;
        default:
            break;
        }
    });
    reload();
}

// Unregisters the observer added in the constructor, so the model does not call back into a
// destroyed tab.
ProfilesTab::~ProfilesTab() { model_.removeObserver(observer_); }

void ProfilesTab::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Asks the model to refresh previews each time the tab is shown.
    model_.refreshPreviews();
}

void ProfilesTab::reload() {
    const auto& actionError = model_.actionError();
    // The banner shows the error text, and is hidden when there is no error.
    actionBanner_->setMessage(QString::fromStdString(actionError.value_or("")));
    actionBanner_->setVisible(actionError.has_value());

    const Profile* selected = selectedProfile(model_);
    sidebar_->reload(selected ? std::optional(selected->name) : std::nullopt);
    // The pane is dropped when nothing is selected or when it shows a different name; deleteLater
    // because this may run from one of its own handlers.
    if (detail_ && (!selected || detail_->name() != selected->name)) {
        detail_->hide();
        detail_->deleteLater();
        detail_ = nullptr;
    }
    // The same profile keeps its pane and only receives the new data; otherwise a new pane is
    // appended to the row with stretch 1.
    if (selected && detail_) {
        detail_->setProfile(*selected);
    } else if (selected) {
        detail_ = new ProfileDetail(model_, services_, *selected, this);
        sides_->addWidget(detail_, 1);
    }
    // The empty state and the detail pane take turns: the empty state shows only when no profile
    // is selected.
    empty_->setVisible(!selected);
}

} // namespace quillmere
