// The render quality the game runs at: the player's choice from the menu's settings,
// kept in the saved key "RenderQuality", or, until the player chooses, the level the
// machine's GL renderer gets (software rasterisers draw cheaper).
#pragma once

#include <string_view>

#include "platform/render/render_quality.h"
#include "platform/store/store.h"

namespace korvane {

// The saved choice, or the renderer's level when none is saved. A saved value that names
// no level is logged and the renderer's level is used (the key is left as it is until the
// player chooses again).
kv::RenderQuality startingQuality(kv::KeyStore& store, std::string_view glRenderer);

// Draws at `quality` from the next frame and keeps it as the player's choice.
void chooseQuality(kv::KeyStore& store, kv::RenderQuality quality);

}  // namespace korvane
