/*
 * Each frame finds the topmost visible cover and enables only the key bindings on or beneath it in
 * the hierarchy, or all of them when no cover is visible. The bindings are gathered once in setUp,
 * so one added later is not governed.
 */
#include "menu/covered_keys.h"

#include "platform/scene/reflection.h"
#include "platform/ui/button.h"

KV_TYPE(CoveredKeys) {
    t.field("covers", &CoveredKeys::covers);
}

namespace {

// The walk starts at the object itself, so a binding placed directly on the cover counts.
bool under(const kv::GameObject& object, const kv::GameObject& cover) {
    for (const kv::GameObject* at = &object; at; at = at->parent())
        if (at == &cover) return true;
    return false;
}

}  // namespace

void CoveredKeys::setUp() {
    bindings_.clear();
    collect(gameObject());
}

void CoveredKeys::collect(kv::GameObject& object) {
    for (kv::ui::KeyBinding* binding : object.getComponents<kv::ui::KeyBinding>())
        bindings_.emplace_back(binding);
    for (kv::GameObject* child : object.children()) collect(*child);
}

kv::GameObject* CoveredKeys::topmostCover() const {
    for (auto it = covers.rbegin(); it != covers.rend(); ++it)
        if (*it && (*it)->activeInHierarchy()) return it->get();
    return nullptr;
}

void CoveredKeys::lateTick() {
    const kv::GameObject* cover = topmostCover();
    for (const auto& ref : bindings_) {
        kv::ui::KeyBinding* binding = ref.get();
        if (!binding) continue;
        const bool reaches = !cover || under(binding->gameObject(), *cover);
        // Only a change goes on, so a held button is released once, just before its binding is
        // switched off.
        if (binding->enabled() == reaches) continue;
        // A key holding its button as the cover opens lets go without a click.
        if (!reaches && binding->holding())
            if (auto* button = binding->gameObject().getComponent<kv::ui::Button>())
                button->releaseAll();
        binding->setEnabled(reaches);
    }
}
