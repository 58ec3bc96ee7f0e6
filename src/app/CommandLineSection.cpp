/*
 * Shows the state of the command-line link in Settings and lets the user install it. showState
 * makes every change to the widgets, reading the button title, enabled state, state line, status
 * and message from the CommandLineSettings. reload refreshes those settings first. It runs at
 * construction, each time the section is shown and each time the application becomes active, so a
 * link made or removed elsewhere stays current. Installing runs install and then showState, with
 * no refresh in between.
 */
#include "app/CommandLineSection.h"

#include "widgets/FileReveal.h"
#include "widgets/SwitchRow.h"
#include "widgets/SymbolPixmap.h"

#include <QFontDatabase>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace quillmere {
namespace {

// Who asks for the password the link needs: the Mac itself, or a Linux desktop's authentication agent.
constexpr DesktopText installCaption{"Creates /usr/local/bin/quillmere pointing to this app. macOS may ask "
                                     "for an administrator password. Keep Quillmere running when sending "
                                     "commands.",
                                     "Creates /usr/local/bin/quillmere pointing to this app. Your desktop "
                                     "may ask for an administrator password. Keep Quillmere running when "
                                     "sending commands."};

} // namespace

CommandLineSection::CommandLineSection(CommandLineSettings settings, std::filesystem::path guide,
                                       DesktopWords words, QWidget* parent)
    : QWidget(parent), settings_(std::move(settings)), install_(new QPushButton), state_(captionLabel("")),
      messageRow_(new QWidget), message_(captionLabel("")), guide_(new QPushButton("Command-line guide")) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* box = new QGroupBox("Command line");
    auto* rows = new QVBoxLayout(box);

    auto* commandRow = new QHBoxLayout;
    auto* texts = new QVBoxLayout;
    auto* name = new QLabel("quillmere");
    name->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    texts->addWidget(name);
    texts->addWidget(captionLabel("Load profiles and control windows from your terminal or automation."));
    commandRow->addLayout(texts, 1);
    commandRow->addWidget(install_, 0, Qt::AlignTop);
    rows->addLayout(commandRow);
    auto* stateRow = new QHBoxLayout;
    // Drawn at size 14 in the placeholder colour, and shown only while the status is installed.
    stateIcon_ = symbolLabel("checkmark.circle", QPalette().color(QPalette::PlaceholderText), 14, "Installed");
    stateRow->addWidget(stateIcon_);
    stateRow->addWidget(state_, 1);
    rows->addLayout(stateRow);

    // The error symbol and the message text share this red. The whole row hides when there is no
    // message.
    const QColor red(0xFF, 0x3B, 0x30);
    auto* messageLayout = new QHBoxLayout(messageRow_);
    messageLayout->setContentsMargins(0, 0, 0, 0);
    messageLayout->addWidget(symbolLabel("exclamationmark.triangle", red, 14, "Error"));
    message_->setStyleSheet(QString("color: %1;").arg(red.name()));
    messageLayout->addWidget(message_, 1);
    rows->addWidget(messageRow_);
    rows->addWidget(guide_, 0, Qt::AlignLeft);
    column->addWidget(box);
    // The words pick the macOS or the Linux wording. The explicit size bounds the conversion to
    // the view's length, since a string_view need not end in a null.
    const std::string_view caption = installCaption.in(words);
    column->addWidget(
        captionLabel(QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()))));

    QObject::connect(install_, &QPushButton::clicked, this, [this] {
        settings_.install();
        showState();
    });
    // The path moves into the lambda, which opens it on every click.
    QObject::connect(guide_, &QPushButton::clicked, this, [guide = std::move(guide)] { openFile(guide); });
    // Connected with this as context, so the connection ends with the widget.
    QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            reload();
    });
    reload();
}

void CommandLineSection::reload() {
    settings_.refresh();
    showState();
}

void CommandLineSection::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    reload();
}

void CommandLineSection::showState() {
    install_->setText(QString::fromStdString(settings_.buttonTitle()));
    install_->setEnabled(settings_.buttonEnabled());
    const auto line = settings_.stateLine();
    state_->setText(line ? QString::fromStdString(*line) : QString());
    // A missing state line hides the label instead of leaving it empty.
    state_->setVisible(line.has_value());
    stateIcon_->setVisible(settings_.status() == CommandLineLink::Status::installed);
    const auto& message = settings_.message();
    message_->setText(message ? QString::fromStdString(*message) : QString());
    messageRow_->setVisible(message.has_value());
}

} // namespace quillmere
