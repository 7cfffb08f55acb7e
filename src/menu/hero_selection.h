// The rider shop: four riders, the first free, the others for 600, 2000 and 4000
// coins. The rider on show, when owned, is the one the next level is ridden with.
#pragma once

#include "menu/shop.h"

class HeroSelection : public korvane::Shop {
  public:
    static kv::Ref<HeroSelection> instance;

    std::vector<kv::Ref<kv::GameObject>> Hero;  // one display model per rider
    kv::Ref<kv::GameObject> body;
    int Bus1Cost = 600;
    int Bus2Cost = 2000;
    int Bus3Cost = 4000;
    int Bus4Cost = 6000;  // a fifth rider the shop never shows

    void onCreate() override;

  protected:
    Stock stock() const override;
    std::vector<kv::Ref<kv::GameObject>>& models() override { return Hero; }
    std::vector<int> costs() const override { return {Bus1Cost, Bus2Cost, Bus3Cost, Bus4Cost}; }
    void showStage() override;
    bool hidesOtherModelsAtSetUp() const override { return true; }
};
