#pragma once

#include "platform/ManualMainQueue.h"
#include "platform/bridge/Bridge.h"

#include <optional>
#include <string>
#include <vector>

namespace quillmere {

inline const QString compositorName = "com.brenvald.QuillmereTests.Compositor";

// A compositor played by the test, which takes the bridge out when told to. KWin says nothing of it and is
// asked; GNOME Shell tells by itself, and runs its extension again by itself.
class FakeHost final : public Bridge::Host {
  public:
    FakeHost(ManualMainQueue& queue, bool tells) : queue_(queue), tells_(tells) {}

    std::string compositor() const override { return "Compositor"; }
    DesktopEnvironment environment() const override { return DesktopEnvironment::kdePlasma; }
    QString busName() const override { return compositorName; }
    std::optional<std::string> load(const Bridge::Introduction& told) override {
        loads.push_back(queue_.now());
        introduction = told;
        return refusal;
    }
    // The token the bridge was given at its latest load, for a FakeBridge to show.
    std::function<QString()> token() const {
        return [this] { return QString::fromStdString(introduction.token); };
    }
    void unload() override {}
    std::string version(const std::string& api) const override { return api; }
    std::optional<std::string> withoutPictures() const override { return std::nullopt; }
    bool loadsAgain() const override { return !tells_; }
    bool watchRemoval(Removed removed) override {
        if (tells_)
            removed_ = std::move(removed);
        return tells_;
    }
    void checkInside(std::function<void(std::optional<std::string> removed)> answered) override {
        ++checks;
        answered(inside ? std::nullopt : std::optional<std::string>("the script was unloaded"));
    }
    void checkAnswers(std::function<void(bool answers)> answered) override { answered(answers); }

    // The compositor takes the bridge out: asked, it says so from then on; telling, it says so now.
    void takeOut() {
        inside = false;
        if (removed_)
            removed_("the extension was turned off");
    }

    std::vector<MainQueue::Instant> loads;
    Bridge::Introduction introduction;
    int checks = 0;
    bool inside = true;
    // Whether the compositor answers on the bus; a stopped one does not.
    bool answers = true;
    // Why loading fails from then on; none while it succeeds.
    std::optional<std::string> refusal;

  private:
    ManualMainQueue& queue_;
    const bool tells_;
    Removed removed_;
};

} // namespace quillmere
