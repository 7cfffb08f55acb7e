/*
 * Writes a complete level as JSON text from fixed literals and simple formulas, with nothing
 * random, so each call yields the same scene and timings can be compared. The text is appended to
 * one stream in document order: camera and lights, track, props, dust, then the interface. Several
 * pieces leave arrays open for the loop after them to fill, so brackets and commas must be kept
 * matched across the pieces. Track points and props take their heights from the same function,
 * which keeps the props on the hills.
 */
#include "course_scene.h"

#include <cmath>
#include <sstream>

namespace kv::bench {

// Three sine waves, roughly 126, 37 and 10 m long, give long hills with smaller bumps on them.
// Their amplitudes add up to 2.6, so the height stays within -2.6 to 2.6.
float courseHeight(float x) {
    return 1.5f * std::sin(x * 0.05f) + 0.8f * std::sin(x * 0.17f + 1.0f) +
           0.3f * std::sin(x * 0.61f);
}

std::string courseScene() {
    std::ostringstream s;
    s << R"({"format": 1, "objects": [
  {"name": "Camera", "position": [0, 4, 14], "euler": [-8, 0, 0], "components": [{"type": "Camera", "fieldOfView": 55}]},
  {"name": "Sun", "euler": [-42, -50, 0], "components": [{"type": "DirectionalLight"}]},
  {"name": "Environment", "components": [{"type": "Environment"}]},
  {"name": "Track", "components": [{"type": "MeshRenderer", "mesh": "track", "material": "materials/Dirt.json", "castShadows": false},
    {"type": "TrackProfile", "depth": 6, "thickness": 3, "points": [)";
    // One point per metre from -10 to 310, 321 in all, so the track runs 10 m past both ends of
    // the course. Only the first point, at exactly -10, goes without a comma.
    for (float x = -10; x <= courseLength + 10; x += 1.0f)
        s << (x > -10 ? ", " : "") << "[" << x << ", " << courseHeight(x) << "]";
    // Closes the points, the profile component, the component list and the track object.
    s << "]}]},\n";
    const char* shapes[] = {"box", "cylinder", "sphere", "box", "capsule"};
    // Read with the same index as the shapes, so the two arrays must stay equal in length and
    // order: entry 1 is a cylinder with the Barrel material.
    const char* materials[] = {"Crate", "Barrel", "Rock", "Barrier", "Barrel"};
    s << R"(  {"name": "Props", "children": [)";
    for (int i = 0; i < 200; ++i) {
        // Props stand from x = 0 to 298.5, just inside the course length.
        const float x = 1.5f * float(i);
        // Cycles through z = -2, 0, 2, -1, 1, spreading neighbouring props across the track's
        // width.
        const float z = float((i * 7) % 5) - 2.0f;
        // Visits the entries as 0, 3, 1, 4, 2, so each is used 40 times and neighbours differ in
        // material.
        const int kind = (i * 3) % 5;
        s << (i ? ",\n" : "\n") << R"(    {"name": "Prop )" << i << R"(", "position": [)" << x
          << ", " << courseHeight(x) + 0.5f << ", " << z << R"(], "euler": [0, )" << (i * 37) % 90
          << R"(, 0], "components": [{"type": "MeshRenderer", "mesh": ")" << shapes[kind]
          << R"(", "material": "materials/)" << materials[kind] << R"(.json"}]})";
    }
    // The canvas's child list is left open at the end of this literal; the drive buttons are added
    // to it, each starting with its own comma.
    s << R"(]},
  {"name": "Dust", "position": [0, 0.5, 1], "components": [{"type": "ParticleEffect", "rate": 60, "lifetime": 2,
    "speed": 1.5, "spread": 40, "size": 0.4, "endSize": 1.2, "startColor": "#d8c0a0c0", "endColor": "#d8c0a000"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Coins", "components": [{"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
      "offset": [-24, 24], "size": [220, 64]}, {"type": "Image", "color": "#14202ecc"}], "children": [
      {"name": "Coin", "components": [{"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5],
        "offset": [12, 0], "size": [44, 44]}, {"type": "Image", "picture": "textures/ui_coin.png"}]},
      {"name": "Amount", "components": [{"type": "TextLabel", "text": "12 345", "fontSize": 30, "color": "#ffd34d", "alignment": "middleRight"}]}]},
    {"name": "Pause", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
      "offset": [24, 24], "size": [80, 80]}, {"type": "Image", "picture": "textures/ui_pause.png"}, {"type": "Button"}]},
    {"name": "Lives", "components": [{"type": "TextLabel", "text": "Lives 3   Flips 2   Level 12", "fontSize": 26, "color": "#ffffff",
      "alignment": "upperCenter"}]},
    {"name": "Boost", "components": [{"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
      "offset": [0, -28], "size": [420, 26]}, {"type": "Image", "color": "#f1c40f", "fillMethod": "horizontal", "fillAmount": 0.6}]})";
    const char* buttons[] = {"ui_brake", "ui_lean_back", "ui_lean_forward", "ui_throttle"};
    // Buttons 0 and 1 are anchored bottom left at offsets 30 and 200, buttons 2 and 3 bottom right
    // at -200 and -30. The 170 spacing leaves 20 between buttons 150 wide.
    for (int i = 0; i < 4; ++i)
        s << R"(,
    {"name": "Drive )"
          << i << R"(", "components": [{"type": "RectTransform", "anchorMin": [)" << (i < 2 ? 0 : 1)
          << R"(, 1], "anchorMax": [)" << (i < 2 ? 0 : 1) << R"(, 1], "pivot": [)"
          << (i < 2 ? 0 : 1) << R"(, 1], "offset": [)"
          << (i < 2 ? 30 + i * 170 : -30 - (3 - i) * 170)
          << R"(, -30], "size": [150, 150]}, {"type": "Image", "color": "#ffffff60"}, {"type": "Button"}], "children": [
      {"name": "Icon", "components": [{"type": "RectTransform", "size": [90, 90]}, {"type": "Image", "picture": "textures/)"
          << buttons[i] << R"(.png"}]}]})";
    // Closes the canvas's children, the canvas, the object list and the document.
    s << "]}\n]}\n";
    return s.str();
}

}  // namespace kv::bench
