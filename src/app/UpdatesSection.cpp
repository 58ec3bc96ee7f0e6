/*
 * Builds the Updates rows into a form from what the caller passes. An empty check function leaves
 * out both the channel menu and the check button, and an absent acknowledgements text leaves out
 * its button. The channel menu writes the picked channel to the user defaults as soon as it is
 * chosen. The acknowledgements sheet is made the first time it is opened and reused after that.
 */
#include "app/UpdatesSection.h"

#include "shell/Updates.h"

#include <QDialog>
#include <QFile>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace quillmere {

UpdatesSection::UpdatesSection(UserDefaults& defaults, std::function<void()> check, std::string version,
                               std::optional<QString> acknowledgements, QWidget* parent)
    : QWidget(parent), version_(new QLabel(QString::fromStdString(version), this)),
      acknowledgements_(std::move(acknowledgements)) {
    auto* form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    if (check) {
        channel_ = new QComboBox(this);
        for (const Channel channel : allChannels)
            channel_->addItem(QString::fromStdString(channelTitle(channel)));
        // Rows are added in allChannels order, and the activated index is mapped back through that
        // same list to get the value to store.
        channel_->setCurrentIndex(static_cast<int>(currentChannel(defaults)));
        QObject::connect(channel_, &QComboBox::activated, this, [&defaults](int index) {
            defaults.setString(updateChannelKey,
                               std::string(rawValue(allChannels[static_cast<std::size_t>(index)])));
        });
        form->addRow("Channel", channel_);
    }
    version_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow("Version", version_);
    if (check) {
        check_ = new QPushButton("Check for Updates…", this);
        // The function is moved into the lambda, which then owns it for as long as the connection
        // lasts.
        QObject::connect(check_, &QPushButton::clicked, this, [check = std::move(check)] { check(); });
        form->addRow(check_);
    }
    if (acknowledgements_) {
        acknowledgementsButton_ = new QPushButton("Acknowledgements…", this);
        QObject::connect(acknowledgementsButton_, &QPushButton::clicked, this, [this] { showAcknowledgements(); });
        form->addRow(acknowledgementsButton_);
    }
}

std::optional<QString> UpdatesSection::bundledAcknowledgements() {
    QFile file(":/Acknowledgements.txt");
    // A missing or unreadable resource yields no text, so the constructor adds no Acknowledgements
    // button.
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QString::fromUtf8(file.readAll());
}

void UpdatesSection::showAcknowledgements() {
    // Built once and kept as a child of the section, so later clicks reopen the same sheet with
    // its text already filled in.
    if (!sheet_) {
        sheet_ = new QDialog(this);
        QDialog* sheet = sheet_;
        sheet->setWindowTitle("Acknowledgements");
        sheet->resize(600, 480);
        auto* layout = new QVBoxLayout(sheet);
        auto* text = new QPlainTextEdit(*acknowledgements_, sheet);
        text->setReadOnly(true);
        text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        layout->addWidget(text, 1);
        auto* done = new QPushButton("Done", sheet);
        done->setDefault(true);
        QObject::connect(done, &QPushButton::clicked, sheet, &QDialog::accept);
        layout->addWidget(done, 0, Qt::AlignRight);
    }
    // open() shows the sheet window-modal and returns at once; Done accepts it, which hides it.
    sheet_->open();
}

} // namespace quillmere
