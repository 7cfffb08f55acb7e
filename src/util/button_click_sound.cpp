/*
 * Walks the object tree under `buttons` at set-up, parents before children, and gives each button
 * that doesn't take held input a listener naming this type and its Click operation, so those texts
 * must stay in step with the names registered in KV_TYPE.
 */
#include "util/button_click_sound.h"

#include "platform/scene/reflection.h"
#include "platform/ui/button.h"

KV_TYPE(ButtonClickSound) {
    t.field("buttons", &ButtonClickSound::buttons);
    t.field("click", &ButtonClickSound::click);
    t.op("Click", &ButtonClickSound::Click);
}

void ButtonClickSound::setUp() {
    click = gameObject().getComponent<kv::SoundSource>();
    hookButtonsUnder(*buttons);
}

void ButtonClickSound::hookButtonsUnder(kv::GameObject& object) {
    for (kv::ui::Button* button : object.getComponents<kv::ui::Button>()) {
        if (!button->takesHeldInput)
            button->addClickListener({&gameObject(), "ButtonClickSound", "Click", {}});
    }
    for (kv::GameObject* child : object.children()) hookButtonsUnder(*child);
}

void ButtonClickSound::Click() {
    click->play();
}
