// The bike shop: three bikes, the first free, the others for 2000 and 4000 coins.
// The bike on show, when owned, is the one the next level is ridden on.
#pragma once

#include "menu/shop.h"

class BikeSelection : public korvane::Shop {
  public:
    static kv::Ref<BikeSelection> instance;

    std::vector<kv::Ref<kv::GameObject>> Bike;  // one display model per bike
    int Bus1Cost = 2000;
    int Bus2Cost = 4000;
    int Bus3Cost = 4000;  // a fourth bike the shop never shows

    void onCreate() override;

  protected:
    Stock stock() const override;
    std::vector<kv::Ref<kv::GameObject>>& models() override { return Bike; }
    std::vector<int> costs() const override { return {Bus1Cost, Bus2Cost, Bus3Cost}; }
    // The bike shop's set-up also shows its own panel.
    void showStage() override;
    bool hidesOtherModelsAtSetUp() const override { return false; }
};
