// The dashboard's title: the number of the level being ridden, from the level
// the menu chose.
#pragma once

#include "platform/scene/behaviour.h"
#include "platform/scene/object.h"
#include "platform/ui/widgets.h"

class LevelTitle : public kv::Behaviour {
  public:
    kv::Ref<kv::ui::TextLabel> label;

    void setUp() override;
};
