/*
 * Builds the Settings and Profiles windows on first show and drives both over one model. The
 * constructor hands the model callbacks, so each refresh relabels the checks' tab and reloads
 * every pane; the destructor replaces them with no-ops. A tab press runs select, selected and
 * showPane in turn: these record the tab in the model, store it in the defaults when it may be
 * remembered, and fit the fixed-size window to the pane. Activity watches both windows. It
 * refreshes the model on activation, lets panes keep typed text on deactivation, and stops chord
 * recording on close or hide.
 */
#include "settings/SettingsWindow.h"

#include "platform/qt/QtText.h"
#include "platform/qt/Symbols.h"
#include "settings/GeneralTab.h"
#include "settings/KeysPane.h"
#include "settings/MenuBarTab.h"
#include "settings/RulesPane.h"
#include "settings/SettingsPanes.h"
#include "settings/SetupTab.h"
#include "settings/SpacesTab.h"

#include <QActionGroup>
#include <QDesktopServices>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>
#include <sstream>

namespace quillmere {
namespace {

// The defaults key for the tag of the last chosen pane: show reads it, and selected writes it only
// for panes that remembersPane allows.
constexpr std::string_view settingsPaneKey = "settingsPane";
// The defaults key for the Profiles window's frame, kept as the text "x y width height".
constexpr std::string_view profilesFrameKey = "Profiles frame";

// Matches the window's centre to the centre of the primary screen's available area. For example, a
// 1440×900 area centred at (719, 449) and a 620×600 window centred at (309, 299) give a move to
// (410, 150). With no primary screen the window stays put.
void centre(QWidget& window) {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window.move(screen->availableGeometry().center() - window.rect().center());
}

// Returns none when any of the four integers is missing or not a number, or when the width or
// height is not positive, so a damaged value falls back to centring. "100 80 900 660" gives
// 900×660 at (100, 80); "100 80 0 660" gives none.
std::optional<QRect> frameFromText(const std::string& text) {
    std::istringstream stream(text);
    int x = 0, y = 0, width = 0, height = 0;
    if (!(stream >> x >> y >> width >> height) || width <= 0 || height <= 0)
        return std::nullopt;
    return QRect(x, y, width, height);
}

// A frame that lies wholly outside every screen's available area counts as off-screen, so it is
// not restored.
bool onSomeScreen(const QRect& frame) {
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen->availableGeometry().intersects(frame))
            return true;
    return false;
}

} // namespace

// Watches both windows and the application: the model is refreshed whenever a window becomes active; what
// is being typed is kept when the Settings window stops being active; a chord recording stops when a
// window closes or the application loses the focus.
class SettingsWindow::Activity final : public QObject {
  public:
    // Any application state other than active stops a recording. The connection is tied to this
    // object and ends with it.
    explicit Activity(SettingsWindow& owner) : owner_(owner) {
        QObject::connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state != Qt::ApplicationActive)
                owner_.model_->stopRecording();
        });
    }

    void watch(QWidget& window) { window.installEventFilter(this); }

  protected:
    // Always returns false, so every event still reaches the window it was meant for.
    bool eventFilter(QObject* object, QEvent* event) override {
        switch (event->type()) {
        case QEvent::WindowActivate:
            owner_.model_->refresh();
            break;
        case QEvent::WindowDeactivate:
            // Only the Settings window's deactivation reaches the panes; the Profiles window has
            // no PaneView content.
            if (object == owner_.window_.get())
                for (PaneView* pane : owner_.panes_)
                    pane->content().windowDeactivated();
            break;
        case QEvent::Close:
        case QEvent::Hide:
            // Close and Hide both land here, so a hide without a close also stops recording and
            // saves the Profiles frame.
            owner_.model_->stopRecording();
            if (object == owner_.profiles_.get())
                owner_.saveProfilesFrame();
            break;
        default:
            break;
        }
        return false;
    }

  private:
    SettingsWindow& owner_;
};

