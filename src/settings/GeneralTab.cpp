/*
 * Builds the General settings pane and keeps its controls in step with the model's Settings.
 * buildSections lays out the sections. Each switch, number field, slider and several captions add
 * a reloader to reloaders_. reload runs every reloader and then shows or hides the rows that
 * depend on other switches. Every edit goes through change, which copies the model's settings,
 * applies the edit, stores the result and saves it. Some sections appear only when the services
 * offer them, and desktop-specific texts pick the Mac or Linux wording through said.
 */
#include "settings/GeneralTab.h"

#include "platform/UserHome.h"
#include "platform/qt/QtText.h"
#include "settings/GeneralTexts.h"
#include "settings/RestoreDefaultsBar.h"
#include "system/ColorHex.h"
#include "widgets/FileReveal.h"
#include "widgets/FocusedWheel.h"
#include "widgets/SymbolPixmap.h"
#include "widgets/WidgetsOfType.h"

#include <QColorDialog>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <initializer_list>
#include <vector>

namespace quillmere {
namespace {

const QString screenCaptureSettings = "x-apple.systempreferences:com.apple.preference.security?Privacy_ScreenCapture";

// Adds a titled group box with a form to the column and returns the form. A non-empty footer
// becomes a caption below the box, outside it.
QFormLayout* section(QVBoxLayout* column, const QString& title, const QString& footer = {}) {
    auto* box = new QGroupBox(title);
    auto* form = new QFormLayout(box);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    column->addWidget(box);
    if (!footer.isEmpty())
        column->addWidget(captionLabel(footer));
    return form;
}

// A form inside a row of a section's form: its fields grow alike and its labels stay out of the row's
// margins, which it has none of.
QFormLayout* innerForm(QWidget* row) {
    auto* form = new QFormLayout(row);
    form->setContentsMargins(0, 0, 0, 0);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    return form;
}

// Gives the label columns of the forms of one section one width, so that their fields start at one edge.
void lineUpLabels(std::initializer_list<QFormLayout*> forms) {
    // Rows without a label widget, such as rows added as a single spanning widget, are skipped.
    // Every label's minimum width becomes the widest label's size hint.
    int widest = 0;
    std::vector<QWidget*> labels;
    for (QFormLayout* form : forms)
        for (int row = 0; row < form->rowCount(); ++row)
            if (QLayoutItem* item = form->itemAt(row, QFormLayout::LabelRole); item && item->widget()) {
                labels.push_back(item->widget());
                widest = std::max(widest, item->widget()->sizeHint().width());
            }
    for (QWidget* label : labels)
        label->setMinimumWidth(widest);
}

// What the pane says of the system around it, as a Mac user and a Linux desktop's user know it.
constexpr DesktopText previewsCaption{
    "Draw each window's content in the menu-bar mini-map and the profile editor, instead of its app's icon. "
    "Pictures stay in memory and are never saved.",
    "Draw each window's content in the tray icon's mini-map and the profile editor, instead of its app's "
    "icon. Pictures stay in memory and are never saved."};
constexpr DesktopText focusedWindowFooter{
    "Quillmere draws both round the window, so they work with SIP on. To switch them from the keyboard, give "
    "them shortcuts in Keys → Quillmere.",
    "Quillmere draws both round the window, so they work beside any window manager; dimming needs a "
    "compositing manager. To switch them from the keyboard, give them shortcuts in Keys → Quillmere."};
constexpr DesktopText animationFooter{
    "Windows jump straight to their tiles while Reduce Motion is on in System Settings → Accessibility → "
    "Display.",
    "Windows jump straight to their tiles while your desktop's animations are turned off."};
constexpr DesktopText animationCaption{
    "Slide and resize windows into their tiles instead of jumping there. Moving windows through "
    "Accessibility takes time, so tiling can feel slower with this on.",
    "Slide and resize windows into their tiles instead of jumping there. Moving windows through the window "
    "manager takes time, so tiling can feel slower with this on."};
constexpr DesktopText revealTitle{"Show in Finder", "Show in Folder"};
// On a Linux desktop updates come with the package: the section shows the version alone.
constexpr DesktopText updatesTitle{"Updates", "About"};

// The accent is the default palette's highlight colour.
QColor accentColour() { return QPalette().color(QPalette::Highlight); }

QColor shownColour(const Settings& settings) {
    // A missing or unparsable hex string falls back to the accent colour.
    const auto colour = settings.borderColor ? hexToColor(*settings.borderColor) : std::nullopt;
    if (!colour)
        return accentColour();
    return QColor::fromRgbF(static_cast<float>(colour->red), static_cast<float>(colour->green),
                            static_cast<float>(colour->blue));
}

} // namespace

GeneralTab::GeneralTab(SettingsModel& model, SettingsServices& services) : model_(model), services_(services) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    buildSections(column);
    column->addStretch();
    // The restore bar resets only the General pane's settings.
    layOutWithRestoreBar(*this, content, [this] { model_.restoreDefaults(SettingsModel::Pane::general); });
    // Fills every control from the current settings once everything has been built.
    reload();
}

