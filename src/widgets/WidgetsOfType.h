#pragma once

#include <QString>
#include <QWidget>
#include <vector>

namespace quillmere {

// Our widget classes carry no meta-object of their own, so Qt's findChild cannot tell them apart (and from
// Qt 6.8 refuses to try): these look them up by their C++ type instead.

// The descendants of a widget of one of our widget classes, in creation order.
template <class Widget> std::vector<Widget*> widgetsOfType(const QWidget& root) {
    std::vector<Widget*> found;
    for (QWidget* child : root.findChildren<QWidget*>())
        if (auto* widget = dynamic_cast<Widget*>(child))
            found.push_back(widget);
    return found;
}

// The first descendant of that class with that object name, or null; one of another class with the same
// name is passed over.
template <class Widget> Widget* namedWidgetOfType(const QWidget& root, const QString& name) {
    for (QWidget* child : root.findChildren<QWidget*>(name))
        if (auto* widget = dynamic_cast<Widget*>(child))
            return widget;
    return nullptr;
}

} // namespace quillmere
