/*
 * Builds the panel's content as one fixed-width column: a header with the title, the status line,
 * the tiling switch and the notices; a scrollable Spaces map; and a footer with the profile rows
 * and the application's actions. The constructor creates the widgets once. After that,
 * modelChanged runs on every model notification and updates texts, enabled states and the map's
 * opacity. The config notice and the profile rows are rebuilt only when what they show differs.
 * Most actions that leave the panel go through closingFirst. fitHeight shrinks the map's scroll
 * area so that the whole column fits a given height.
 */
#include "menubar/MiniMapView.h"

#include "menubar/ApplicationKeys.h"
#include "menubar/MiniMapTexts.h"
#include "menubar/PanelColors.h"
#include "platform/qt/QtText.h"
#include "stores/ProfileSymbol.h"
#include "wm/WindowManager.h"

#include <QDesktopServices>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

namespace quillmere {
namespace {

constexpr int headerInset = 14;
// Notices reach 8 further out than the rest of the header.
constexpr int noticeWidening = 8;

// Each call returns a new one-pixel plain rule, because a widget can sit in only one layout.
QWidget* divider() {
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setFixedHeight(1);
    return line;
}

// Scales relative to the base size. For example, a 13-point base at 0.92 gives 11.96 points.
QFont scaledFont(const QFont& base, double scale, QFont::Weight weight) {
    QFont font = base;
    font.setPointSizeF(base.pointSizeF() * scale);
    font.setWeight(weight);
    return font;
}

// Only WindowText is replaced; the rest of the inherited palette stays.
void paintSecondary(QWidget* widget) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, PanelColors::secondary(palette));
    widget->setPalette(palette);
}

} // namespace

MiniMapView::MiniMapView(MiniMapModel& model, MiniMapViewServices services, std::function<void()> close,
                         QWidget* parent)
    : QWidget(parent), model_(model), services_(std::move(services)), close_(std::move(close)) {
    setFixedWidth(width);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header());
    layout->addWidget(divider());
    layout->addWidget(mapPart());
    layout->addWidget(divider());
    layout->addWidget(footer());
    // The observer is registered before the first modelChanged so that no later change is missed.
    // The direct call fills the widgets from whatever the model already holds.
    observer_ = model_.observe([this] { modelChanged(); });
    modelChanged();
}

// Unregisters so the model never calls into a destroyed view. The model must therefore outlive the
// view.
MiniMapView::~MiniMapView() { model_.stopObserving(observer_); }

// The wrapped action closes the panel first. The action itself is queued with zero delay, so it
// runs on a later turn of the main queue, after the close, rather than inside the click that
// triggered it.
std::function<void()> MiniMapView::closingFirst(std::function<void()> action) {
    return [this, action = std::move(action)] {
        close_();
        services_.queue.after(MainQueue::Duration::zero(), action);
    };
}

// An empty help string leaves the row without a tooltip. The connection's context is the row, so
// the action stops being reachable once the row is destroyed.
MenuRow* MiniMapView::actionRow(MenuRowLabel label, const std::string& help, std::function<void()> action) {
    auto* row = new MenuRow(std::move(label));
    if (!help.empty())
        row->setToolTip(qText(help));
    QObject::connect(row, &QAbstractButton::clicked, row, [action = std::move(action)] { action(); });
    return row;
}