void GeneralTab::change(const std::function<void(Settings&)>& edit) {
    // Works on a copy, so the model receives a whole Settings value, and each edit is saved at
    // once.
    Settings settings = model_.settings();
    edit(settings);
    model_.setSettings(std::move(settings));
    model_.save("Change Setting");
}

SwitchRow* GeneralTab::addSwitch(QFormLayout* form, const QString& title, const QString& caption,
                                 std::function<bool(const Settings&)> shown,
                                 std::function<void(Settings&, bool)> write) {
    auto* row = new SwitchRow(title, caption);
    // The title is also the object name, which is how switchRow finds the row.
    row->setObjectName(title);
    // The toggle writes through change, and the reloader writes the model's value back into the
    // row.
    row->onToggle = [this, write](bool on) { change([&](Settings& settings) { write(settings, on); }); };
    reloaders_.push_back([row, shown](const Settings& settings) { row->setOn(shown(settings)); });
    form->addRow(row);
    return row;
}

NumberField* GeneralTab::addNumber(QFormLayout* form, const QString& title, Settings::ClosedRange range,
                                   std::optional<double> Settings::* field) {
    auto* number = new NumberField(title, range, "");
    number->setObjectName(title);
    // A committed empty value stores absent, which leaves the setting automatic.
    number->onCommit = [this, field](std::optional<double> value) {
        change([&](Settings& settings) { settings.*field = value; });
    };
    reloaders_.push_back([number, field](const Settings& settings) { number->setValue(settings.*field); });
    form->addRow(title, number);
    return number;
}

OpacitySlider* GeneralTab::addSlider(QFormLayout* form, const QString& title, Settings::ClosedRange range,
                                     std::optional<double> Settings::* field, double (Settings::*shown)() const) {
    auto* slider = new OpacitySlider(title, range);
    slider->setObjectName(title);
    slider->onChange = [this, field](double value) { change([&](Settings& settings) { settings.*field = value; }); };
    // The slider writes the optional field but shows the getter's effective value, so it shows the
    // default while the field is absent.
    reloaders_.push_back([slider, shown](const Settings& settings) { slider->setValue((settings.*shown)()); });
    form->addRow(title, slider);
    return slider;
}

template <class Algorithm, std::size_t count>
QComboBox* GeneralTab::addPicker(QFormLayout* form, const QString& title, const std::array<Algorithm, count>& all,
                                 Algorithm builtIn, std::optional<Algorithm> Settings::* field) {
    auto* picker = new QComboBox;
    FocusedWheel::install(*picker);
    for (Algorithm algorithm : all)
        picker->addItem(qText(name(algorithm)));
    // all, builtIn and field are captured by value, so the handler does not depend on the caller's
    // array. Choosing builtIn stores absent, and the setting then follows the default.
    QObject::connect(picker, &QComboBox::activated, this, [this, all, builtIn, field](int index) {
        // The index maps back through all, and the reloader sets the index by casting the enum
        // value, so the array order has to match the enum's values.
        const Algorithm chosen = all[static_cast<std::size_t>(index)];
        change([&](Settings& settings) {
            settings.*field = chosen == builtIn ? std::nullopt : std::optional(chosen);
        });
    });
    form->addRow(title, picker);
    return picker;
}

QString GeneralTab::said(const DesktopText& text) const {
    // Picks the Mac or Linux wording according to the model's desktop words.
    return qText(text.in(model_.words()));
}

