#pragma once

#include "platform/x11/X11Connection.h"

#include <map>
#include <set>
#include <vector>

namespace quillmere {

// The windows between each managed client and the root: the frames the window manager reparents it into,
// one or several deep. A client's outer frame moves only when it or one of these is configured or
// reparented, so their events say exactly whose frame to read again. No server here.
class WindowAncestry {
  public:
    bool knows(XWindow client) const { return ancestors_.contains(client); }
    // From the client's parent up to the child of the root; empty for a client that is its own frame.
    const std::vector<XWindow>& of(XWindow client) const;
    std::vector<XWindow> clientsUnder(XWindow ancestor) const;

    void learned(XWindow client, std::vector<XWindow> ancestors);
    // Answers the windows no other client has above it.
    std::vector<XWindow> forget(XWindow client);

  private:
    std::map<XWindow, std::vector<XWindow>> ancestors_;
    std::map<XWindow, std::set<XWindow>> clients_;
};

} // namespace quillmere