QWidget* MiniMapView::header() {
    auto* header = new QWidget;
    auto* column = new QVBoxLayout(header);
    // Notices sit at headerInset - noticeWidening, that is 14 - 8 = 6 from each side. The title
    // row adds the 8 back below, so it lines up at 14.
    column->setContentsMargins(headerInset - noticeWidening, 10, headerInset - noticeWidening, 10);
    column->setSpacing(4);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(noticeWidening, 0, noticeWidening, 0);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    auto* title = new QLabel(qText(MiniMapTexts::title));
    title->setFont(scaledFont(font(), 1.0, QFont::Bold));
    status_ = new QLabel;
    status_->setFont(scaledFont(font(), 0.92, QFont::Normal));
    paintSecondary(status_);
    texts->addWidget(title);
    texts->addWidget(status_);
    // Stretch 1 lets the texts take the remaining width and keeps the switch at the right edge.
    top->addLayout(texts, 1);
    switch_ = new TilingSwitch;
    QObject::connect(switch_, &QAbstractButton::clicked, switch_,
                     [this] { model_.manager().perform(Command{Command::TogglePause{}}); });
    top->addWidget(switch_, 0, Qt::AlignVCenter);
    column->addLayout(top);

    notices_ = new QVBoxLayout;
    notices_->setSpacing(4);
    // This row is built once; showNotices only shows or hides it.
    grantRow_ = actionRow({.title = std::string(MiniMapTexts::grantAccessibility),
                           .symbol = "exclamationmark.triangle.fill",
                           .tint = PanelColors::orange()},
                          std::string(MiniMapTexts::grantAccessibilityHelp),
                          closingFirst([this] { model_.actions().showWelcome(); }));
    notices_->addWidget(grantRow_);
    column->addLayout(notices_);
    return header;
}

QWidget* MiniMapView::mapPart() {
    mapSection_ = new QWidget;
    auto* column = new QVBoxLayout(mapSection_);
    column->setContentsMargins(14, 10, 14, 14);
    column->setSpacing(4);
    // This row closes the panel directly rather than through closingFirst, so openSpaces runs in
    // the same turn, right after the close.
    auto* open = actionRow({.title = std::string(MiniMapTexts::openInWindow), .symbol = "arrow.up.forward.app"},
                           std::string(MiniMapTexts::openInWindowHelp.in(model_.words())), [this] {
                               close_();
                               model_.actions().openSpaces();
                           });
    open->setIconOnly(true);
    column->addWidget(open, 0, Qt::AlignRight);
    // The map calls the close callback after a click on a card.
    map_ = new SpacesMapView(model_, services_.map, cardHeight, [this] { close_(); });
    column->addWidget(map_);
    // modelChanged casts this effect back to QGraphicsOpacityEffect to dim the map while tiling is
    // paused, so the effect installed here must stay of that type.
    mapSection_->setGraphicsEffect(new QGraphicsOpacityEffect);

    mapScroll_ = new QScrollArea;
    mapScroll_->setFrameShape(QFrame::NoFrame);
    mapScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mapScroll_->setWidgetResizable(true);
    mapScroll_->setWidget(mapSection_);
    // Neither the viewport nor the section fills its background, so the panel's own background
    // shows through.
    mapScroll_->viewport()->setAutoFillBackground(false);
    mapSection_->setAutoFillBackground(false);
    return mapScroll_;
}

QWidget* MiniMapView::footer() {
    auto* footer = new QWidget;
    auto* column = new QVBoxLayout(footer);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(2);
    auto* caption = new QLabel(qText(MiniMapTexts::profilesCaption));
    caption->setFont(scaledFont(font(), 0.85, QFont::DemiBold));
    caption->setContentsMargins(8, 4, 8, 0);
    paintSecondary(caption);
    column->addWidget(caption);
    // Starts empty. showProfiles fills it between the caption and the fixed action rows that
    // follow.
    profileRows_ = new QVBoxLayout;
    profileRows_->setSpacing(2);
    column->addLayout(profileRows_);

    const auto& actions = model_.actions();
    column->addWidget(actionRow({.title = std::string(MiniMapTexts::saveLayout), .symbol = "plus"},
                                std::string(MiniMapTexts::saveLayoutHelp), closingFirst(actions.captureLayout)));
    column->addWidget(
        actionRow({.title = std::string(MiniMapTexts::editProfiles),
                   .symbol = "square.and.pencil",
                   .shortcut = ApplicationKeys::text(ApplicationKeys::profiles, model_.words())},
                  {}, closingFirst(actions.editProfiles)));
    auto* spaced = new QVBoxLayout;
    spaced->setContentsMargins(0, 4, 0, 4);
    spaced->addWidget(divider());
    column->addLayout(spaced);
    // The update row is added only when the delegate supplied a callable, and this choice is made
    // once, at construction.
    if (actions.checkForUpdates)
        column->addWidget(actionRow({.title = std::string(MiniMapTexts::checkForUpdates),
                                     .symbol = "arrow.triangle.2.circlepath"},
                                    {}, closingFirst(actions.checkForUpdates)));
    column->addWidget(
        actionRow({.title = std::string(MiniMapTexts::settings),
                   .symbol = "gearshape",
                   .shortcut = ApplicationKeys::text(ApplicationKeys::settings, model_.words())},
                  {}, closingFirst(actions.openSettings)));
    // Quit is connected directly and does not close the panel first.
    column->addWidget(actionRow({.title = std::string(MiniMapTexts::quit),
                                 .symbol = "power",
                                 .shortcut = ApplicationKeys::text(ApplicationKeys::quit, model_.words())},
                                {}, services_.quit));
    return footer;
}

