/*
 * A scrollable detail pane for one profile, laid out as a column of sections: a header with icon,
 * name, rename and apply buttons; a Desktops section with an optional display picker and one chip
 * per desktop; a SpaceDesigner; and a WhenAppliedSection. editor_ holds the profile and the chosen
 * desktop and display, and every section reads from it when built. Clicks that only change the
 * selection update editor_ and then call changedView, which schedules a deferred rebuild instead
 * of rebuilding inside the click handler. rebuild discards and recreates every section except
 * whenApplied_, which is created once and re-added each time. setProfile swaps the profile in
 * editor_ and rebuilds at once.
 */
#include "profiles/ProfileDetail.h"

#include "core/Command.h"
#include "platform/qt/QtText.h"
#include "profiles/FlowRow.h"
#include "profiles/Popover.h"
#include "profiles/ProfileIconPicker.h"
#include "profiles/RenameSheet.h"
#include "stores/ProfileSymbol.h"
#include "widgets/SwitchRow.h"
#include "widgets/SymbolPixmap.h"
#include "wm/WindowManager.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPainter>

namespace quillmere {
namespace {

// Height handed to services_.displayStrip when the profile has two or more displays.
constexpr double stripHeight = 64;

// Section title: a label in the parent's font, made bold.
QLabel* headline(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// The strip's rounded backdrop.
class StripBackdrop final : public QWidget {
  public:
    // The strip is the only child, inset 24 px at the sides and 12 px above and below, so the
    // painted backdrop shows as a border around it.
    explicit StripBackdrop(QWidget* strip) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(24, 12, 24, 12);
        layout->addWidget(strip);
    }

  protected:
    // Fills the whole widget with the palette's AlternateBase colour as a rectangle with 12 px
    // corners and no outline.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette().color(QPalette::AlternateBase));
        painter.drawRoundedRect(QRectF(rect()), 12, 12);
    }
};

} // namespace

// column_ is created without a parent and adopted by content below; rebuildLater_ wraps rebuild so
// that changedView can schedule it.
ProfileDetail::ProfileDetail(SettingsModel& model, ProfilesServices& services, const Profile& profile, QWidget* parent)
    : QScrollArea(parent), model_(model), services_(services), editor_(model, services.displays, profile),
      column_(new QVBoxLayout), rebuildLater_(*this, [this] { rebuild(); }) {
    // Resizable, so the content follows the viewport's width instead of keeping its own size hint.
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    content->setLayout(column_);
    column_->setContentsMargins(20, 20, 20, 20);
    column_->setSpacing(20);
    setWidget(content);
    // The first build, so the pane has sections before any change arrives.
    rebuild();
}

// Rebuilds at once, unlike the view changes, which go through changedView.
void ProfileDetail::setProfile(const Profile& profile) {
    editor_.setProfile(profile);
    rebuild();
}

// Only schedules the rebuild; the callers are click handlers of widgets that rebuild will discard.
void ProfileDetail::changedView() { rebuildLater_.schedule(); }

void ProfileDetail::rebuild() {
    // takeAt(0) empties the column one item at a time; the trailing stretch item has no widget and
    // is only deleted here.
    while (QLayoutItem* item = column_->takeAt(0)) {
        // whenApplied_ keeps its widget: only its layout item is deleted, and the widget is added
        // back below.
        if (QWidget* section = item->widget(); section && section != whenApplied_) {
            // A button of the section may be what asked for this.
            section->hide();
            // deleteLater rather than delete, because the clicked button may still be running its
            // signal; hide takes the section off screen at once.
            section->deleteLater();
        }
        delete item;
    }
    // These hold pointers into sections that were just discarded, so they are emptied before the
    // new sections refill them.
    chips_.clear();
    displaySegments_.clear();
    // Fixed top-to-bottom order; the stretch at the end keeps the sections packed at the top when
    // the pane is taller than they are.
    column_->addWidget(header());
    column_->addWidget(desktops());
    column_->addWidget(spaceDesigner());
    // Built from the profile as it is at the first rebuild and never recreated afterwards, even
    // after setProfile.
    if (!whenApplied_)
        whenApplied_ = new WhenAppliedSection(model_, services_, editor_.profile());
    column_->addWidget(whenApplied_);
    column_->addStretch();
}

