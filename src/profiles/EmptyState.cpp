/*
 * Builds a centred placeholder column with a large symbol, a bold title at 1.4 times the font
 * size, a caption, and a row of buttons. Stretches above and below centre the column vertically,
 * and stretches on both sides centre the buttons. Each button calls its action's function when
 * clicked. The connection uses this widget as context, so it ends when the widget is destroyed.
 */
#include "profiles/EmptyState.h"

#include "widgets/SwitchRow.h"
#include "widgets/SymbolPixmap.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillmere {

EmptyState::EmptyState(std::string_view symbol, const QString& title, const QString& description,
                       const std::vector<Action>& actions, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->addStretch();
    column->addWidget(symbolLabel(symbol, palette().color(QPalette::PlaceholderText), 44, title, this), 0,
                      Qt::AlignHCenter);
    auto* heading = new QLabel(title, this);
    QFont font = heading->font();
    font.setPointSizeF(font.pointSizeF() * 1.4);
    font.setBold(true);
    heading->setFont(font);
    column->addWidget(heading, 0, Qt::AlignHCenter);
    QLabel* detail = captionLabel(description, this);
    detail->setAlignment(Qt::AlignHCenter);
    // The full width, so that a wrapped description is as tall as its lines.
    column->addWidget(detail);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (const Action& action : actions) {
        auto* button = new QPushButton(action.title, this);
        // A null triggered function would be called on click like any other, so actions need a
        // target.
        QObject::connect(button, &QPushButton::clicked, this, action.triggered);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    column->addLayout(buttons);
    column->addStretch();
}

} // namespace quillmere
