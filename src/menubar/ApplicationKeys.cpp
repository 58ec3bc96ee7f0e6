#include "menubar/ApplicationKeys.h"

#include "core/KeyNames.h"

namespace quillmere {

std::string ApplicationKeys::text(QKeyCombination keys, DesktopWords words) {
    KeyChord::Modifiers modifiers;
    const Qt::KeyboardModifiers held = keys.keyboardModifiers();
    // Qt's Ctrl is the Control key here; Meta is the Super key, which stands for Command.
    for (const auto& [qt, modifier] : {std::pair{Qt::ControlModifier, KeyChord::Modifier::ctrl},
                                       {Qt::AltModifier, KeyChord::Modifier::alt},
                                       {Qt::ShiftModifier, KeyChord::Modifier::shift},
                                       {Qt::MetaModifier, KeyChord::Modifier::cmd}})
        if (held.testFlag(qt))
            modifiers.insert(modifier);
    const std::string key =
        QKeySequence(keys.key()).toString(QKeySequence::PortableText).toLower().toStdString();
    return chordName(KeyChord{key, modifiers}, words);
}

} // namespace quillmere