void GeneralTab::buildSections(QVBoxLayout* column) {
    section(column, "Startup")->addRow(new LoginItemToggle(services_.loginItem));
    if (services_.updatesSection)
        section(column, said(updatesTitle))->addRow(services_.updatesSection());

    // Only what the desktop can do is offered; where it can do neither, there is no section.
    QFormLayout* mouse =
        services_.pointer.followed || services_.pointer.moves ? section(column, "Mouse") : nullptr;
    if (services_.pointer.followed)
        addSwitch(
            mouse, "Focus follows mouse",
            "Moving the pointer onto a window focuses it, without raising it above floating windows.",
            [](const Settings& s) { return s.focusFollowsMouse; },
            [](Settings& s, bool on) { s.focusFollowsMouse = on; });
    if (services_.pointer.moves)
        addSwitch(
            mouse, "Mouse follows focus",
            "Focusing a window with the keyboard moves the pointer to its centre, unless it's already "
            "inside.",
            [](const Settings& s) { return s.mouseFollowsFocus; },
            [](Settings& s, bool on) { s.mouseFollowsFocus = on; });

    QFormLayout* previews = section(column, "Window previews");
    SwitchRow* showPreviews = addSwitch(
        previews, "Show window previews", said(previewsCaption),
        [](const Settings& s) { return s.showsWindowPreviews(); },
        [](Settings& s, bool on) { s.windowPreviews = on; });
    // Wraps the saving handler: it saves first, and only then asks for the screen capture
    // permission when previews are turned on without it.
    showPreviews->onToggle = [this, save = showPreviews->onToggle](bool on) {
        save(on);
        if (on && !services_.screenCaptureAllowed())
            services_.requestScreenCapture();
    };
    // The warning is shown by reload only while previews are on and the permission is missing.
    captureWarning_ = new QWidget;
    auto* warningRow = new QHBoxLayout(captureWarning_);
    warningRow->setContentsMargins(0, 0, 0, 0);
    warningRow->addWidget(symbolLabel("exclamationmark.triangle", QColor(0xF5, 0x8A, 0x07), 14, "Warning"));
    auto* warningText = captionLabel("Needs Screen Recording permission. Until it's on, windows show their app's icon.");
    warningText->setStyleSheet("color: #F58A07;");
    warningRow->addWidget(warningText, 1);
    auto* privacy = new QPushButton("Open Privacy Settings…");
    QObject::connect(privacy, &QPushButton::clicked, this,
                     [this] { services_.openSystemSettings(screenCaptureSettings.toStdString()); });
    warningRow->addWidget(privacy);
    previews->addRow(captureWarning_);

    QFormLayout* focused = section(column, "Focused window", said(focusedWindowFooter));
    addSwitch(focused, "Active window border", "Outline the focused window in the accent colour, or one you choose.",
              [](const Settings& s) { return s.showsActiveBorder(); }, [](Settings& s, bool on) { s.activeBorder = on; });
    borderRows_ = new QWidget;
    QFormLayout* borderForm = innerForm(borderRows_);
    auto* colourRow = new QWidget;
    auto* colourLayout = new QHBoxLayout(colourRow);
    colourLayout->setContentsMargins(0, 0, 0, 0);
    colourLayout->addStretch();
    useAccent_ = new QPushButton("Use Accent Colour");
    QObject::connect(useAccent_, &QPushButton::clicked, this, [this] {
        // Closes any open colour dialog first so it cannot write a colour back after the reset to
        // the accent.
        if (colourDialog_)
            colourDialog_->close();
        change([](Settings& settings) { settings.borderColor.reset(); });
    });
    colourLayout->addWidget(useAccent_);
    colourWell_ = new QPushButton;
    colourWell_->setAccessibleName("Border colour");
    // A fixed-size swatch. reload paints it with the shown colour through a style sheet.
    colourWell_->setFixedSize(44, 24);
    QObject::connect(colourWell_, &QPushButton::clicked, this, [this] { openColourDialog(); });
    colourLayout->addWidget(colourWell_);
    borderForm->addRow("Border colour", colourRow);
    // The opacity slider lives inside borderRows_ and is hidden with it while the border is off.
    addSlider(borderForm, "Border opacity", Settings::borderOpacityRange, &Settings::borderOpacity,
              &Settings::activeBorderOpacity);
    focused->addRow(borderRows_);
    addSwitch(focused, "Dim other windows",
              "Shade everything behind the focused window on its display. Clicks still go through to the windows "
              "underneath.",
              [](const Settings& s) { return s.dimsInactive(); }, [](Settings& s, bool on) { s.dimInactive = on; });
    dimmingRow_ = new QWidget;
    QFormLayout* dimmingForm = innerForm(dimmingRow_);
    addSlider(dimmingForm, "Dimming", Settings::dimOpacityRange, &Settings::dimOpacity, &Settings::inactiveDimOpacity);
    focused->addRow(dimmingRow_);
    // Lines up the labels of the section's form and both inner forms, so every field starts at one
    // edge.
    lineUpLabels({focused, borderForm, dimmingForm});

    addSwitch(
        section(column, "Animation", said(animationFooter)), "Animate windows", said(animationCaption),
        [](const Settings& s) { return s.animatesWindows(); },
        [](Settings& s, bool on) { s.animateWindows = on; });

    if (services_.systemTiling)
        addSwitch(
            section(column, "macOS tiling"), "Use macOS tiling with Quillmere",
            "Tiling a window from its green button, the Window menu or fn⌃ arrows becomes the matching "
            "Quillmere command: halves and quarters place it, Fill zooms it, Arrange tiles the windows it "
            "arranged, and Return to Previous Size restores. The other windows re-tile round it. Off, "
            "Quillmere leaves the window where macOS put it until the Space is next laid out.",
            [](const Settings& s) { return s.adoptsNativeTiling(); },
            [](Settings& s, bool on) { s.nativeTiling = on; });

    QFormLayout* moving =
        section(column, said({"Moving windows between Spaces", "Moving windows between Desktops"}));
    // The caption starts empty. The reloader below sets it from the current settings.
    SwitchRow* follow = addSwitch(moving, "Follow after sending", "", [](const Settings& s) { return s.followsSends(); },
                                  [](Settings& s, bool on) { s.followAfterSending = on; });
    reloaders_.push_back([this, follow](const Settings& settings) {
        follow->setCaption(qText(followAfterSendingCaption(settings, model_.words())));
    });
    addSwitch(moving, "Follow when routed by a rule",
              said({"Switch when an app rule (Rules → Send new windows to a Space) places a new window on another "
                    "Space. Windows placed by a profile never pull you along.",
                    "Switch when an app rule (Rules → Send new windows to a Desktop) places a new window on another "
                    "Desktop. Windows placed by a profile never pull you along."}),
              [](const Settings& s) { return s.followsRouting(); }, [](Settings& s, bool on) { s.followRoutedWindows = on; });

    // The footer is created before the section so the reloader can capture it, and it is added
    // after the box so it sits below it.
    auto* algorithmsFooter = captionLabel("");
    QFormLayout* algorithms = section(column, "Layout algorithms");
    column->addWidget(algorithmsFooter);
    tiling_ = addPicker(algorithms, "Tiling", allTileAlgorithms, TileAlgorithm::bsp, &Settings::tiling);
    stacking_ = addPicker(algorithms, "Stacking", allStackAlgorithms, StackAlgorithm::fill, &Settings::stacking);
    reloaders_.push_back([this, algorithmsFooter](const Settings& settings) {
        tiling_->setCurrentIndex(static_cast<int>(settings.tileAlgorithm()));
        stacking_->setCurrentIndex(static_cast<int>(settings.stackAlgorithm()));
        algorithmsFooter->setText(qText(layoutAlgorithmsFooter(settings, model_.words())));
    });

    QFormLayout* spacing = section(column, "Spacing", qText(automaticSpacingFooter(model_.words())));
    addSwitch(spacing, "Space round windows",
              "Off, tiles meet edge to edge and fill the display. Padding and gap are kept for when it's back on.",
              [](const Settings& s) { return s.usesSpacing(); }, [](Settings& s, bool on) { s.spacing = on; });
    spacingFields_ = new QWidget;
    QFormLayout* spacingForm = innerForm(spacingFields_);
    NumberField* padding = addNumber(spacingForm, "Padding", Settings::spacingRange, &Settings::padding);
    NumberField* gap = addNumber(spacingForm, "Gap between windows", Settings::spacingRange, &Settings::gap);
    spacing->addRow(spacingFields_);
    // The ratio field accepts values from 0.1 to 0.9.
    ratio_ = addNumber(spacing, "Default split ratio", {0.1, 0.9}, &Settings::ratio);
    lineUpLabels({spacing, spacingForm});
    reloaders_.push_back([this, padding, gap](const Settings& settings) {
        // The automatic padding and gap placeholders depend on the main screen's width, which is
        // read again on every reload.
        const QString automatic = qText(automaticSpacingPlaceholder(services_.mainScreenWidth(), model_.words()));
        padding->setPlaceholder(automatic);
        gap->setPlaceholder(automatic);
        // An absent spacing switch counts as on. The fields are disabled only when it is
        // explicitly false.
        spacingFields_->setEnabled(settings.spacing != false);
        ratio_->setPlaceholder(qText(splitRatioPlaceholder(settings)));
    });

    if (services_.commandLineSection)
        column->addWidget(services_.commandLineSection());

    QFormLayout* configuration = section(column, "Configuration");
    auto* fileRow = new QWidget;
    auto* fileLayout = new QHBoxLayout(fileRow);
    fileLayout->setContentsMargins(0, 0, 0, 0);
    // Shows the config file's path relative to the home directory, in a fixed-width font.
    auto* path = new QLabel(qText(configFileText(services_.configFile, homeDirectory())));
    path->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    fileLayout->addWidget(path, 1);
    auto* open = new QPushButton("Open");
    QObject::connect(open, &QPushButton::clicked, this, [this] { openFile(services_.configFile); });
    fileLayout->addWidget(open);
    auto* reveal = new QPushButton(said(revealTitle));
    QObject::connect(reveal, &QPushButton::clicked, this, [this] { revealFile(services_.configFile); });
    fileLayout->addWidget(reveal);
    configuration->addRow("Config file", fileRow);
}

