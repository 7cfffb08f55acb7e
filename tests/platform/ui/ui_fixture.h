// An engine with the UI and input systems, for widget tests: scenes come from
// tests/fixtures/ui, and UiProbe records what the buttons call.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/ui/widgets.h"

namespace kv::test {

// The target of the fixture buttons' bindings.
class UiProbe : public Behaviour {
  public:
    static std::vector<std::string>& calls();
    void Press(std::string id) { calls().push_back("press " + id); }
    void Release(std::string id) { calls().push_back("release " + id); }
    void Click(std::string id) { calls().push_back("click " + id); }
    void Level(int number) { calls().push_back("level " + std::to_string(number)); }
    // Uses an absent reference, as a handler with a missing scene reference does.
    void Broken() {
        calls().push_back("broken start");
        missing->name();
        calls().push_back("broken end");
    }
    void Open() { cover->setActive(true); }
    Ref<GameObject> missing;
    Ref<GameObject> cover;
};

struct UiFixture {
    explicit UiFixture(const std::string& scene = "routing.json");
    ~UiFixture();
    void frame();
    // Down in one frame, up in the next.
    void tap(int id, Vec2 at);
    GameObject& object(const std::string& path);
    ui::Button& button(const std::string& path);
    std::vector<std::string>& calls() { return UiProbe::calls(); }

    Input input;
    Engine engine;
    ui::UiSystem ui;
    InputSystem inputFrames;
};

std::string uiFixture(const std::string& file);

// Points inside the routing.json widgets at 1280 x 720.
inline const Vec2 leftButton{120, 600};
inline const Vec2 rightButton{1160, 600};
inline const Vec2 lockedButton{640, 360};
inline const Vec2 hiddenButton{70, 70};
inline const Vec2 emptySpot{640, 100};

}  // namespace kv::test