// Members initialise in declaration order. apps_ therefore reads services_ after it has been moved
// in, and icons_ looks names up through apps_. Reordering these fields in the class would make
// them read unset members.
SettingsWindow::SettingsWindow(std::unique_ptr<SettingsModel> model, SettingsServices services)
    : model_(std::move(model)), services_(std::move(services)),
      apps_(services_.installed, services_.running, InstalledApps::Folders::fromEnvironment()),
      icons_([this](std::string_view name) { return apps_.iconName(name); }),
      activity_(std::make_unique<Activity>(*this)) {
    // Both callbacks capture this, so the destructor clears them.
    model_->showProfiles = [this] { showProfiles(); };
    model_->didRefresh = [this] {
        updateChecksPane();
        reloadPanes();
    };
}

// Replaces the callbacks that capture this with no-ops, so nothing the model does during the rest
// of teardown calls back into this object.
SettingsWindow::~SettingsWindow() {
    model_->showProfiles = [] {};
    model_->didRefresh = [] {};
    // The windows go before the watcher of their events.
    window_.reset();
    profiles_.reset();
}

void SettingsWindow::show(const std::optional<std::string>& pane) {
    // This refresh runs before build. Its didRefresh finds no tabs or panes yet, so
    // updateChecksPane and reloadPanes do nothing then.
    model_->refresh();
    if (!window_)
        build();
    // Visibility is read before any selection. An open window keeps its pane unless one is named,
    // and only a hidden window is centred.
    const bool visible = window_->isVisible();
    if (pane) {
        select(*pane);
    } else if (!visible) {
        select(openingPane(model_->problemCount(), services_.defaults.string(settingsPaneKey)));
    }
    if (!visible)
        centre(*window_);
    services_.dockPresence.show(*window_);
}

void SettingsWindow::showProfiles() {
    model_->refresh();
    // Built once; later calls only bring it forward. The 900×660 start size gives way to a
    // restored frame.
    if (!profiles_) {
        profiles_ = std::make_unique<QWidget>();
        profiles_->setWindowTitle("Profiles");
        auto* layout = new QVBoxLayout(profiles_.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setMenuBar(mainMenu(windowMenuActions(), profiles_.get()));
        if (services_.profilesContent)
            layout->addWidget(services_.profilesContent(*model_, apps_, icons_));
        profiles_->setMinimumSize(820, 560);
        profiles_->resize(900, 660);
        activity_->watch(*profiles_);
    }
    // A frame is restored only when the window is hidden, so an open window is not moved.
    if (!profiles_->isVisible())
        restoreProfilesFrame();
    services_.dockPresence.show(*profiles_);
}

// Gives null for a tag that names no pane. Before build it also gives null, from the
// value-initialised arrays.
QAction* SettingsWindow::tab(std::string_view tag) {
    const auto index = paneIndex(tag);
    return index ? tabs_[*index] : nullptr;
}

PaneView* SettingsWindow::pane(std::string_view tag) {
    const auto index = paneIndex(tag);
    return index ? panes_[*index] : nullptr;
}

// The fixed-size constraint makes the window follow the stack's fixed size. Tabs and panes share
// their settingsPanes index, and the action group allows one checked tab at a time.
void SettingsWindow::build() {
    window_ = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window_.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setMenuBar(mainMenu(windowMenuActions(), window_.get()));
    toolbar_ = new QToolBar(window_.get());
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolbar_->setIconSize(QSize(24, 24));
    auto* group = new QActionGroup(toolbar_);
    stack_ = new QStackedWidget(window_.get());
    // Opens the configuration file in the desktop's default handler for it. Every pane gets this
    // action.
    const auto openConfig = [this] {
        QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(services_.configFile.string())));
    };
    for (std::size_t index = 0; index < settingsPanes.size(); ++index) {
        const SettingsPane& row = settingsPanes[index];
        const QString title = qText(row.title.in(model_->words()));
        QAction* action = toolbar_->addAction(symbolIcon(row.symbol), title);
        action->setCheckable(true);
        action->setToolTip(title);
        group->addAction(action);
        tabs_[index] = action;
        panes_[index] = new PaneView(*model_, content(row.tag), openConfig, stack_);
        const PaneSize size = paneSize(row, model_->words());
        panes_[index]->setFixedSize(size.width, size.height);
        stack_->addWidget(panes_[index]);
        // The tag is copied into the lambda. The connection is tied to window_, so it ends with
        // the window. Recording stops before the switch, because a pane change ends a recording.
        QObject::connect(action, &QAction::triggered, window_.get(), [this, tag = std::string(row.tag)] {
            model_->stopRecording();
            select(tag);
        });
    }
    layout->addWidget(toolbar_);
    layout->addWidget(stack_);
    // Title and close button only, with no minimise or maximise button.
    window_->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    activity_->watch(*window_);
    // The first pane shows until one is chosen, without counting as chosen.
    showPane(0);
    // Gives the checks' tab its label and symbol for the current problem count.
    updateChecksPane();
}

