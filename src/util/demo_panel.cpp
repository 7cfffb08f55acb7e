/*
 * Answers the demo scene's buttons: each handler changes or plays one scene object through its
 * reference and then reports on the status label. The sunset flag and the two colour indices live
 * in the panel, so a press continues from where the last one left off.
 */
#include "util/demo_panel.h"

#include <array>

#include "platform/scene/reflection.h"

KV_TYPE(DemoPanel) {
    t.field("sun", &DemoPanel::sun);
    t.field("fireworks", &DemoPanel::fireworks);
    t.field("crate", &DemoPanel::crate);
    t.field("barrel", &DemoPanel::barrel);
    t.field("status", &DemoPanel::status);
    t.op("ToggleSunset", &DemoPanel::ToggleSunset);
    t.op("Fireworks", &DemoPanel::Fireworks);
    t.op("PaintCrate", &DemoPanel::PaintCrate);
    t.op("TintBarrels", &DemoPanel::TintBarrels);
}

namespace {

const std::array<kv::Color, 4> paints = {kv::Color{0.35f, 0.6f, 1.0f, 1},
                                         kv::Color{0.4f, 0.9f, 0.4f, 1},
                                         kv::Color{1.0f, 0.85f, 0.3f, 1}, kv::Color{1, 1, 1, 1}};

}  // namespace

void DemoPanel::say(const std::string& line) {
    status->text = line;
}

void DemoPanel::ToggleSunset() {
    // Flipped first, so the lines below read the new state: the first press gives the sunset at
    // intensity 0.8, the second noon at 1.0.
    sunset_ = !sunset_;
    sun->color = sunset_ ? kv::Color{1.0f, 0.55f, 0.3f, 1} : kv::Color{1.0f, 0.96f, 0.88f, 1};
    sun->intensity = sunset_ ? 0.8f : 1.0f;
    say(sunset_ ? "The sun sets: warm light, long shadows" : "Back to noon");
}

void DemoPanel::Fireworks() {
    fireworks->play();
    say("Fireworks: the effect and its children play");
}

void DemoPanel::PaintCrate() {
    crate->ownMaterial().color = paints[size_t(crateColour_)];
    // Moves on to the colour for the next press and wraps, so the fourth press paints white and
    // the fifth starts again at blue.
    crateColour_ = (crateColour_ + 1) % int(paints.size());
    say("One crate painted: its own copy of the material");
}

void DemoPanel::TintBarrels() {
    static const std::array<kv::Color, 3> tints = {kv::Color{0.2f, 0.45f, 0.8f, 1},
                                                   kv::Color{0.2f, 0.7f, 0.3f, 1},
                                                   kv::Color{0.75f, 0.22f, 0.17f, 1}};
    // Must be the shared material: ownMaterial() would give this barrel its own copy and leave the
    // others untinted.
    barrel->sharedMaterial().color = tints[size_t(barrelColour_)];
    barrelColour_ = (barrelColour_ + 1) % int(tints.size());
    say("Every barrel tinted: they share one material");
}
