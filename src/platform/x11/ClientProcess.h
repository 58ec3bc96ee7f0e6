#pragma once

#include "platform/x11/X11Connection.h"
#include "platform/x11/X11Property.h"

#include <cstdint>
#include <optional>

namespace quillmere {

// The process that owns a client window: the one its _NET_WM_PID names (`wmPid`, as read), else, for a
// client that sets none, the one the server knows it by when it runs on this machine (X-Resource); none
// when neither says.
std::optional<std::int32_t> clientProcess(X11Connection& connection, XWindow window,
                                          const X11Property& wmPid);

} // namespace quillmere
