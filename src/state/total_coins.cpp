/*
 * Keeps a copy of the stored coin balance and writes it on the coin labels after each change.
 * Adding and subtracting go to the store and then reload through UpdateAmount, while Spend decides
 * inside a store transaction, from the balance read there and not from the copy. The labels are
 * reached through MainMenu::instance, so that must be set before setUp runs.
 */
#include "state/total_coins.h"

#include <string>
#include <vector>

#include "menu/main_menu.h"
#include "platform/core/current.h"
#include "platform/scene/reflection.h"
#include "state/saved_keys.h"

kv::Ref<totalCoins> totalCoins::instance;

KV_TYPE(totalCoins) {
    t.staticField("instance", &totalCoins::instance);
    t.field("totalAmount", &totalCoins::totalAmount);
    t.field("moreAmountTexts", &totalCoins::moreAmountTexts);
    t.op("UpdateAmount", &totalCoins::UpdateAmount);
    t.op("AddAmount", &totalCoins::AddAmount);
    t.op("SubtractAmount", &totalCoins::SubtractAmount);
}

void totalCoins::onCreate() {
    instance = this;
}

void totalCoins::setUp() {
    totalAmount = kv::store().getInt(korvane::keys::totalAmount);
    UpdateAmount();
}

void totalCoins::UpdateAmount() {
    totalAmount = kv::store().getInt(korvane::keys::totalAmount);
    const std::string shown = std::to_string(totalAmount);
    MainMenu::instance->AmountText->text = shown;
    MainMenu::instance->AmountText1->text = shown;
    for (auto& more : moreAmountTexts) more->getComponent<kv::ui::TextLabel>()->text = shown;
}

void totalCoins::AddAmount(int AddAmount) {
    kv::store().addToInt(korvane::keys::totalAmount, AddAmount);
    UpdateAmount();
}

void totalCoins::SubtractAmount(int SubtractAmount) {
    kv::store().setInt(korvane::keys::totalAmount, totalAmount - SubtractAmount);
    UpdateAmount();
}

totalCoins::Sale totalCoins::Spend(int price, std::string_view ownedKey,
                                   std::span<const kv::IntWrite> itemKeys) {
    bool refused = false;
    const bool saved = kv::store().changeTogether([&](const kv::IntReader& read) {
        const int balance = read(korvane::keys::totalAmount);
        refused = balance < price || read(ownedKey) == 1;
        std::vector<kv::IntWrite> writes;
        // An empty list changes neither coins nor item. Otherwise, with 500 coins and a price of
        // 300, the item's keys go out together with a balance of 200.
        if (refused) return writes;
        writes.assign(itemKeys.begin(), itemKeys.end());
        writes.push_back({korvane::keys::totalAmount, balance - price});
        return writes;
    });
    UpdateAmount();
    // A failed save outranks the refused flag, so a refusal is reported only when the store call
    // succeeded.
    if (!saved) return Sale::notSaved;
    return refused ? Sale::refused : Sale::made;
}
