/*
 * Reads the saved rider and bike numbers once, at set-up, and writes the matching textures into
 * the two materials.
 */
#include "level/player_activate.h"

#include "platform/core/current.h"
#include "platform/store/store.h"
#include "state/saved_keys.h"

kv::Ref<PlayerActivate> PlayerActivate::instance;

KV_TYPE(PlayerActivate) {
    t.staticField("instance", &PlayerActivate::instance);

    t.field("HeroMat", &PlayerActivate::HeroMat);
    t.field("HeroText", &PlayerActivate::HeroText).atMost(PlayerActivate::riderCount);
    t.field("first", &PlayerActivate::first);
    t.field("second", &PlayerActivate::second);
    t.field("third", &PlayerActivate::third);
    t.field("Bike", &PlayerActivate::Bike);
}

void PlayerActivate::onCreate() {
    instance = this;
}

// A choice outside the shops' ranges (or past the scene's rider textures) leaves
// that material as the scene has it.
void PlayerActivate::setUp() {
    const int hero = kv::store().getInt(korvane::keys::selectedHero);
    // The list's own size is the limit, not riderCount: with three textures, rider 3 fails the
    // test and the suit stays unchanged.
    if (hero >= 0 && hero < int(HeroText.size()))
        kv::materialOf(HeroMat).mainTexture = HeroText[size_t(hero)];
    const int bike = kv::store().getInt(korvane::keys::selectedBike);
    // Pointers let the number pick a field without copying the assets: bike 1 takes second.
    const kv::TextureAsset* paints[] = {&first, &second, &third};
    if (bike >= 0 && bike < 3) kv::materialOf(Bike).mainTexture = *paints[bike];
}
