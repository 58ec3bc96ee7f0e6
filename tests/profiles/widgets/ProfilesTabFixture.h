/*
 * Fixture for the Profiles tab. It sits on the settings model fixture and adds two installed apps,
 * an empty app folder, icon and symbol sources, and a file opener that only records paths into
 * `opened`. `open()` builds and shows a new tab over the model. `store` and `breakFile` write into
 * the profiles folder and refresh the model, so an open tab sees their results. The remaining
 * helpers read the sidebar list, find menu actions, and drain events after a user action.
 */
#pragma once

#include "platform/qt/Symbols.h"
#include "profiles/ProfilesTab.h"
#include "support/SettingsModelFixture.h"
#include "support/TemporaryDirectory.h"

#include <QApplication>
#include <QTest>
#include <algorithm>
#include <memory>

namespace quillmere {

// Always reports the fixed `apps` list.
struct ListedApps final : InstalledApplications {
    std::vector<InstalledApplication> apps{{"com.apple.Safari", "Safari"}, {"com.apple.mail", "Mail"}};
    std::vector<InstalledApplication> installedApplications() override { return apps; }
};

// The content of the Profiles window over the settings model of the laptop with three Desktops, its
// profiles in a temporary folder, with Safari and Mail installed; opening a file is only noted.
class ProfilesTabTest : public SettingsModelTest {
  protected:
    // `besideWindowManager`: on X11.
    explicit ProfilesTabTest(bool besideWindowManager = false) : SettingsModelTest(besideWindowManager) {}
    // The tab is reset in the destructor body, so it is destroyed before any member or the base's
    // model that it refers to.
    ~ProfilesTabTest() override { tab.reset(); }

    // The tab, shown, for the profiles stored so far.
    ProfilesTab& open() {
        // Each call replaces any earlier tab.
        tab = std::make_unique<ProfilesTab>(*model, ProfilesServices{.apps = apps,
                                                                     .icons = icons,
                                                                     .displays = managed.desktop,
                                                                     .symbols = symbols,
                                                                     .folder = managed.profiles.directory(),
                                                                     .open = [this](const std::filesystem::path& file) {
                                                                         opened.push_back(file);
                                                                     }});
        // A fixed size keeps the layout the same from run to run.
        tab->resize(900, 660);
        tab->show();
        settle();
        return *tab;
    }

    void store(const Profile& profile) {
        // `save` returns nothing on success. A failed save stops this helper before `refresh`
        // runs.
        ASSERT_EQ(managed.profiles.save(profile), std::nullopt);
        model->refresh();
    }
    std::optional<Profile> stored(const std::string& name) const {
        const auto& profiles = model->profiles();
        // Finds the first profile with that name. A copy is returned, so later edits to the model
        // do not change it.
        const auto found = std::ranges::find(profiles, name, &Profile::name);
        return found != profiles.end() ? std::optional(*found) : std::nullopt;
    }
    // A profile file that does not decode.
    std::filesystem::path breakFile(const std::string& fileName) {
        std::filesystem::create_directories(managed.profiles.directory());
        const auto file = managed.profiles.directory() / fileName;
        files::write(file, "{ not json");
        model->refresh();
        return file;
    }

    // What the window does once the handler of the user's action has returned.
    static void settle() {
        // Each round processes pending events and then deletes objects queued with `deleteLater`.
        // Three rounds also cover events posted while earlier ones were handled, so a closed sheet
        // is gone before the next check.
        for (int turn = 0; turn < 3; ++turn) {
            QApplication::processEvents();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    std::vector<std::string> listed() const {
        std::vector<std::string> names;
        QListWidget& list = tab->sidebar().list();
        for (int row = 0; row < list.count(); ++row)
            names.push_back(list.item(row)->data(Qt::UserRole).toString().toStdString());
        return names;
    }
    std::vector<std::string> highlighted() const {
        std::vector<std::string> names;
        for (const QListWidgetItem* item : tab->sidebar().list().selectedItems())
            names.push_back(item->data(Qt::UserRole).toString().toStdString());
        return names;
    }

    // The menu's action of that text.
    static QAction& action(QMenu& menu, const QString& text) {
        const auto actions = menu.actions();
        const auto found = std::ranges::find_if(actions, [&](QAction* item) { return item->text() == text; });
        // A missing action is reported together with the text that was sought.
        EXPECT_NE(found, actions.end()) << text.toStdString();
        return **found;
    }

    ListedApps installed;
    TemporaryDirectory noFolders;
    // Members are built in declaration order, so `installed` and `noFolders` must come before
    // `apps`, and `apps` before `icons`, whose lambda calls it.
    InstalledApps apps{installed, managed.desktop, {{noFolders.path()}, "C"}};
    AppIcons icons{[this](std::string_view name) { return apps.iconName(name); }};
    DrawnSymbolImages symbols;
    std::vector<std::filesystem::path> opened;
    std::unique_ptr<ProfilesTab> tab;
};

} // namespace quillmere
