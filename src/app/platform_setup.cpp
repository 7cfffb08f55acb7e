#include "app/platform_setup.h"

#include <cstdio>

#include "app/command_line.h"
#include "app/config.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/ui/ui_system.h"

namespace kv {
namespace {

// Services shared by both set-ups, in the order they take their turns.
class CommonServices {
  public:
    explicit CommonServices(Engine& engine) : engine_(engine) {
        setInput(&input_);
        engine.addSystem(&ui_);
    }
    ~CommonServices() {
        engine_.removeSystem(&ui_);
        engine_.removeSystem(&inputSystem_);
        setInput(nullptr);
    }
    // Input ages its touches and keys after the frame is drawn.
    void addLateSystems() { engine_.addSystem(&inputSystem_); }

  private:
    Engine& engine_;
    Input input_;
    ui::UiSystem ui_;
    InputSystem inputSystem_;
};

class HeadlessSetup : public PlatformSetup {
  public:
    explicit HeadlessSetup(Engine& engine) : common_(engine) { common_.addLateSystems(); }
    bool quitRequested() const override { return false; }
    float nextFrameDuration(const GameTime&) override { return 1.0f / 60; }
    void showFatalError(const std::string& message) override {
        std::fprintf(stderr, "%s\n", message.c_str());
    }

  private:
    CommonServices common_;
};

}  // namespace

std::unique_ptr<PlatformSetup> PlatformSetup::create(const Options& options, const Config&,
                                                     Engine& engine) {
    (void)options;
    return std::make_unique<HeadlessSetup>(engine);
}

PhysicsFactory physicsFactory() {
    return nullptr;
}

}  // namespace kv
