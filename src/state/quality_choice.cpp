/*
 * Resolves the saved quality text against the level the GL renderer suggests, which is worked out
 * first because both fallbacks, for an empty text and for an unknown one, need it. A new choice
 * goes to the current RenderScene and then to the key that the next start reads.
 */
#include "state/quality_choice.h"

#include "platform/core/log.h"
#include "platform/render/render_scene.h"
#include "state/saved_keys.h"

namespace korvane {

kv::RenderQuality startingQuality(kv::KeyStore& store, std::string_view glRenderer) {
    const kv::RenderQuality automatic = kv::qualityForRenderer(glRenderer);
    const std::string saved = store.getText(keys::renderQuality);
    if (saved.empty()) return automatic;
    if (const auto chosen = kv::qualityNamed(saved)) return *chosen;
    kv::log(
        kv::LogLevel::warn,
        "saved key \"{}\" holds \"{}\", expected \"Low\", \"Medium\" or \"High\"; drawing at {} "
        "for this renderer",
        keys::renderQuality, saved, kv::qualityName(automatic));
    return automatic;
}

void chooseQuality(kv::KeyStore& store, kv::RenderQuality quality) {
    kv::RenderScene::current().setQuality(quality);
    store.setText(keys::renderQuality, kv::qualityName(quality));
}

}  // namespace korvane
