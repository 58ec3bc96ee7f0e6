/*
 * Builds each application's simulated menu bar as a flat vector of nodes that name their children
 * by index, and answers accessibility reads and presses for menu nodes and for windows'
 * full-screen and close buttons. Setting a bar puts its root at index 0, and reads and presses
 * find a node through the element target's process and menu index. Pressing a button closes the
 * window or takes it into or out of full screen; pressing an enabled menu item with a tile effect
 * starts the split-screen picker.
 */
#include "platform/sim/SimulatedDesktop.h"
#include "platform/sim/SimulatedWindows.h"

#include <stdexcept>

namespace quillmere {

using Kind = sim::ElementTarget::Kind;

void SimulatedDesktop::setMenuBar(std::int32_t pid, const std::vector<MenuSetup>& barItems) {
    // Called only for its check of the process; the result is unused.
    world_.appOrThrow(pid);
    if (world_.menus.contains(pid))
        throw std::invalid_argument("application " + std::to_string(pid) + " has its menu bar already");
    std::vector<sim::MenuNode>& nodes = world_.menus[pid];
    // The bar's element target has menu index 0, its place at the front of the vector.
    nodes.push_back({.role = "AXMenuBar", .element = world_.newElement({Kind::menu, pid, 0, 0})});
    for (const MenuSetup& item : barItems) {
        const std::size_t child = addMenuNode(pid, item);
        nodes.front().children.push_back(child);
    }
}

// Appends the node before its children, depth first, so its index is fixed before recursing; e.g.
// a menu at index n with two leaf items gives them n+1 and n+2.
std::size_t SimulatedDesktop::addMenuNode(std::int32_t pid, const MenuSetup& setup) {
    std::vector<sim::MenuNode>& nodes = world_.menus.at(pid);
    const std::size_t index = nodes.size();
    nodes.push_back({setup.role,
                     setup.title,
                     setup.identifier,
                     setup.enabled,
                     setup.effect,
                     {},
                     world_.newElement({Kind::menu, pid, 0, index})});
    for (const MenuSetup& child : setup.children) {
        const std::size_t added = addMenuNode(pid, child);
        // Indexed again rather than held by reference, because the recursive push_back may
        // reallocate the vector.
        nodes[index].children.push_back(added);
    }
    return index;
}

AXResult<AXAttributeValue> SimulatedWindows::readFullScreenButton(const sim::Window& window) {
    if (window.failingAttributes.contains(AXAttribute::fullScreenButton))
        return AXError::cannotComplete;
    // The element is made on the first read and kept, so later reads give the same handle.
    auto [found, added] = world_.fullScreenButtons.try_emplace(window.number, 0);
    if (added)
        found->second = world_.newElement({Kind::fullScreenButton, window.pid, window.number});
    return AXAttributeValue(AXElement(found->second));
}

AXResult<AXAttributeValue> SimulatedWindows::readControl(const sim::ElementTarget& target,
                                                         AXAttribute name) const {
    if (target.kind == Kind::fullScreenButton || target.kind == Kind::closeButton) {
        if (name == AXAttribute::role)
            return AXAttributeValue(std::string("AXButton"));
        if (name == AXAttribute::subrole)
            return AXAttributeValue(
                std::string(target.kind == Kind::closeButton ? "AXCloseButton" : "AXFullScreenButton"));
        return AXError::attributeUnsupported;
    }
    // Any other kind is taken as a menu node; at throws for an unknown process or index.
    const sim::MenuNode& node = world_.menus.at(target.pid).at(target.menuNode);
    const auto text = [](const std::optional<std::string>& value) {
        return value ? AXResult<AXAttributeValue>(*value) : AXError::noValue;
    };
    if (name == AXAttribute::role)
        return AXAttributeValue(node.role);
    if (name == AXAttribute::title)
        return text(node.title);
    if (name == AXAttribute::identifier)
        return text(node.identifier);
    // An enabled value never set reads as no value, not as false.
    if (name == AXAttribute::enabled)
        return node.enabled ? AXResult<AXAttributeValue>(*node.enabled) : AXError::noValue;
    if (name == AXAttribute::children) {
        std::vector<AXElement> children;
        for (std::size_t child : node.children)
            children.push_back(AXElement(world_.menus.at(target.pid).at(child).element));
        return AXAttributeValue(std::move(children));
    }
    return AXError::attributeUnsupported;
}

AXError SimulatedWindows::press(const sim::ElementTarget& target, AXAction action) {
    if (action != AXAction::press)
        return AXError::actionUnsupported;
    if (target.kind == Kind::closeButton) {
        desktop_.closeWindow(target.window);
        return AXError::success;
    }
    if (target.kind == Kind::fullScreenButton) {
        sim::Window& pressed = world_.windows.at(target.window);
        if (world_.fullScreenSpace(pressed)) {
            desktop_.leaveFullScreen(pressed);
            return AXError::success;
        }
        // Only a window on exactly one Desktop can go full screen.
        if (pressed.onAllSpaces || pressed.spaces.size() != 1)
            return AXError::cannotComplete;
        desktop_.makeFullScreen({pressed.number});
        return AXError::success;
    }
    const sim::MenuNode& node = world_.menus.at(target.pid).at(target.menuNode);
    // An unset enabled counts as enabled; only an explicit false refuses.
    if (node.enabled == false)
        return AXError::cannotComplete;
    if (node.effect != sim::MenuEffect::none)
        desktop_.startTilePicker(target.pid, node.effect == sim::MenuEffect::tileLeft);
    return AXError::success;
}

} // namespace quillmere
