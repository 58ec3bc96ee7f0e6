#pragma once

#include "core/DesktopWords.h"
#include "core/LayoutMode.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QWidget>
#include <functional>

namespace quillmere {

// Tile, Stack or Float as three symbol segments, Tile first.
class LayoutModePicker final : public QWidget {
  public:
    // Its help speaks the desktop's words.
    explicit LayoutModePicker(DesktopWords words, QWidget* parent = nullptr);

    // Told each mode the user chooses; never a mode set from outside.
    std::function<void(LayoutMode)> onChoose = [](LayoutMode) {};

    void setMode(LayoutMode mode);
    LayoutMode mode() const;
    QAbstractButton* segment(LayoutMode mode) const;

  private:
    QButtonGroup* group_;
};

} // namespace quillmere
