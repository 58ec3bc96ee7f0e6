#pragma once

#include <QWidget>
#include <functional>
#include <string_view>
#include <vector>

namespace quillmere {

// What stands where there is nothing to show: a large symbol, a title, a description and a button for each
// way the description offers out of it, centred.
class EmptyState final : public QWidget {
  public:
    struct Action {
        QString title;
        std::function<void()> triggered;
    };

    EmptyState(std::string_view symbol, const QString& title, const QString& description,
               const std::vector<Action>& actions, QWidget* parent = nullptr);
};

} // namespace quillmere
