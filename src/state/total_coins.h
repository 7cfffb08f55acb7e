// The coin wallet of the menu scene: shows the stored balance on the menu's two
// coin labels and spends it in the shops. Coins are earned in levels, which add to
// the balance themselves; the menu reads it again each time it starts.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "platform/scene/behaviour.h"
#include "platform/scene/game_object.h"
#include "platform/scene/object.h"
#include "platform/store/store.h"

class totalCoins : public kv::Behaviour {
  public:
    static kv::Ref<totalCoins> instance;  // the wallet of the current menu scene

    int totalAmount = 0;  // copy of the stored balance, refreshed after every change
    // Coin labels beyond the menu's two (the bike shop's), written the same way.
    std::vector<kv::Ref<kv::GameObject>> moreAmountTexts;

    void onCreate() override;
    void setUp() override;

    // Reloads the balance and writes it on the coin labels.
    void UpdateAmount();
    void AddAmount(int AddAmount);
    // Stores the held copy less `SubtractAmount`.
    void SubtractAmount(int SubtractAmount);
    enum class Sale {
        made,
        refused,   // the stored balance is short of the price, or the item is owned already
        notSaved,  // the store could not save it: the coins and the item stay as they were
    };
    // A purchase, decided and written in one store transaction at the moment it is made: when the
    // stored balance covers `price` and `ownedKey` is not 1 yet, the balance less `price` and the
    // item's keys are written together. So a game killed at any moment keeps either the coins or
    // the item, and another game on the same saved keys never has the coins spent twice.
    Sale Spend(int price, std::string_view ownedKey, std::span<const kv::IntWrite> itemKeys);
};
