#pragma once

#include "platform/UserDefaults.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>

class QDialog;

namespace quillmere {

// The rows of the General pane's Updates section: the channel, the version, the manual check and, when the
// application carries them, the acknowledgements in a sheet of their own. Without a check (updates come
// with the package) neither the channel nor the check is shown.
class UpdatesSection final : public QWidget {
  public:
    // `acknowledgements` is the text of the licences of what the application is built with, if it has one.
    UpdatesSection(UserDefaults& defaults, std::function<void()> check, std::string version,
                   std::optional<QString> acknowledgements, QWidget* parent = nullptr);

    // The acknowledgements bundled with the application; none when they cannot be read.
    static std::optional<QString> bundledAcknowledgements();

    // None without a check.
    QComboBox* channel() const { return channel_; }
    QLabel* version() const { return version_; }
    // None without a check.
    QPushButton* checkButton() const { return check_; }
    // None without acknowledgements.
    QPushButton* acknowledgementsButton() const { return acknowledgementsButton_; }
    // None until first shown.
    QDialog* acknowledgementsSheet() const { return sheet_; }

  private:
    void showAcknowledgements();

    QComboBox* channel_ = nullptr;
    QLabel* version_;
    QPushButton* check_ = nullptr;
    QPushButton* acknowledgementsButton_ = nullptr;
    QDialog* sheet_ = nullptr;
    std::optional<QString> acknowledgements_;
};

} // namespace quillmere
