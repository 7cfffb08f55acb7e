// What the rider shop and the bike shop share: one item on show at a time (a
// display model and an info card), browsed with "Next" and "Previous"; an item
// not owned shows its price, the lock and the buy button, and "Buy" sells it for
// coins. Whatever owned item is on show becomes the choice the next level uses. A sale the store
// cannot save is no sale: the card stays as it was and a notice says so for a moment. "Buy"
// without the coins shakes the buy button and says for a moment how many coins are missing.
// Item 0 is free. The two shops differ only in the table each gives (Stock) and
// in what their set-up shows besides the first item.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "menu/moment_notice.h"
#include "menu/widget_shake.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/game_object.h"
#include "platform/scene/object.h"
#include "platform/scene/reflection.h"
#include "platform/scene/routine.h"
#include "platform/ui/text_label.h"

namespace korvane {

class Shop : public kv::Behaviour {
  public:
    // ---- scene references ----
    std::vector<kv::Ref<kv::GameObject>> HeroInfo;  // one info card per item
    kv::Ref<kv::GameObject> PricePanel;
    kv::Ref<kv::GameObject> SelectButton;  // continues with the item on show
    kv::Ref<kv::GameObject> BuyPanel;
    kv::Ref<kv::GameObject> LockImage;  // over an item not owned
    kv::Ref<kv::GameObject> OwnedTag;   // the card's "OWNED" line, for an item bought
    kv::Ref<kv::ui::TextLabel> priceText;
    kv::Ref<kv::GameObject> CarScrollButton, BackButton;
    kv::Ref<kv::GameObject> BuyButton;       // inside BuyPanel, shaken when coins are short
    kv::Ref<kv::GameObject> NotSavedNotice;  // "the purchase did not go through"
    kv::Ref<kv::GameObject> CoinsNotice;     // how many coins a purchase still needs
    float noticeSeconds = 2.5f;              // how long either notice shows

    int index = 0;        // the item on show
    int totalAmount = 0;  // the balance read at the start of the last purchase attempt

    void setUp() override;
    void onDisable() override;
    // "Next", "Previous" or "Buy"; other texts do nothing.
    void OnBusSelect(std::string button);

  protected:
    struct Stock {
        std::string (*ownedKey)(int index);  // "2purchasedHero"
        std::string_view choiceKey;          // "SelectedHero"
        std::string_view echoKey;            // "Hero", written with the choice and never read
        int itemsWithInfo;  // items 1 to this have cards and prices; later ones change nothing
    };
    virtual Stock stock() const = 0;
    virtual std::vector<kv::Ref<kv::GameObject>>& models() = 0;
    // The costs of items 1, 2, ...: one entry more than the shop shows (it is never reached).
    virtual std::vector<int> costs() const = 0;
    // What the set-up shows besides the first item: the shop's backdrop (and panel).
    virtual void showStage() = 0;
    // The rider shop hides every other model at set-up; the bike shop leaves them as they are.
    virtual bool hidesOtherModelsAtSetUp() const = 0;

    void next();
    void previous();
    void showInfo();
    void Purchase();

  private:
    void showModel();
    void showCard(int card);
    void choose(int item);
    void showOwned();
    // Shows the notice for noticeSeconds; a new failure shows it for the whole time again.
    void showNotSaved();
    void showCoinsMissing(int missing);

    MomentNotice notSaved_;
    MomentNotice coinsMissing_;
    WidgetShake buyShake_;
};

// "150 more coins needed"; `missing` is at least 1.
std::string coinsMissingText(int missing);

// The fields and the dispatcher every shop registers, on the shop's own type.
template <class T>
void reflectShop(kv::TypeBuilder<T>& t) {
    const auto own = []<class F>(F Shop::*member) { return static_cast<F T::*>(member); };
    t.field("HeroInfo", own(&Shop::HeroInfo));
    t.field("PricePanel", own(&Shop::PricePanel));
    t.field("SelectButton", own(&Shop::SelectButton));
    t.field("BuyPanel", own(&Shop::BuyPanel));
    t.field("LockImage", own(&Shop::LockImage));
    t.field("OwnedTag", own(&Shop::OwnedTag));
    t.field("priceText", own(&Shop::priceText));
    t.field("CarScrollButton", own(&Shop::CarScrollButton));
    t.field("BackButton", own(&Shop::BackButton));
    t.field("BuyButton", own(&Shop::BuyButton));
    t.field("NotSavedNotice", own(&Shop::NotSavedNotice));
    t.field("CoinsNotice", own(&Shop::CoinsNotice));
    t.field("noticeSeconds", own(&Shop::noticeSeconds));
    t.field("index", own(&Shop::index));
    t.field("totalAmount", own(&Shop::totalAmount));
    t.op("OnBusSelect", static_cast<void (T::*)(std::string)>(&Shop::OnBusSelect));
}

}  // namespace korvane
