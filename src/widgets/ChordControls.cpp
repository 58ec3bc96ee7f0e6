/*
 * Qt widgets that show and edit key chords through one shared ChordBindings. CapsButton draws its
 * face as a row of Keycap children built from a list of Cap values. ChordButton, RecordSlot and
 * ModifierPicker each register an observer on the bindings in their constructor, refresh from it
 * on every change and stop observing in their destructor, so the bindings must outlive them. A
 * click toggles recording for the control's own target: a chord to replace, a command to add a
 * chord to, or a group's shared prefix. The bindings' recording state then decides whether the
 * control shows a prompt or the current caps.
 */
#include "widgets/ChordControls.h"

#include "widgets/Keycap.h"
#include "widgets/SymbolPixmap.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace quillmere {

namespace {

constexpr int capSpacing = 2;

// True only when the bindings are recording this exact alternative with an equal value, so
// controls for different chords or commands never show the prompt together.
template <class Target> bool recordingFor(const ChordBindings& bindings, const Target& target) {
    const auto& recording = bindings.recording();
    return recording && std::holds_alternative<Target>(*recording) && std::get<Target>(*recording) == target;
}

// Toggles the control's own recording.
template <class Target> void toggleRecording(ChordBindings& bindings, const Target& target) {
    if (recordingFor(bindings, target))
        bindings.stopRecording();
    else
        bindings.record(target);
}

// The window text colour at 30% opacity, used for the remove icon and the record slot's border.
QColor tertiary(const QWidget& widget) {
    QColor color = widget.palette().color(QPalette::WindowText);
    color.setAlphaF(0.3f);
    return color;
}

} // namespace

CapsButton::CapsButton(QWidget* parent) : QPushButton(parent) {
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(capSpacing);
}

void CapsButton::setCaps(const std::vector<Cap>& caps) {
    // Skipping an unchanged list keeps each observer refresh from destroying and rebuilding the
    // keycap widgets.
    if (caps == caps_)
        return;
    caps_ = caps;
    // takeAt only detaches an item from the layout, so both its widget and the item itself are
    // deleted here.
    while (QLayoutItem* item = layout()->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const Cap& cap : caps) {
        auto* keycap = new Keycap(QString::fromStdString(cap.text), cap.dimmed, this);
        // The keycaps ignore the mouse so that clicks on them reach this button.
        keycap->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout()->addWidget(keycap);
    }
    // Only the first cap's text becomes the accessible name, and an empty list clears it.
    setAccessibleName(caps.empty() ? QString() : QString::fromStdString(caps.front().text));
    // The size hint depends on the caps, so the layout has to be told that it changed.
    updateGeometry();
}

QSize CapsButton::sizeHint() const {
    const QSize caps = layout()->sizeHint();
    // At least 20 by 20, so an empty cap list still leaves a button that can be clicked.
    return {std::max(caps.width(), 20), std::max(caps.height(), 20)};
}

