#pragma once

#include "widgets/WidgetsOfType.h"
#include "widgets/Keycap.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStringList>
#include <QWidget>
#include <algorithm>

namespace quillmere {

// Every text the widget and those of its descendants that show with it show or say to assistive technology:
// labels, buttons, group titles, choices, placeholders, key caps, tooltips and accessible names.
inline QStringList shownTexts(const QWidget& root) {
    QStringList texts;
    QList<QWidget*> widgets = root.findChildren<QWidget*>();
    widgets.prepend(const_cast<QWidget*>(&root));
    for (const QWidget* widget : widgets) {
        if (!widget->isVisibleTo(&root) && widget != &root)
            continue;
        texts << widget->toolTip() << widget->accessibleName() << widget->windowTitle();
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            texts << label->text();
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            texts << button->text();
        if (const auto* group = qobject_cast<const QGroupBox*>(widget))
            texts << group->title();
        if (const auto* field = qobject_cast<const QLineEdit*>(widget))
            texts << field->placeholderText();
        if (const auto* choice = qobject_cast<const QComboBox*>(widget))
            for (int index = 0; index < choice->count(); ++index)
                texts << choice->itemText(index);
    }
    for (const Keycap* keycap : widgetsOfType<Keycap>(root))
        if (keycap->isVisibleTo(&root))
            texts << keycap->text();
    texts.removeAll(QString());
    return texts;
}

// What only a Mac has or how only a Mac writes keys, which nothing may say on a Linux desktop.
inline const QStringList& macWords() {
    static const QStringList words =
        QStringList{"⌘", "⌥", "⌃", "⇧", "fn "} +
        QStringList{"macOS", "Mac ", "Mission Control", "System Settings"} +
        QStringList{"Accessibility", "Screen Recording", "SIP", "Spotlight"} +
        QStringList{"Finder", "Dock", "green button", "Raycast", "skhd", "Karabiner"} +
        QStringList{"menu bar", "Menu bar", "Menu Bar", "menu-bar", "Menu-bar"};
    return words;
}

// What the Mac calls a Space, which a Linux desktop calls a Desktop: not the space bar ("Space",
// "Ctrl+Space") nor spacing ("Space round windows").
inline bool namesASpace(const QString& text) {
    static const QRegularExpression space(R"((?<![+⌘⌥⌃⇧])\bSpaces?\b(?! round))");
    return text != "Space" && space.match(text).hasMatch();
}

// The shown texts that name any of the Mac's words or a Space, each once.
inline QStringList macTexts(const QWidget& root) {
    QStringList found;
    for (const QString& text : shownTexts(root)) {
        const bool mac = namesASpace(text) || std::ranges::any_of(macWords(), [&text](const QString& word) {
                             return text.contains(word);
                         });
        if (mac && !found.contains(text))
            found << text;
    }
    return found;
}

} // namespace quillmere
