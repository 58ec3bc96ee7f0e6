#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

struct xkb_context;
struct xkb_keymap;

namespace quillmere {

// One keyboard layout of the system's (xkb-data), as xkbcommon reads it: what each key types, alone and with
// Shift, and whether Shift took part in it. A compositor that matches its shortcuts by the key with Shift
// applied (KWin) is told the chords in those words.
class KeyboardLayoutKeys {
  public:
    // A layout as the desktop names it ("de", variant "nodeadkeys"); an empty layout is xkbcommon's default
    // (XKB_DEFAULT_LAYOUT, else "us"), as a compositor without a configured layout uses it.
    struct Name {
        std::string layout;
        std::string variant;
        friend bool operator==(const Name&, const Name&) = default;
    };

    // What a key types: its key symbol, and whether Shift, held, was consumed in choosing it (as GTK tells
    // it: Shift changed what the key types).
    struct Typed {
        std::uint32_t keysym = 0;
        bool shiftConsumed = false;
        friend bool operator==(const Typed&, const Typed&) = default;
    };

    // None when xkb-data has no such layout.
    static std::optional<KeyboardLayoutKeys> load(const Name& name);

    // What the key with that X key code types, with Shift held or not; none when it types nothing.
    std::optional<Typed> typed(std::uint32_t xKeyCode, bool shift) const;

    const Name& name() const { return name_; }
    // "de", "de (nodeadkeys)": for the log and the user.
    std::string described() const;

  private:
    struct ContextFree {
        void operator()(xkb_context* context) const;
    };
    struct KeymapFree {
        void operator()(xkb_keymap* keymap) const;
    };

    KeyboardLayoutKeys(Name name, std::shared_ptr<xkb_keymap> keymap)
        : name_(std::move(name)), keymap_(std::move(keymap)) {}

    Name name_;
    std::shared_ptr<xkb_keymap> keymap_;
};

} // namespace quillmere