// Looks up a user label for the selected space number in the settings' space rules; a number with
// no label gives nullopt. The new designer replaces designer_ on each rebuild.
SpaceDesigner* ProfileDetail::spaceDesigner() {
    const auto& labels = model_.settings().spaceRules().labels;
    const auto label = labels.find(editor_.space().space);
    designer_ = new SpaceDesigner(model_, services_,
                                  SpaceDesign(editor_.profile(),
                                              label != labels.end() ? std::optional(label->second) : std::nullopt,
                                              editor_.parts(), editor_.display()));
    // A press that reports no display is ignored; otherwise the display becomes the selection and
    // the pane is rebuilt later.
    designer_->select = [this](const std::optional<std::string>& display) {
        if (!display)
            return;
        editor_.select(*display);
        changedView();
    };
    return designer_;
}

QWidget* ProfileDetail::header() {
    const Profile& profile = editor_.profile();
    auto* widget = new QWidget;
    auto* row = new QHBoxLayout(widget);
    row->setContentsMargins(0, 0, 0, 0);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* title = new QHBoxLayout;

    // A 36 × 36 button showing a 22 px symbol drawn in the window text colour.
    iconButton_ = new QToolButton(widget);
    iconButton_->setFixedSize(36, 36);
    iconButton_->setIcon(QIcon(symbolPixmap(symbol(profile, services_.symbols),
                                            palette().color(QPalette::WindowText), 22)));
    iconButton_->setIconSize(QSize(22, 22));
    iconButton_->setStyleSheet("QToolButton { background: palette(midlight); border: none; border-radius: 8px; }");
    iconButton_->setToolTip("Choose an icon for this profile");
    iconButton_->setAccessibleName("Profile icon");
    // Opens the icon popover anchored to this button.
    QObject::connect(iconButton_, &QToolButton::clicked, this, [this] { chooseIcon(); });
    title->addWidget(iconButton_);

    auto* name = new QLabel(qText(profile.name), widget);
    QFont font = name->font();
    font.setPointSizeF(font.pointSizeF() * 1.5);
    font.setWeight(QFont::DemiBold);
    name->setFont(font);
    title->addWidget(name);

    renameButton_ = new QToolButton(widget);
    renameButton_->setIcon(QIcon(symbolPixmap("pencil", palette().color(QPalette::ButtonText), 14)));
    renameButton_->setAccessibleName("Rename");
    renameButton_->setToolTip("Rename");
    renameButton_->setAutoRaise(true);
    // The sheet is given the top-level window, not the pane.
    QObject::connect(renameButton_, &QToolButton::clicked, this,
                     [this] { (new RenameSheet(model_, editor_.profile(), *window()))->open(); });
    title->addWidget(renameButton_);
    title->addStretch();
    texts->addLayout(title);
    // Uses editor_.summary(), while the name above comes from the profile itself.
    summary_ = captionLabel(qText(editor_.summary()), widget);
    texts->addWidget(summary_);
    row->addLayout(texts, 1);

    applyButton_ = new QPushButton("Apply Profile", widget);
    applyButton_->setToolTip("Arrange your Desktops as this profile describes");
    // Applies the profile by sending a Load command with its name to the window manager.
    QObject::connect(applyButton_, &QPushButton::clicked, this,
                     [this] { model_.manager().perform(Command{Command::Load{editor_.profile().name}}); });
    row->addWidget(applyButton_, 0, Qt::AlignTop);
    return widget;
}

// choosingIcon_ blocks a second popover while one is open; the Popover's closing callback clears
// it again.
void ProfileDetail::chooseIcon() {
    if (choosingIcon_)
        return;
    choosingIcon_ = true;
    auto* picker = new ProfileIconPicker(symbol(editor_.profile(), services_.symbols));
    // Runs when an icon is picked: the popover closes before the icon is set through
    // editor_.change, with "Change Profile Icon" as the edit's name.
    picker->choose = [this, picker](const std::string& icon) {
        // The popover, the picker's window.
        picker->window()->close();
        editor_.change([&](Profile& profile) { profile.setIcon(icon); }, "Change Profile Icon");
    };
    (new Popover(picker, *iconButton_, [this] { choosingIcon_ = false; }))->present();
}

