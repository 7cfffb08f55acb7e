/*
 * Shows a card and starts a routine on its owner that hides it again, keeping the handle for the
 * next call.
 */
#include "menu/moment_notice.h"

#include "platform/ui/text_label.h"

namespace korvane {

void MomentNotice::show(kv::Behaviour& owner, kv::GameObject& notice, float seconds,
                        std::optional<std::string> text) {
    // An earlier countdown left running would hide the card too soon.
    hiding_.stop();
    if (text)
        if (kv::GameObject* line = notice.findChild("Text"))
            line->getComponent<kv::ui::TextLabel>()->text = std::move(*text);
    notice.setActive(true);
    hiding_ = owner.startRoutine(hideLater(&notice, seconds));
}

kv::Routine MomentNotice::hideLater(kv::Ref<kv::GameObject> notice, float seconds) {
    co_await kv::waitSeconds(seconds);
    // The card may be gone after the wait.
    if (kv::GameObject* shown = notice.get()) shown->setActive(false);
}

}  // namespace korvane
