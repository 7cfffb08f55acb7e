/*
 * Polls for F5 each tick and toggles from the state the screen reports, not from a stored flag, so
 * the switch follows a mode changed elsewhere.
 */
#include "util/full_screen_option.h"

#include "platform/input/input.h"
#include "platform/scene/reflection.h"
#include "platform/window/screen.h"

KV_TYPE(FullScreenOption) {}

void FullScreenOption::tick() {
    if (!kv::input().keyDown("F5")) return;
    kv::Screen& screen = kv::screen();
    if (screen.fullScreen()) {
        screen.setResolution(1280, 720, false);
    } else {
        const kv::Resolution display = screen.displayResolution();
        screen.setResolution(display.width, display.height, true);
    }
}
