#include "menu/loader.h"

#include <array>
#include <string>

#include "menu/loading_tips.h"
#include "menu/main_menu.h"
#include "platform/core/current.h"
#include "platform/scene/reflection.h"
#include "platform/store/store.h"
#include "state/saved_keys.h"

KV_TYPE(loader) {
    t.field("Filler", &loader::Filler);
    t.field("Tip", &loader::Tip);
}

// A level start has stored its number before the panel shows; the return from a level shows
// the tip of the level just left.
void loader::onEnable() {
    if (Tip)
        Tip->text =
            std::string(korvane::tips::forLevel(kv::store().getInt(korvane::keys::levelNumber)));
    startRoutine(load());
}

namespace {
constexpr std::array<float, 5> laterFills = {0.3f, 0.5f, 0.7f, 0.9f, 1.0f};
}  // namespace

kv::Routine loader::load() {
    Filler->fillAmount = 0.1f;
    MainMenu::instance->City->setActive(false);
    for (float fill : laterFills) {
        co_await kv::waitSeconds(1);
        Filler->fillAmount = fill;
    }
    // Holds the full bar for a sixth second, after the five waits in the loop.
    co_await kv::waitSeconds(1);
    MainMenu::instance->LoadingPanel->setActive(false);
    MainMenu::instance->City->setActive(true);
}