ChordButton::ChordButton(ChordBindings& bindings, std::string chord, QWidget* parent)
    : QWidget(parent), bindings_(bindings), chord_(std::move(chord)), button_(new CapsButton(this)),
      warning_(new QLabel(this)), remove_(new QToolButton(this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(capSpacing);
    row->addWidget(button_);
    warning_->setPixmap(symbolPixmap("exclamationmark.triangle.fill", QColor(0xff, 0x95, 0x00), 14));
    row->addWidget(warning_);
    remove_->setIcon(QIcon(symbolPixmap("xmark.circle.fill", tertiary(*this), 14)));
    remove_->setAutoRaise(true);
    remove_->setAccessibleName("Remove shortcut");
    remove_->setToolTip(QString::fromStdString("Remove " + chord_));
    row->addWidget(remove_);
    QObject::connect(button_, &QPushButton::clicked, this,
                     [this] { toggleRecording(bindings_, ChordBindings::RecordChord{chord_}); });
    // Removal only goes through the bindings; this widget does not delete itself here.
    QObject::connect(remove_, &QToolButton::clicked, this, [this] { bindings_.remove(chord_); });
    // The observer refreshes the caps and the warning whenever the recording or the bindings
    // change.
    observer_ = bindings_.observeBindings([this] { update(); });
    update();
}

ChordButton::~ChordButton() {
    bindings_.stopObservingBindings(observer_);
}

void ChordButton::update() {
    if (recordingFor(bindings_, ChordBindings::RecordChord{chord_}))
        button_->setCaps({{std::string(recordingCapText), false}});
    else
        button_->setCaps(chordCaps(chord_, bindings_.words()));
    // The warning icon is shown only while the bindings report a problem for this chord, and its
    // tooltip carries that text.
    const auto problem = bindings_.chordWarning(chord_);
    warning_->setVisible(problem.has_value());
    warning_->setToolTip(problem ? QString::fromStdString(*problem) : QString());
}

RecordSlot::RecordSlot(ChordBindings& bindings, std::string command, QWidget* parent)
    : QPushButton(parent), bindings_(bindings), command_(std::move(command)) {
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    QFont caption = font();
    caption.setPointSizeF(caption.pointSizeF() * 0.85);
    setFont(caption);
    setMinimumHeight(20);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    QObject::connect(this, &QPushButton::clicked, this,
                     [this] { toggleRecording(bindings_, ChordBindings::RecordAdd{command_}); });
    // A local lambda, not the member function: it picks the label for the current recording state,
    // then calls QWidget::update because paintEvent draws the text itself.
    const auto update = [this] {
        setText(isRecording() ? QString::fromUtf8(recordingCapText.data(), recordingCapText.size())
                              : QString("Record shortcut"));
        QWidget::update();
    };
    observer_ = bindings_.observeBindings(update);
    update();
}

RecordSlot::~RecordSlot() {
    bindings_.stopObservingBindings(observer_);
}

bool RecordSlot::isRecording() const {
    return recordingFor(bindings_, ChordBindings::RecordAdd{command_});
}

QSize RecordSlot::sizeHint() const {
    // Wide enough for either text, so the row does not jump when recording starts.
    const QFontMetrics metrics(font());
    const int text = std::max(metrics.horizontalAdvance("Record shortcut"),
                              metrics.horizontalAdvance(QString::fromUtf8(recordingCapText.data(), recordingCapText.size())));
    // The 16 pixels of extra width match the 8-pixel insets paintEvent leaves on each side; the
    // height is never below 20.
    return {text + 16, std::max(20, metrics.height() + 6)};
}

void RecordSlot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen border(tertiary(*this), 1);
    // The border is dashed while idle and solid while recording, and the text switches from the
    // placeholder colour to window text in the same way.
    if (!isRecording())
        border.setDashPattern({3, 3});
    painter.setPen(border);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    const QPalette::ColorRole role = isRecording() ? QPalette::WindowText : QPalette::PlaceholderText;
    painter.setPen(palette().color(role));
    painter.drawText(rect().adjusted(8, 0, -8, 0), Qt::AlignCenter, text());
}

ModifierPicker::ModifierPicker(ChordBindings& bindings, std::vector<std::string> commands, QWidget* parent)
    : CapsButton(parent), bindings_(bindings), commands_(std::move(commands)) {
    setToolTip("Click, then hold the new modifiers and release");
    // With no commands there is nothing to record a prefix for, so the picker stays disabled.
    setEnabled(!commands_.empty());
    QObject::connect(this, &QPushButton::clicked, this,
                     [this] { toggleRecording(bindings_, ChordBindings::RecordPrefix{commands_}); });
    observer_ = bindings_.observeBindings([this] { update(); });
    update();
}

ModifierPicker::~ModifierPicker() {
    bindings_.stopObservingBindings(observer_);
}

void ModifierPicker::update() {
    // While this group's prefix is being recorded the prompt replaces the caps; otherwise the
    // shared modifiers show, or a dimmed "Mixed" when sharedModifiers returns none.
    if (recordingFor(bindings_, ChordBindings::RecordPrefix{commands_}))
        setCaps({{std::string(prefixRecordingCapText), false}});
    else
        setCaps(prefixCaps(bindings_.sharedModifiers(commands_), bindings_.words()));
}

} // namespace quillmere
