/*
 * Runs browsing and selling around one number, index, which picks the model, the card, the price
 * and the saved key. A move swaps the model, then showInfo() reads from the store whether the item
 * is owned and, if so, saves it as the choice. Purchase() checks balance and ownership again,
 * hands the price and the item's writes to the wallet in one call, and updates the card or shows a
 * notice by the result.
 */
#include "menu/shop.h"

#include <array>

#include <fmt/format.h>

#include "platform/core/current.h"
#include "platform/store/store.h"
#include "state/saved_keys.h"
#include "state/total_coins.h"

namespace korvane {

void Shop::setUp() {
    index = 0;
    // The first item is shown again, so the saved choice goes back to it too.
    kv::store().setInt(stock().choiceKey, 0);
    if (hidesOtherModelsAtSetUp())
        for (auto& model : models()) model->setActive(false);
    models().at(0)->setActive(true);
    BuyPanel->setActive(false);
    PricePanel->setActive(false);
    NotSavedNotice->setActive(false);
    CoinsNotice->setActive(false);
    OwnedTag->setActive(false);
    showCard(0);
    showStage();
}

// Leaving the shop ends its routines, so nothing would hide a notice left up.
void Shop::onDisable() {
    // The shake's routine ends with the others, so the button is put back here rather than left
    // off its place.
    buyShake_.settle();
    NotSavedNotice->setActive(false);
    CoinsNotice->setActive(false);
}

std::string coinsMissingText(int missing) {
    return fmt::format("{} more coin{} needed", missing, missing == 1 ? "" : "s");
}

void Shop::showNotSaved() {
    // One notice replaces the other, so the two are not up together.
    CoinsNotice->setActive(false);
    notSaved_.show(*this, *NotSavedNotice, noticeSeconds);
}

void Shop::showCoinsMissing(int missing) {
    NotSavedNotice->setActive(false);
    coinsMissing_.show(*this, *CoinsNotice, noticeSeconds, coinsMissingText(missing));
    buyShake_.start(*this, *BuyButton);
}

void Shop::OnBusSelect(std::string button) {
    if (button == "Next")
        next();
    else if (button == "Previous")
        previous();
    else if (button == "Buy")
        Purchase();
}

void Shop::next() {
    ++index;
    // With 5 models, index 4 moves on to 0, and previous() goes from 0 to 4.
    if (index >= static_cast<int>(models().size())) index = 0;
    showModel();
    showInfo();
}

void Shop::previous() {
    --index;
    if (index < 0) index = static_cast<int>(models().size()) - 1;
    showModel();
    showInfo();
}

void Shop::showModel() {
    for (auto& model : models()) model->setActive(false);
    models().at(static_cast<size_t>(index))->setActive(true);
}

void Shop::showCard(int card) {
    for (auto& info : HeroInfo) info->setActive(false);
    HeroInfo.at(static_cast<size_t>(card))->setActive(true);
}

void Shop::choose(int item) {
    kv::store().setInt(stock().choiceKey, item);
    kv::store().setInt(stock().echoKey, item);
}

void Shop::showOwned() {
    LockImage->setActive(false);
    OwnedTag->setActive(index != 0);  // the free item's card has its own line
    SelectButton->setActive(true);
    BuyPanel->setActive(false);
    PricePanel->setActive(false);
}

void Shop::showInfo() {
    // Past itemsWithInfo the model has already changed, but the card, buttons and saved choice
    // stay as they were.
    if (index < 0 || index > stock().itemsWithInfo) return;
    showCard(index);
    if (index == 0) {
        showOwned();
        choose(0);
        return;
    }
    const std::string ownedKey = stock().ownedKey(index);
    // Browsing onto an owned item is enough to choose it.
    if (kv::store().getInt(ownedKey) == 1) {
        showOwned();
        choose(index);
        return;
    }
    // Not owned: the choice still names the last owned item shown.
    SelectButton->setActive(false);
    OwnedTag->setActive(false);
    PricePanel->setActive(true);
    // Costs start at item 1, so item 3 reads entry 2.
    priceText->text = std::to_string(costs().at(static_cast<size_t>(index - 1)));
    BuyPanel->setActive(true);
    LockImage->setActive(true);
}

void Shop::Purchase() {
    totalAmount = kv::store().getInt(korvane::keys::totalAmount);
    const std::vector<int> prices = costs();
    // Item 0 has no price; with 4 prices, indices 1 to 4 pass.
    if (index <= 0 || index > static_cast<int>(prices.size())) return;
    const int cost = prices[static_cast<size_t>(index - 1)];
    // A balance of 350 against 500 reports 150 missing; an equal balance goes on to the sale.
    if (totalAmount < cost) return showCoinsMissing(cost - totalAmount);
    // An item is sold once: its buy button is hidden once owned, and a second sale would only
    // take the coins again.
    const std::string ownedKey = stock().ownedKey(index);
    if (kv::store().getInt(ownedKey) == 1) return;
    // The choice is written along with the ownership because showOwned() changes the card and
    // saves nothing.
    const std::array<kv::IntWrite, 3> item = {kv::IntWrite{ownedKey, 1},
                                              kv::IntWrite{stock().choiceKey, index},
                                              kv::IntWrite{stock().echoKey, index}};
    switch (totalCoins::instance->Spend(cost, ownedKey, item)) {
        case totalCoins::Sale::made:
            return showOwned();
        case totalCoins::Sale::notSaved:
            return showNotSaved();
        case totalCoins::Sale::refused:
            // Another game on the same saved keys spent the coins or bought the item first.
            return showInfo();
    }
}

}  // namespace korvane
