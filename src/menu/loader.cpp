/*
 * Runs the loading bar as a routine started on each enable, so every showing begins again at a
 * tenth full.
 */
#include "menu/loader.h"

#include <array>

#include "menu/main_menu.h"
#include "platform/scene/reflection.h"

KV_TYPE(loader) {
    t.field("Filler", &loader::Filler);
}

void loader::onEnable() {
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
