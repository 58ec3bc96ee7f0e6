/*
 * Runs the capture flow. It loads the profiles and, when the last applied profile still exists,
 * offers to save into it; otherwise it shows a dialog that asks for a name. The dialog is a
 * message box with a line edit and a note slotted above its buttons. On each keystroke it asks
 * CaptureNaming for a choice, which retitles, enables or disables the first button and rewrites
 * the note. On confirm the choice is computed once more from the final text: an existing profile
 * is recaptured, and a new name is captured.
 */
#include "shell/CaptureDialog.h"

#include "menubar/PanelColors.h"
#include "platform/qt/QtText.h"
#include "shell/ProfileAlerts.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace quillmere {
namespace {

constexpr std::string_view captureMessage = "Capture Layout";
constexpr DesktopText captureInformation{
    "Saves every Space's windows and tiling. To apply it by itself when these displays connect, turn on Apply "
    "automatically in Edit Profiles.",
    "Saves every Desktop's windows and tiling. To apply it by itself when these displays connect, turn on Apply "
    "automatically in Edit Profiles."};
// Button indexes of the save-target alert: the first saves into the last profile, the second goes
// on to name a new one, and any other answer cancels the whole flow.
constexpr std::size_t saveToLast = 0;
constexpr std::size_t newProfile = 1;

// Puts the widget between the texts and the buttons, where the box has no place of its own for it.
void insertAboveButtons(QMessageBox& box, QWidget* widget) {
    // The grid and the button box are looked up at run time; if either is missing, the widget is
    // simply appended to the layout.
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    auto* buttons = box.findChild<QDialogButtonBox*>();
    if (!grid || !buttons) {
        box.layout()->addWidget(widget);
        return;
    }
    int row = 0, column = 0, rows = 0, columns = 0;
    // Finds the buttons' cell; e.g. row 3 spanning 2 columns puts the widget at row 3 from column
    // 1 with span max(2-1,1)=1, and the buttons move to row 4 with their column and span kept.
    grid->getItemPosition(grid->indexOf(buttons), &row, &column, &rows, &columns);
    grid->removeWidget(buttons);
    grid->addWidget(widget, row, 1, 1, std::max(columns - 1, 1), Qt::AlignLeft);
    grid->addWidget(buttons, row + 1, column, rows, columns);
}

} // namespace

CaptureDialog::CaptureDialog(const CaptureNaming& naming, const std::string& initialName, DesktopWords words)
    : naming_(naming), field_(new QLineEdit), note_(new QLabel) {
    buttons_ = QtAlerts::prepare(
        *this, {.message = std::string(captureMessage),
                .informativeText = std::string(captureInformation.in(words)),
                .buttons = {"Capture", "Cancel"}});
    // The first button is Capture because it is listed first; it is cast to a push button so that
    // followField can retitle it.
    capture_ = qobject_cast<QPushButton*>(buttons_.front());

    auto* accessory = new QWidget;
    // The fixed size keeps the accessory the same size whatever the note says; the note wraps
    // within fieldWidth.
    accessory->setFixedSize(fieldWidth, accessoryHeight);
    auto* stack = new QVBoxLayout(accessory);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    field_->setFixedSize(fieldWidth, fieldHeight);
    field_->setText(qText(initialName));
    note_->setWordWrap(true);
    note_->setMaximumWidth(fieldWidth);
    QFont small = note_->font();
    // The note is drawn at 85% of its font's point size.
    small.setPointSizeF(small.pointSizeF() * 0.85);
    note_->setFont(small);
    QPalette palette = note_->palette();
    palette.setColor(QPalette::WindowText, PanelColors::secondary(palette));
    note_->setPalette(palette);
    stack->addWidget(field_);
    stack->addWidget(note_);
    stack->addStretch();
    insertAboveButtons(*this, accessory);

    // Called once before connecting, so the button and note already match the initial name when
    // the box first shows.
    followField();
    textChanged_ = connect(field_, &QLineEdit::textChanged, this, [this] { followField(); });
}

void CaptureDialog::showEvent(QShowEvent* event) {
    QMessageBox::showEvent(event);
    // The box gives its default button the focus; the name is what the user types first.
    field_->setFocus();
}

void CaptureDialog::followField() {
    const CaptureNaming::Choice choice = naming_.choose(field_->text().toStdString());
    capture_->setText(qText(choice.buttonTitle));
    capture_->setEnabled(choice.enabled);
    note_->setText(qText(choice.note));
}

std::optional<CaptureNaming::Choice> CaptureDialog::run(QtAlerts& alerts) {
    const std::size_t answer = alerts.exec(*this, buttons_);
    // Dropping the connection after exec means later changes to the field no longer touch the
    // button.
    disconnect(textChanged_);
    // Recomputed from the final text rather than kept from the last keystroke. Answer 0 is
    // Capture, and an empty chosen name cancels even if the button was enabled.
    CaptureNaming::Choice choice = naming_.choose(field_->text().toStdString());
    if (answer != 0 || choice.name.empty())
        return std::nullopt;
    return choice;
}

void captureLayout(const ProfileStore& store, const std::optional<std::string>& lastProfile,
                   const std::optional<std::string>& screenName, const SymbolImages& symbols, QtAlerts& alerts,
                   const CaptureActions& actions, DesktopWords words) {
    ProfileStore::Loaded loaded = store.load();
    if (lastProfile) {
        // Matched by exact name; a last profile that no longer loads goes straight to the naming
        // dialog.
        const auto last = std::ranges::find(loaded.profiles, *lastProfile, &Profile::name);
        if (last != loaded.profiles.end()) {
            const std::size_t answer = alerts.run(ProfileAlerts::saveTarget(*last, symbols)).button;
            if (answer == saveToLast) {
                actions.recapture(*last);
                return;
            }
            if (answer != newProfile)
                return;
        }
    }
    const CaptureNaming naming(std::move(loaded));
    // The naming must outlive the dialog, which keeps only a reference to it; both live until this
    // function returns.
    CaptureDialog dialog(naming, naming.initialName(screenName), words);
    const auto choice = dialog.run(alerts);
    if (!choice)
        return;
    if (choice->existing)
        actions.recapture(*choice->existing);
    else
        actions.capture(choice->name);
}

} // namespace quillmere