SettingsPaneContent* SettingsWindow::content(std::string_view tag) {
    if (tag == "Spaces")
        return new SpacesTab(*model_);
    if (tag == "MenuBar")
        return new MenuBarTab(*model_, services_.trayHelp());
    if (tag == setupPaneTag)
        return new SetupTab(*model_, services_.openSystemSettings);
    if (tag == "General")
        return new GeneralTab(*model_, services_);
    if (tag == "Keys")
        return new KeysPane(*model_);
    if (tag == "Rules")
        return new RulesPane(*model_, apps_, icons_);
    // An unknown tag gets empty content rather than none.
    return new SettingsPaneContent;
}

void SettingsWindow::select(const std::string& tag) {
    const auto index = paneIndex(tag);
    if (!index)
        return;
    selected(tag);
}

// select and the tab handler both come here. An unknown tag is ignored without changing the model.
void SettingsWindow::selected(const std::string& tag) {
    const auto index = paneIndex(tag);
    if (!index)
        return;
    model_->setTab(tag);
    if (remembersPane(tag))
        services_.defaults.setString(settingsPaneKey, tag);
    showPane(*index);
}

void SettingsWindow::showPane(std::size_t index) {
    tabs_[index]->setChecked(true);
    // The title comes from the tab's text, which for the checks' pane already carries the problem
    // count.
    setTitle(tabs_[index]->text());
    // The fixed-size layout fits the window to the pane; a resize keeps the window's top-left corner.
    stack_->setCurrentIndex(static_cast<int>(index));
    // On a Mac, going from General to Keys changes the stack from 620×600 to 700×640, and
    // adjustSize grows the window. On Linux paneSize gives the same size for every pane, so the
    // window does not change.
    const PaneSize size = paneSize(settingsPanes[index], model_->words());
    stack_->setFixedSize(size.width, size.height);
    window_->adjustSize();
}

void SettingsWindow::updateChecksPane() {
    QAction* setup = tab(setupPaneTag);
    if (!setup)
        return;
    // With two checks needing attention the tab reads "Permissions (2)" (on Linux "Setup (2)").
    // The title changes only while that pane shows.
    const int problems = model_->problemCount();
    const QString label = QString::fromStdString(permissionsLabel(problems, model_->words()));
    setup->setText(label);
    setup->setIcon(symbolIcon(permissionsSymbol(problems)));
    setup->setToolTip(label);
    if (model_->tab() == setupPaneTag)
        setTitle(label);
}

void SettingsWindow::setTitle(const QString& paneLabel) {
    window_->setWindowTitle(qText(settingsWindowTitle(paneLabel.toStdString(), model_->words())));
}

void SettingsWindow::reloadPanes() {
    for (PaneView* pane : panes_)
        if (pane)
            pane->reload();
}

MainMenuActions SettingsWindow::windowMenuActions() {
    // A copy of the shared menus, with Undo pointed at the model's undo stack for both windows.
    MainMenuActions actions = menuActions;
    actions.undo = &model_->undo();
    return actions;
}

void SettingsWindow::restoreProfilesFrame() {
    const auto text = services_.defaults.string(profilesFrameKey);
    const auto frame = text ? frameFromText(*text) : std::nullopt;
    if (frame && onSomeScreen(*frame)) {
        profiles_->resize(frame->size());
        profiles_->move(frame->topLeft());
        return;
    }
    centre(*profiles_);
}

void SettingsWindow::saveProfilesFrame() {
    // pos() and move() both use the frame's top-left corner, so saving and restoring keeps the
    // window in place.
    const QRect frame(profiles_->pos(), profiles_->size());
    services_.defaults.setString(profilesFrameKey, std::to_string(frame.x()) + " " + std::to_string(frame.y()) + " " +
                                                       std::to_string(frame.width()) + " " +
                                                       std::to_string(frame.height()));
}

} // namespace quillmere
