/*
 * Reads the saved choice each time the object is enabled and puts the matching picture on it
 * through wearPicture.
 */
#include "menu/chosen_paint.h"

#include "menu/display_paint.h"
#include "platform/core/current.h"
#include "platform/scene/game_object.h"
#include "platform/store/store.h"

KV_TYPE(ChosenPaint) {
    t.field("material", &ChosenPaint::material);
    t.field("choiceKey", &ChosenPaint::choiceKey);
    t.field("pictures", &ChosenPaint::pictures);
}

void ChosenPaint::onEnable() {
    if (pictures.empty()) return;
    const int chosen = kv::store().getInt(choiceKey);
    // With three pictures, a saved 3 or -1 falls back to entry 0.
    const bool known = chosen >= 0 && chosen < static_cast<int>(pictures.size());
    korvane::wearPicture(gameObject(), material, pictures[known ? static_cast<size_t>(chosen) : 0]);
}