void GeneralTab::reload() {
    const Settings& settings = model_.settings();
    for (const auto& reloader : reloaders_)
        reloader(settings);
    // The warning is shown only while previews are wanted and screen capture is not allowed.
    captureWarning_->setVisible(settings.showsWindowPreviews() && !services_.screenCaptureAllowed());
    borderRows_->setVisible(settings.showsActiveBorder());
    // Use Accent Colour appears only while a custom border colour is stored.
    useAccent_->setVisible(settings.borderColor.has_value());
    colourWell_->setStyleSheet("background-color: " + shownColour(settings).name() + ";");
    dimmingRow_->setVisible(settings.dimsInactive());
}

void GeneralTab::openColourDialog() {
    // The dialog is created once, reused on every later click, and reset to the colour now shown.
    if (!colourDialog_) {
        colourDialog_ = new QColorDialog(this);
        colourDialog_->setWindowTitle("Border colour");
        QObject::connect(colourDialog_, &QColorDialog::colorSelected, this,
                         [this](const QColor& colour) { chooseColour(colour); });
    }
    colourDialog_->setCurrentColor(shownColour(model_.settings()));
    colourDialog_->open();
}

void GeneralTab::chooseColour(const QColor& colour) {
    // The chosen colour is converted to RGB and stored as an opaque hex value. An invalid colour
    // stores absent, which means the accent colour.
    const QColor srgb = colour.toRgb();
    const std::optional<std::string> hex =
        srgb.isValid() ? colorToHex(Color{srgb.redF(), srgb.greenF(), srgb.blueF(), 1}) : std::nullopt;
    change([&](Settings& settings) { settings.borderColor = hex; });
}

// These lookups rely on the object names set from the titles in addSwitch, addNumber and
// addSlider.
SwitchRow* GeneralTab::switchRow(const QString& title) const { return namedWidgetOfType<SwitchRow>(*this, title); }
NumberField* GeneralTab::numberField(const QString& title) const { return namedWidgetOfType<NumberField>(*this, title); }
OpacitySlider* GeneralTab::slider(const QString& title) const { return namedWidgetOfType<OpacitySlider>(*this, title); }

} // namespace quillmere
