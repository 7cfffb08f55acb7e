/*
 * Shows four promotion buttons in an endless ring and opens a different address for each. setUp
 * starts the ring with first; each turn shows its button through showOnly, which books the next
 * turn, so a full round takes 4 x 1.5 = 6 seconds.
 */
#include "menu/gamelink_btn.h"

#include <array>

#include "menu/menu_links.h"
#include "platform/core/current.h"
#include "platform/scene/reflection.h"
#include "platform/services/device.h"
#include "platform/ui/tween.h"

KV_TYPE(GamelinkBTN) {
    t.field("btn1", &GamelinkBTN::btn1);
    t.field("btn2", &GamelinkBTN::btn2);
    t.field("btn3", &GamelinkBTN::btn3);
    t.field("btn4", &GamelinkBTN::btn4);
    t.op("promoGameA", &GamelinkBTN::promoGameA);
    t.op("promoGameB", &GamelinkBTN::promoGameB);
    t.op("promoGameC", &GamelinkBTN::promoGameC);
    t.op("promoGameD", &GamelinkBTN::promoGameD);
    t.op("first", &GamelinkBTN::first);
    t.op("secnd", &GamelinkBTN::secnd);
    t.op("third", &GamelinkBTN::third);
    t.op("forth", &GamelinkBTN::forth);
}

void GamelinkBTN::setUp() {
    first();
}

void GamelinkBTN::first() {
    showOnly(0, "secnd");
}
void GamelinkBTN::secnd() {
    showOnly(1, "third");
}
void GamelinkBTN::third() {
    showOnly(2, "forth");
}
void GamelinkBTN::forth() {
    showOnly(3, "first");
}

// All four buttons must be set, as each is switched on every turn.
void GamelinkBTN::showOnly(int shown, const char* next) {
    const std::array<kv::GameObject*, 4> buttons = {btn1.get(), btn2.get(), btn3.get(), btn4.get()};
    for (int i = 0; i < 4; ++i) buttons[static_cast<size_t>(i)]->setActive(i == shown);
    // The pop is played again from its start on each turn; a button without a Tween simply
    // appears.
    if (auto* pop = buttons[static_cast<size_t>(shown)]->getComponent<kv::ui::Tween>())
        pop->restart();
    // The next turn is found by its text name, so these strings must stay the same as the names
    // registered with t.op.
    invoke(next, secondsEach);
}

void GamelinkBTN::promoGameA() {
    kv::device().openAddress(korvane::MenuLinks::otherGames[0]);
}
void GamelinkBTN::promoGameB() {
    kv::device().openAddress(korvane::MenuLinks::otherGames[1]);
}
void GamelinkBTN::promoGameC() {
    kv::device().openAddress(korvane::MenuLinks::otherGames[2]);
}
void GamelinkBTN::promoGameD() {
    kv::device().openAddress(korvane::MenuLinks::otherGames[3]);
}
