/*
 * Builds the engine, connects the input and UI systems, loads a fixture scene and gives tests
 * lookups that throw with the path when something is absent. Button bindings reach the probe
 * through the names registered here, and its methods append to one list shared by the whole
 * process.
 */
#include "platform/ui/ui_fixture.h"

#include <stdexcept>

#include "platform/core/log.h"

namespace kv::test {

KV_TYPE(UiProbe) {
    t.field("missing", &UiProbe::missing);
    t.field("cover", &UiProbe::cover);
    t.op("Press", &UiProbe::Press);
    t.op("Release", &UiProbe::Release);
    t.op("Click", &UiProbe::Click);
    t.op("Level", &UiProbe::Level);
    t.op("Broken", &UiProbe::Broken);
    t.op("Open", &UiProbe::Open);
}

std::vector<std::string>& UiProbe::calls() {
    static std::vector<std::string> list;
    return list;
}

std::string uiFixture(const std::string& file) {
    return std::string(KORVANE_SOURCE_DIR) + "/tests/fixtures/ui/" + file;
}

UiFixture::UiFixture(const std::string& scene)
    : engine(std::string(KORVANE_SOURCE_DIR) + "/assets") {
    setInput(&input);
    engine.addSystem(&ui);
    engine.addSystem(&inputFrames);
    engine.world().loadSceneFile(uiFixture(scene));
    // The list is static and outlives a fixture, so entries from an earlier test are dropped here.
    calls().clear();
}

UiFixture::~UiFixture() {
    // This runs before the members are destroyed, so the global input pointer never outlives the
    // input it points to.
    setInput(nullptr);
}

void UiFixture::frame() {
    engine.runFrame(1.0f / 60);
}

void UiFixture::tap(int id, Vec2 at) {
    input.touchDown(id, at);
    frame();
    input.touchUp(id, at);
    frame();
}

GameObject& UiFixture::object(const std::string& path) {
    GameObject* found = engine.world().findByPath(path);
    if (!found) throw std::runtime_error("no object " + path + " in the fixture");
    return *found;
}

ui::Button& UiFixture::button(const std::string& path) {
    auto* found = object(path).getComponent<ui::Button>();
    if (!found) throw std::runtime_error("no button on " + path);
    return *found;
}

}  // namespace kv::test