// Walks every descendant button and returns the first MenuRow whose title matches exactly, in
// findChildren order; returns nullptr when none matches.
MenuRow* MiniMapView::row(const std::string& title) const {
    // The rows have no meta-object of their own, so Qt's cast cannot tell them from other buttons.
    for (QAbstractButton* button : findChildren<QAbstractButton*>())
        if (auto* row = dynamic_cast<MenuRow*>(button); row && row->label().title == title)
            return row;
    return nullptr;
}

void MiniMapView::modelChanged() {
    const bool paused = model_.status().paused;
    const std::optional<std::string> pause = model_.shortcut("pause");
    const QString line = qText(MiniMapTexts::statusLine(model_.accessibilityLost(), paused, pause));
    // The status text gets the panel width minus both header insets, the switch and 12 more. For
    // example, a width of 300 and a switch of 40 leave 300 − 28 − 40 − 12 = 220.
    const int room = width - 2 * headerInset - TilingSwitch::width - 12;
    status_->setText(status_->fontMetrics().elidedText(line, Qt::ElideRight, room));
    // The tooltip carries the full line, so elided text can still be read in full.
    status_->setToolTip(line);
    switch_->setChecked(!paused);
    switch_->setEnabled(!model_.accessibilityLost());
    switch_->setToolTip(qText(MiniMapTexts::tilingHelp(pause)));
    // Paused maps are drawn at pausedMapOpacity and all others at full opacity.
    static_cast<QGraphicsOpacityEffect*>(mapSection_->graphicsEffect())->setOpacity(paused ? pausedMapOpacity : 1);
    showNotices();
    showProfiles();
}

void MiniMapView::showNotices() {
    grantRow_->setVisible(model_.accessibilityLost());
    const auto& error = model_.configError();
    // The row's title is the error text itself, so a cleared or changed error drops the old row.
    // hide makes it vanish at once. deleteLater postpones destruction to the event loop, so a row
    // that is still delivering a signal is not destroyed during that delivery.
    if (configRow_ && (!error || configRow_->label().title != *error)) {
        configRow_->hide();
        configRow_->deleteLater();
        configRow_ = nullptr;
    }
    // A row is created only when none exists, so an unchanged error keeps its row across
    // notifications.
    if (error && !configRow_) {
        configRow_ = actionRow({.title = *error, .symbol = "exclamationmark.triangle.fill", .tint = PanelColors::orange()},
                               std::string(MiniMapTexts::configErrorHelp), closingFirst([file = services_.configFile] {
                                   QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file.string())));
                               }));
        notices_->addWidget(configRow_);
    }
}

