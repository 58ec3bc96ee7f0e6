#pragma once

#include <QDBusConnection>

namespace quillmere {

// Keeps libdbus reading the connection however much of what it read the program still holds. By default it
// stops reading while that comes to more than 63 MiB and reads again once enough is let go; QtDBus of Qt 6.4
// lets a message go on the thread that handled it, where libdbus's word to read again is lost ("Socket
// notifiers cannot be enabled or disabled from another thread"), so one large call held for a handler on the
// main thread would leave the connection deaf for good. Each call is let go as soon as its handler is done
// with it, refused or not. False where QtDBus does not run on a libdbus of the process's own, which keeps the
// limit.
bool keepReadingWhateverIsHeld(const QDBusConnection& connection);

} // namespace quillmere
