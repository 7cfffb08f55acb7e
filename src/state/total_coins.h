// The coin wallet of the menu scene: shows the stored balance on the menu's two
// coin labels and spends it in the shops. Coins are earned in levels, which write
// the balance themselves; the menu reads it again each time it starts.
#pragma once

#include <span>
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
    // A purchase: the balance in the store less `price` and the item's keys are written in one
    // store transaction, so a game killed at any moment keeps either the coins or the item.
    // False when the store could not save them: the coins and the item stay as they were.
    bool Spend(int price, std::span<const kv::IntWrite> itemKeys);
};