void MiniMapView::showProfiles() {
    // Builds a flat fingerprint of everything the rows display: five strings per profile, a fixed
    // marker, then two per problem. For example, two profiles and one problem give 5·2 + 1 + 2 =
    // 13 strings. Only a fingerprint that differs from the last one rebuilds the rows.
    const auto& last = model_.manager().lastProfile();
    std::vector<std::string> shown;
    for (const Profile& profile : model_.profiles())
        shown.insert(shown.end(), {profile.name, symbol(profile, symbols_), model_.shortcut("load " + profile.name).value_or(""),
                                   last == profile.name ? "checkmark" : "", profile.autoApply.value_or(false) ? "auto" : ""});
    shown.push_back("problems");
    for (const ProfileStore::Problem& problem : model_.profileProblems())
        shown.insert(shown.end(), {problem.file.string(), problem.message});
    if (shown != profileRowsShown_) {
        profileRowsShown_ = std::move(shown);
        // takeAt(0) empties the layout from the front and returns null once it is empty. Every
        // item holds a widget, because only widgets are added here. The layout item is deleted
        // now; its widget is hidden and left to deleteLater.
        while (QLayoutItem* item = profileRows_->takeAt(0)) {
            item->widget()->hide();
            item->widget()->deleteLater();
            delete item;
        }
        for (const Profile& profile : model_.profiles()) {
            MenuRowLabel label{.title = profile.name,
                               .symbol = symbol(profile, symbols_),
                               .shortcut = model_.shortcut("load " + profile.name)};
            if (last == profile.name)
                label.trailing = "checkmark";
            // Clicking a profile row closes the panel and then loads the profile in the same turn,
            // without closingFirst.
            profileRows_->addWidget(actionRow(std::move(label), MiniMapTexts::profileHelp(profile.autoApply.value_or(false)),
                                              [this, name = profile.name] {
                                                  close_();
                                                  model_.manager().perform(Command{Command::Load{name}});
                                              }));
        }
        for (const ProfileStore::Problem& problem : model_.profileProblems()) {
            auto* row = new MenuRow({.title = MiniMapTexts::problemTitle(problem.file),
                                     .symbol = "exclamationmark.triangle",
                                     .tint = PanelColors::orange()});
            // Problem rows are inert: their title comes from the file name and the failure message
            // is shown only as a tooltip.
            row->setInert(true);
            row->setToolTip(qText(problem.message));
            profileRows_->addWidget(row);
        }
    }
    // This runs on every change, not only on rebuilds, because pausing changes the status but not
    // the fingerprint. The profile rows were added before the problem rows, and an equal
    // fingerprint means the same profile count, so the first profiles().size() items are exactly
    // the profile rows.
    for (int index = 0; index < static_cast<int>(model_.profiles().size()); ++index)
        profileRows_->itemAt(index)->widget()->setEnabled(!model_.status().paused);
}

// Rows added while the panel is hidden are laid out only once it shows, after its frame was chosen: every
// part is laid out now, innermost first, so that the sizes read here are those the panel will show.
void MiniMapView::layOutNow() {
    const QList<QWidget*> parts = findChildren<QWidget*>();
    // findChildren lists each parent before its descendants, so walking the list backwards
    // activates inner layouts before the layouts that contain them.
    for (auto part = parts.rbegin(); part != parts.rend(); ++part)
        if (QLayout* inner = (*part)->layout()) {
            inner->invalidate();
            inner->activate();
        }
    layout()->invalidate();
    layout()->activate();
}

// First gives the scroll area the map's full height and measures the whole column at that height.
// Then it shrinks the scroll area by however much the column exceeds maximum, never going below 0.
// For example, content 500, whole 650 and maximum 600 give 500 − 50 = 450; with whole 550 the area
// stays at 500.
void MiniMapView::fitHeight(int maximum) {
    layOutNow();
    const int content = mapSection_->heightForWidth(width);
    mapScroll_->setFixedHeight(content);
    const int whole = layout()->totalHeightForWidth(width);
    mapScroll_->setFixedHeight(std::max(0, content - std::max(0, whole - maximum)));
    // adjustSize resizes the view to its new size hint, which now includes the capped scroll area.
    adjustSize();
}

} // namespace quillmere