QWidget* ProfileDetail::desktops() {
    auto* widget = new QWidget;
    auto* column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(headline("Desktops", widget));
    QLabel* hint = captionLabel(qText(editor_.hint()), widget);
    titles->addWidget(hint);
    column->addLayout(titles);
    // No picker is added when displayPicker returns null.
    if (QWidget* picker = displayPicker())
        column->addWidget(picker);

    auto* chips = new QWidget(widget);
    auto* flow = new FlowRow(FlowLayout{.spacing = 8, .justified = false}, chips);
    const std::int64_t selected = editor_.space().space;
    const auto& labels = model_.settings().spaceRules().labels;
    // At least one chip is made, even when the count is 0 or negative: a count of 3 gives chips 1,
    // 2 and 3, and a count of 0 gives chip 1 only.
    for (std::int64_t desktop = 1; desktop <= std::max<std::int64_t>(editor_.desktopCount(), 1); ++desktop) {
        const auto label = labels.find(desktop);
        // A drag dropped on the chip moves the dragged apps from their source desktop and path
        // onto this chip's desktop.
        auto* chip = new DesktopChip(
            DesktopChip::Look{.desktop = desktop,
                              .label = label != labels.end() ? std::optional(label->second) : std::nullopt,
                              .arranged = editor_.arranges(desktop).has_value(),
                              .selected = desktop == selected,
                              .windows = editor_.windowCount(desktop)},
            [this, desktop](const TileDrag& drag) { editor_.moveApps(drag.desktop, drag.path, desktop); }, chips);
        // Clicking a chip selects that desktop and schedules a rebuild, which moves the checked
        // state to the new chip.
        QObject::connect(chip, &QAbstractButton::clicked, this, [this, desktop] {
            editor_.selectSpace(desktop);
            changedView();
        });
        flow->addWidget(chip);
        chips_.push_back(chip);
    }
    column->addWidget(chips);
    return widget;
}

// Returns null when editor_ reports that the profile spans displays. With two or more displays in
// the profile, the strip from services_ is used if it exists, otherwise segment buttons. With no
// display list but more than one recorded display, segments are used. Every other case, for
// example a single display, gets no picker.
QWidget* ProfileDetail::displayPicker() {
    const Profile& profile = editor_.profile();
    if (editor_.spans())
        return nullptr;
    const auto choose = [this](const std::string& display) {
        editor_.chooseDisplay(display);
        changedView();
    };
    if (profile.displays && profile.displays->size() >= 2) {
        std::vector<DisplayStripItem> items;
        std::vector<std::pair<std::string, std::string>> named;
        for (const ProfileDisplay& display : *profile.displays) {
            // Each item carries the display's signature, its name and its frame.
            items.push_back({display.identity.signature(), display.identity.name, display.frame});
            named.emplace_back(display.identity.signature(), display.identity.name);
        }
        if (services_.displayStrip)
            return new StripBackdrop(services_.displayStrip(items, editor_.display(), stripHeight, choose));
        return segments(named);
    }
    if (!profile.displays && profile.recordedDisplays().size() > 1) {
        std::vector<std::pair<std::string, std::string>> named;
        for (const DisplayIdentity& identity : profile.recordedDisplays())
            named.emplace_back(identity.signature(), identity.name);
        return segments(named);
    }
    return nullptr;
}

// One checkable button per (signature, name) pair in a QButtonGroup, which is exclusive by
// default, so at most one is checked: the one whose signature equals editor_.display(). A click
// chooses that signature and schedules a rebuild.
QWidget* ProfileDetail::segments(const std::vector<std::pair<std::string, std::string>>& displays) {
    auto* widget = new QWidget;
    auto* row = new QHBoxLayout(widget);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* group = new QButtonGroup(widget);
    const auto shown = editor_.display();
    for (const auto& [signature, name] : displays) {
        auto* segment = new QPushButton(qText(name), widget);
        segment->setCheckable(true);
        segment->setChecked(signature == shown);
        group->addButton(segment);
        QObject::connect(segment, &QPushButton::clicked, this, [this, signature] {
            editor_.chooseDisplay(signature);
            changedView();
        });
        row->addWidget(segment);
        displaySegments_.push_back(segment);
    }
    row->addStretch();
    return widget;
}

} // namespace quillmere
