#include "state/quality_choice.h"

#include "platform/core/log.h"
#include "platform/render/render_scene.h"
#include "state/saved_keys.h"

namespace kv {

RenderQuality startingQuality(KeyStore& store, std::string_view glRenderer) {
    const RenderQuality automatic = qualityForRenderer(glRenderer);
    const std::string saved = store.getText(keys::renderQuality);
    if (saved.empty()) return automatic;
    if (const auto chosen = qualityNamed(saved)) return *chosen;
    log(LogLevel::warn,
        "saved key \"{}\" holds \"{}\", expected \"Low\", \"Medium\" or \"High\"; drawing at {} "
        "for this renderer",
        keys::renderQuality, saved, qualityName(automatic));
    return automatic;
}

void chooseQuality(KeyStore& store, RenderQuality quality) {
    RenderScene::current().setQuality(quality);
    store.setText(keys::renderQuality, qualityName(quality));
}

}  // namespace kv
