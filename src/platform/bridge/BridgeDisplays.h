#pragma once

#include "platform/Displays.h"
#include "platform/bridge/Bridge.h"

#include <functional>

namespace quillmere {

// The compositor's outputs (GNOME's monitors) as displays. A display's number is made from the output's name,
// and its identity from the make, model and serial the bridge gives (KWin 6, GNOME), the name standing in for
// a missing serial, else from its name and size, so that a display keeps its identity across unplugging and
// plugging back, and two of one model stay apart. The visible frame is the
// compositor's work area for the output, without the panels. The main display is the one at the origin.
class BridgeDisplays final : public Displays {
  public:
    explicit BridgeDisplays(Bridge& bridge);
    ~BridgeDisplays() override;
    BridgeDisplays(const BridgeDisplays&) = delete;
    BridgeDisplays& operator=(const BridgeDisplays&) = delete;

    std::vector<DisplayId> activeDisplays() override;
    DisplayId mainDisplay() override;
    Rect bounds(DisplayId display) override;
    DisplayHardware hardware(DisplayId display) override;
    std::optional<std::string> uuid(DisplayId display) override;
    std::optional<std::vector<DisplayId>> displaysWithPoint(Point point, std::uint32_t maxDisplays) override;
    std::vector<Screen> screens() override;
    std::optional<Screen> mainScreen() override;

    // Called when outputs or their work areas change.
    void onChange(std::function<void()> changed) { changed_ = std::move(changed); }

    static DisplayId displayOf(const BridgeOutput& output);
    static DisplayHardware hardwareOf(const BridgeOutput& output);
    static std::string uuidOf(const BridgeOutput& output);
    // A number for a text that stays the same from run to run.
    static std::uint32_t stableNumber(std::string_view text);

  private:
    // The main one first.
    std::vector<const BridgeOutput*> outputs() const;
    const BridgeOutput* find(DisplayId display) const;

    Bridge& bridge_;
    Bridge::ListenerId listener_;
    std::function<void()> changed_;
};

} // namespace quillmere
