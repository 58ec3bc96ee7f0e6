#pragma once

#include "platform/Accessibility.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11WindowHints.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quillmere {

// Reads of a client window's properties, each asked of the server afresh and answered in the accessibility
// interface's terms: a window that vanished answers invalidUIElement, any other failed read cannotComplete.
// Frames are the frame a person sees: decorations included, the shadow that a client drawing its own frame
// paints inside its window not.
class X11WindowReader {
  public:
    explicit X11WindowReader(X11Connection& connection) : connection_(connection) {}

    static AXError error(X11Error error);

    // What a window newly managed is first known by.
    struct FirstLook {
        std::int32_t pid = 0;
        // None when it could not be read.
        std::optional<Rect> frame;
        bool minimized = false;
        Framing framing;
        SizeHints hints;
    };

    AXResult<Rect> frame(XWindow window);
    // All of it in one round trip; invalidUIElement for a window already gone.
    AXResult<FirstLook> firstLook(XWindow window);
    // The frames of many windows in one round trip; none for a window whose read failed.
    std::vector<std::optional<Rect>> frames(std::span<const XWindow> windows);
    struct FrameReading {
        std::optional<Rect> frame;
        // The outer bounds of the window it is framed in, read with it.
        std::optional<Rect> frameWindow;
    };
    // As above, each with the window it is framed in (none for a client that is its own frame), a child of
    // the root.
    std::vector<FrameReading> frames(std::span<const XWindow> windows, std::span<const XWindow> framedIn);
    AXResult<Framing> framing(XWindow window);
    // Minimized, not merely on a desktop not shown (see MinimizedState).
    AXResult<bool> minimized(XWindow window);
    // The atoms of _NET_WM_STATE.
    AXResult<std::vector<XAtom>> states(XWindow window);
    std::vector<std::optional<std::vector<XAtom>>> states(std::span<const XWindow> windows);
    AXResult<SizeHints> sizeHints(XWindow window);
    // What the client's own properties tell of it beyond its frame.
    struct ClientFacts {
        // Neither a dialog, a utility or other special window, nor owned by another window.
        bool standard = false;
        std::string title;
        bool minimized = false;
    };
    AXResult<ClientFacts> clientFacts(XWindow window);
    // Of many windows in one round trip.
    std::vector<std::optional<ClientFacts>> clientFacts(std::span<const XWindow> windows);
    AXResult<bool> closable(XWindow window);
    std::optional<XWindow> activeWindow();
    // The parents of many windows in one round trip; none for a window whose read failed.
    std::vector<std::optional<XWindow>> parents(std::span<const XWindow> windows);
    // One of the root's lists of managed windows; none when it could not be read.
    std::optional<std::vector<XWindow>> clientList(X11Atom list);
    // The owning process; 0 when nothing says.
    std::int32_t pid(XWindow window);
    // A window manager that ends or is replaced lets go of every window, and the next one lists them again
    // one by one: such a window is still shown (or iconic, as the old one left it). A window its application
    // withdrew is neither.
    bool keptAfterLetGo(XWindow window);

  private:
    AXError failure(XWindow window);

    X11Connection& connection_;
};

} // namespace quillmere
