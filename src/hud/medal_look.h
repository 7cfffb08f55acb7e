// How a medal is drawn: the colour of its name on the complete panel and the level selection.
#pragma once

#include "platform/core/math.h"
#include "state/medal_rule.h"

namespace korvane {

kv::Color medalColor(Medal medal);

}  // namespace korvane
