/*
 * Keeps one line of text on screen until a deadline in unscaled time. Text reaches it directly
 * through show(), or from another thread through post(), which only parks it under a mutex until
 * frameStart() passes it to show(). The text outlives its widgets, so sceneLoaded() can rebuild
 * them from it.
 */
#include "platform/services/sim/notice.h"

#include "platform/core/current.h"
#include "platform/core/game_time.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"

namespace kv {
namespace {

// The small banner's height and a gap above it.
constexpr float bannerClearance = 50 + 12;

}  // namespace

void Notice::show(std::string text) {
    takeDown();
    text_ = std::move(text);
    if (!hasWorld()) return;
    until_ = time().unscaledTime + seconds_;
    build();
}

void Notice::post(std::string text) {
    std::lock_guard lock(postedMutex_);
    posted_ = std::move(text);
}

void Notice::frameStart() {
    std::optional<std::string> posted;
    {
        // Held only for the swap, so widgets are built without the mutex. Of two posts between
        // frames, only the later is shown.
        std::lock_guard lock(postedMutex_);
        posted.swap(posted_);
    }
    if (posted) return show(std::move(*posted));
    if (showing() && hasWorld() && time().unscaledTime >= until_) {
        takeDown();
        text_.clear();
    }
}

void Notice::sceneLoaded() {
    // The deadline is left alone, so a load doesn't extend the notice's time.
    if (showing() && !root_) build();
}

void Notice::build() {
    World& w = world();
    GameObject* root = w.createObject(name_);
    root->addComponent<ui::Canvas>();

    // A dark strip above the small banner's place at the bottom edge (50 high), so the banner
    // never covers it; it lets pointers through to the game.
    GameObject* strip = w.createObject("Strip", root);
    auto* place = strip->addComponent<ui::RectTransform>();
    place->anchorMin = {0.5f, 1};
    place->anchorMax = {0.5f, 1};
    place->pivot = {0.5f, 1};
    // Negative offsets go up from the bottom edge: row 0 sits at -62, row 1 at -114, leaving 8
    // between the 44-high strips.
    place->offset = {0, -bannerClearance - 52.0f * float(row_)};
    place->size = {1100, 44};
    auto* backdrop = strip->addComponent<ui::Image>();
    backdrop->color = {0, 0, 0, 0.7f};
    backdrop->blocksPointers = false;

    GameObject* line = w.createObject("Text", strip);
    auto* label = line->addComponent<ui::TextLabel>();
    label->text = text_;
    label->fontSize = 20;
    label->color = {1, 1, 1, 1};
    root_ = root;
}

void Notice::takeDown() {
    if (GameObject* root = root_.get()) root->world().destroy(root);
    root_ = nullptr;
}

}  // namespace kv
