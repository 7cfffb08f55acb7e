/*
 * Moves from waiting to showing to done, held in showing_ and done_. setUp settles once whether
 * the saved level is this prompt's own; tick then compares the body's x with the stretch, and hide
 * makes the final step, after which tick returns at once.
 */
#include "hud/lesson_prompt.h"

#include "bike/motorcycle_controller.h"
#include "platform/core/current.h"
#include "platform/core/game_time.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/reflection.h"
#include "platform/store/store.h"
#include "state/saved_keys.h"

KV_TYPE(LessonPrompt) {
    t.field("label", &LessonPrompt::label);
    t.field("level", &LessonPrompt::level);
    t.field("fromX", &LessonPrompt::fromX);
    t.field("toX", &LessonPrompt::toX);
    t.field("text", &LessonPrompt::text);
    t.field("seconds", &LessonPrompt::seconds);
}

// A level scene started without a level chosen plays level 1, and so teaches level 1's lessons.
void LessonPrompt::setUp() {
    const int chosen = kv::store().getInt(korvane::keys::levelNumber);
    ownLevel_ = level == (chosen >= 1 ? chosen : 1);
}

void LessonPrompt::tick() {
    const Motorcycle_Controller* bike = Motorcycle_Controller::instance.get();
    if (!ownLevel_ || done_ || !label || !bike || !bike->body) return;
    const float x = bike->body->gameObject().position().x;
    // The stretch is half open: with fromX 10 and toX 20 the prompt can appear at 10 but not at
    // 20, the same bound that hides it below.
    if (!showing_ && x >= fromX && x < toX) {
        label->text = text;
        label->gameObject().setActive(true);
        showing_ = true;
        left_ = seconds;
        return;
    }
    if (!showing_) return;
    left_ -= kv::time().delta;
    if (left_ <= 0 || x >= toX) hide();
}

void LessonPrompt::hide() {
    label->gameObject().setActive(false);
    showing_ = false;
    done_ = true;
}
